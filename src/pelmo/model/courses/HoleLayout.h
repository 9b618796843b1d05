// The card slots of one tableau, as a layout file places them. rules/Dealing.h fills them with cards.
#pragma once

#include "base/Ref.h"
#include "pelmo/model/courses/CardValue.h"

#include <optional>
#include <string>
#include <vector>

class Value;

// The "type" of a slot in a layout file.
namespace SlotType {
inline constexpr std::string_view WEDGE_CANDIDATE = "D";
inline constexpr std::string_view SAND_TRAP = "S";
inline constexpr std::string_view WATER = "W";
inline constexpr std::string_view ROUGH = "R";
inline constexpr std::string_view CRABGRASS = "GG";
inline constexpr std::string_view RANDOM_HELPER = "P_RANDOM";
} // namespace SlotType

struct LayoutCardPosition {
    int ID = 0;
    // The card's centre on the 1024 x 768 board.
    double PosX = 0;
    double PosY = 0;
    // In degrees.
    double Rotation = 0;
    bool Facedown = false;
    // How many cards lie on this one.
    int Coverage = 0;
    // The ids of the cards that this one lies on.
    std::vector<int> Covering;
    // The type of the slots that must be played first: WEDGE_CANDIDATE, WATER or empty.
    std::string HazardLock;
    std::string Type;
    // 0 leaves the choice to the deck.
    int Value = 0;
    int Suit = 0;
};

// Cached layouts are shared, so nobody changes one after it has been read.
class HoleLayout : public RefCounted {
public:
    // From layout to board coordinates.
    static constexpr double SCREEN_SCALE = 1;
    static constexpr double SCREEN_OFFSET_X = 0;
    static constexpr double SCREEN_OFFSET_Y = 0;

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
    // The place in Cards of the slot with that id.
    std::optional<size_t> indexOf(int id) const;

    // In drawing order.
    std::vector<LayoutCardPosition> Cards;
    // The cards scripted for the top of the draw pile, the next to be drawn first. Rank 0 is a gap.
    std::vector<CardValue> FoundationCards;

    // Notes of the layout's author, which play ignores.
    int par = 0;
    int par2 = 0;
    int DrawPileSize = -1;
};
