// The small pop-ups of the rewarded videos.
#include "pelmo/screens/video/VideoPopups.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/screens/rewards/GenericRewardScreen.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"

namespace {

// Both prizes share this pop-up. They differ in the name set on it and in the keys of title and
// body; the button's text is common to them.
void showPrize(const char* name, Reward prize, const char* titleKey, const char* bodyKey, const Callback<>& onClose) {
    const auto popup = make<GenericRewardScreen>(prize, L[titleKey], L[bodyKey], L["VIDEO_REWARD_BUTTON"], onClose);
    popup->setName(name);
    popup->show();
}

} // namespace

void showRewardVideoRewardPopup(Reward prize, const Callback<>& onClose) {
    showPrize("videoReward", prize, "VIDEO_REWARD_TITLE", "VIDEO_REWARD_BODY", onClose);
}

void showRewardVideoDailyRewardPopup(Reward prize, const Callback<>& onClose) {
    showPrize("videoBonus", prize, "DAILY_VIDEO_REWARD_TITLE", "DAILY_VIDEO_REWARD_BODY", onClose);
}

// Takes no callback, so the caller is not told when the player has dismissed the message. A failed
// show ends without waiting for that.
void showVideoUnavailable() {
    MustRead::tellFailure(SimpleTextDialogBase::basic(L["ERROR_CLIENT_TITLE"], L["VIDEO_UNAVAILABLE"]));
}
