// The sting and the taunt with which a stuck player ends a hole or starts it again.
#pragma once

#include "base/Callback.h"

namespace GiveUp {

enum class Then { Abandon, Restart };

// The whole stage takes no taps until the hole is left; `onLeft` runs right after.
void begin(Then then, const Callback<>& onLeft);
// For the pause menu, which stops the clock that would give the taps back.
void releaseStage();

} // namespace GiveUp
