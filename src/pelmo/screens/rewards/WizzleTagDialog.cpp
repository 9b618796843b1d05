// Welcomes the player to the community, and shows the tag under which others see them.
#include "pelmo/screens/rewards/WizzleTagDialog.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/native/EventUtils.h"

namespace {

// Reports the tag's creation to the analytics when built, lays out the clip around a single
// button, and hands the stored callback to the base class on closing.
constexpr char LAYOUT[] = "link_profile_tag";

} // namespace

WizzleTagDialog::WizzleTagDialog(const Callback<>& onClosed)
    : NewDialogBase(LAYOUT)
    , _onClosed(onClosed.retained()) {
    EventUtils::customEvent(PlayerItems::getWizzleTag(), 1, std::to_string(PlayerItems::getCurrentHoleID()), "profile",
                            "create");
}

void WizzleTagDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    NewDialogModList mod;
    // The clip's own button is hidden because a live one is installed in its place below.
    mod.setText("inst_wizzleTag", PlayerItems::getWizzleTag()).hideElement("inst_tryAgainBtn");
    prepareAndInstallComponent(LAYOUT, {}, 1, mod);
    pressedByBack(
        prepareAndInstallStretchableButton("inst_tryAgainBtn", {this, &WizzleTagDialog::onClickClose}, L["THANKS"]));
}

void WizzleTagDialog::close(const Callback<>&) {
    // The exchange empties the member before the base class runs, so a second close passes on an
    // empty callback.
    NewDialogBase::close(std::exchange(_onClosed, {}));
}
