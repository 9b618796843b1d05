// One tableau as a layout file places it: its slots (rules/TableauLayout.h) and its author's notes.
#pragma once

#include "base/Ref.h"
#include "pelmo/rules/TableauLayout.h"

#include <optional>
#include <string>
#include <vector>

class Value;

// Cached layouts are shared, so nobody changes one after it has been read.
class HoleLayout : public RefCounted, public TableauLayout {
public:
    // Empty when the data is not a layout, or names a card that it does not have.
    static Ref<HoleLayout> fromJSON(const Value& data);
    static Ref<HoleLayout> fromText(std::string_view json);

    static bool isTypeHazard(std::string_view type);
    // False also while the board in play has the perk that clears hazards.
    static bool hazardsEnabled();
    static void setHazardsEnabled(bool enabled);

    bool hasHazards() const;
    // The points for clearing the tableau without any streak.
    int getBaseScore() const;

    // Notes of the layout's author, which play ignores.
    int par = 0;
    int par2 = 0;
    int DrawPileSize = -1;
};
