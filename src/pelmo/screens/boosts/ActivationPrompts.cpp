// The question before a buff is activated, and the message when it could not be.
#include "pelmo/screens/boosts/ActivationPrompts.h"

#include "messages/proto/perks.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"

namespace {

// The new buff is compared with the similar one that is running, and the result picks the wording
// of the question: equal ids come first, then which is better, so a running buff that beats the
// new one gives BUFF_CONFLICT_WORSE. With no rival the question is skipped and the caller
// continues within the same call.
const char* conflictKey(const ActivePerkBuff& running, const msg::PerkBuff& buff) {
    if (running.getID() == buff.id()) return "BUFF_CONFLICT_SAME";
    return running.isBetterThanDef(&buff) ? "BUFF_CONFLICT_WORSE" : "BUFF_CONFLICT_BETTER";
}

std::string inCapitals(const char* key) {
    return LocalizedStrings::toUpperCase(L[key]);
}

} // namespace

void ActivationPrompts::confirm(const msg::PerkBuff& buff, const Callback<>& onContinue, const Callback<>& onCancel) {
    const auto running = PerkBuffManager::getCurrentSimilarBuff(buff);
    if (!running) return onContinue();

    // All three wrappers share one flag, and the first to run sets it. After Continue, a close
    // callback finds the flag set and does not cancel as well. The callbacks are retained because
    // the dialog outlives this call.
    const auto answer = [answered = std::make_shared<bool>(false)](const Callback<>& callback) -> Callback<> {
        return [answered, held = callback.retained()] {
            if (!std::exchange(*answered, true)) held();
        };
    };
    SimpleTextDialogBase::show({.style = NewDialogStyle::Legacy_Popup,
                                .title = inCapitals("BUFF_CONFLICT_TITLE"),
                                .body = L[conflictKey(*running, buff)],
                                .button1 = {inCapitals("CANCEL"), answer(onCancel)},
                                .button2 = {inCapitals("CONTINUE"), answer(onContinue)},
                                .onClose = answer(onCancel)});
}

void ActivationPrompts::showFailure(const Callback<>& onClose) {
    MustRead::tellFailure(SimpleTextDialogBase::basic(L["PERK_BUFF_ACTIVATION_FAILED"],
                                                      L["PERK_BUFF_ACTIVATION_FAILED_DESCRIPTION"], onClose));
}
