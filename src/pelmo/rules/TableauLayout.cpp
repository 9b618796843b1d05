// The card slots of one tableau.
#include "pelmo/rules/TableauLayout.h"

#include <algorithm>

std::optional<size_t> TableauLayout::indexOf(int id) const {
    const auto slot = std::ranges::find(Cards, id, &LayoutCardPosition::ID);
    if (slot == Cards.end()) return std::nullopt;
    return slot - Cards.begin();
}
