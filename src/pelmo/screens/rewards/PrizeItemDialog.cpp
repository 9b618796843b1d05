// Hands over a prize that the server has granted already.
#include "pelmo/screens/rewards/PrizeItemDialog.h"

#include "messages/proto/common.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/TopBar.h"

PrizeItemDialog::PrizeItemDialog(const msg::Prize& prize, std::string titleText, std::string bodyText,
                                 const Callback<>& onClose)
    : ItemDialogBase_v2(prize.item_id(), "link_dialog_claimPrize", onClose)
    , _quantity(prize.quantity())
    , _titleText(std::move(titleText))
    , _bodyText(std::move(bodyText)) {
    showCounterOfItem();
}

std::string PrizeItemDialog::titleText() const {
    return _titleText.empty() ? ItemDialogBase_v2::titleText() : _titleText;
}

std::string PrizeItemDialog::bodyText() const {
    return _bodyText.empty() ? ItemDialogBase_v2::bodyText() : _bodyText;
}

std::string PrizeItemDialog::buttonText() const {
    // The caption follows prizeDistributed, so it changes only when updateActionButton() runs
    // again, as onCollected() makes it do.
    return L[prizeDistributed ? "PRIZE_CLAIMED" : "OKAY"];
}

void PrizeItemDialog::onButtonClicked() {
    // A prize already handed over is not collected twice. Between the press and onCollected(), it
    // is the switched-off interaction that holds back another press.
    if (prizeDistributed || isClosing()) return;
    setInteractive(false);
    collectRewards({this, &PrizeItemDialog::onCollected});
}

// The caller's callback runs here, before the dialog closes. It may close the dialog itself, which
// is why isClosing() is tested after it and not before.
void PrizeItemDialog::onCollected() {
    TopBar::port().updateNotificationStrip();
    updateActionButton();
    _onCloseFunction.callOnce();
    if (!isClosing()) close();
}
