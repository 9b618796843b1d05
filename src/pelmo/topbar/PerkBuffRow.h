// The icons of the perks and buffs that apply now.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <map>

class GlimImage;

// The first icon's left edge is at the origin, and the row grows to the left. A tap tells what an icon is.
class PerkBuffRow : public GlimElementContainer {
public:
    static constexpr size_t MAX_PERK_BUFF_TILES = 7;

    void rebuild();

private:
    std::map<int, Ref<GlimImage>> _activePerksBuffs;
};
