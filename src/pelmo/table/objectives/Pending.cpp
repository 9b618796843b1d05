// The objective calls that the board makes.
#include "base/Log.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/objectives/NewChallengeInfoPopUp.h"

// Answers the board's objective calls without building anything: a challenge comes back as an
// empty reference, the shade calls do nothing, and showing the pop-up runs its callbacks at once.
Ref<HoleChallenge> HoleChallenge::buildChallenge(std::string, const std::vector<int>&) {
    notYetBuilt("HoleChallenge");
    return {};
}
void ChallengeUI::showShade() {}
void ChallengeUI::hideShade() {}
NewChallengeInfoPopUp::NewChallengeInfoPopUp(Ref<HoleDescriptor>, const Callback<>& onClose)
    : NewDialogBase(NewDialogStyle::Popup_1) {
    setOnCloseFunction(onClose);
}
NewChallengeInfoPopUp::~NewChallengeInfoPopUp() = default;
void NewChallengeInfoPopUp::show(const Callback<>& onShow) {
    notYetBuilt("NewChallengeInfoPopUp");
    onShow();
    // No pop-up opens, so a caller that waits for the close goes on from here.
    _onCloseFunction.callOnce();
}
void NewChallengeInfoPopUp::cleanup() {}
void NewChallengeInfoPopUp::createDialogElements() {}
