// The first hole's hint for an idle player: a glowing border and an arrow on the suggested move.
#pragma once

#include "base/Ref.h"

class GameCard;

namespace TutorialCardPointer {

inline bool Enabled = false;
inline bool ArrowEnabled = true;
inline bool DrawButtonOnly = false;

// On a card or the draw button of the board in play, as far as the switches above allow.
void addCardPointer(const Ref<GameCard>& card);
void clearPointers();

} // namespace TutorialCardPointer
