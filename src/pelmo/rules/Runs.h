// Which cards carry a run on, for each sort of run that an objective counts: red, one suit, ascending, ...
#pragma once

#include "pelmo/rules/CardValue.h"

#include <string_view>

namespace Runs {

// Whether a card carries the run on, given the card that it was played on, or null when there is none. A sort that
// looks at that card (alternating, ascending, descending) takes no card with nothing before it, and any card on the
// joker.
using Qualifier = bool (*)(CardValue card, const CardValue* previous);

// Null for a type that is no run.
Qualifier qualifierOf(std::string_view type);

bool isJoker(CardValue card);

} // namespace Runs
