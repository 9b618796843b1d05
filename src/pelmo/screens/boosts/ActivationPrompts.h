// The question before a buff is activated, and the message when it could not be.
#pragma once

#include "base/Callback.h"

namespace msg {
class PerkBuff;
}

namespace ActivationPrompts {

// Continues at once unless a running boost competes with the buff; then the player decides. Exactly one callback runs.
void confirm(const msg::PerkBuff& buff, const Callback<>& onContinue, const Callback<>& onCancel);
void showFailure(const Callback<>& onClose = {});

} // namespace ActivationPrompts
