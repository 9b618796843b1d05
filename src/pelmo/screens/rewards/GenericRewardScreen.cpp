// An open present with one reward that the player has been credited with already.
#include "pelmo/screens/rewards/GenericRewardScreen.h"

#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "platform/clips/MovieClip.h"
#include "zeph/Util.h"

namespace {

constexpr char LAYOUT[] = "link_eventMiniPrize";

} // namespace

GenericRewardScreen::GenericRewardScreen(Reward prize, const std::string& title, std::string body,
                                         std::string buttonText, const Callback<>& onClose)
    : NewDialogBase(LAYOUT)
    , _prize(prize)
    , _dialogBody(std::move(body))
    , _buttonText(std::move(buttonText)) {
    setDialogTitle(title);
    setOnCloseFunction(onClose);
    // The flight is handed this same state later, and uses it to bring the reward's counter on
    // screen before the icons take off.
    _hudState = HUDState::createHiddenState(this);
}

void GenericRewardScreen::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);

    const auto layout = createClip(LAYOUT);
    PrizeSlot::fill(layout->getChildByName("inst_smallPrize").as<clips::MovieClip>(), _prize.item);
    NewDialogModList mod;
    // The button drawn in the layout is hidden, because a live one is installed under the same
    // name below.
    mod.setText("inst_claimText", _dialogBody).hideElement("inst_button");
    // A single reward shows no number: a quantity of 3 gets a count, while 1 hides the badge.
    if (_prize.quantity > 1) {
        mod.setText("inst_count.inst_text", Util::quantityFormat(_prize.quantity));
    } else {
        mod.hideElement("inst_count");
    }
    installComponent(prepareComponentFromMovieClip(layout, 1, nullptr, mod))->setInteractive(false);
    // The reward has been credited already: the button only shows it flying home.
    pressedByBack(prepareAndInstallStretchableButton("inst_button", {this, &GenericRewardScreen::onClickGimme},
                                                     _buttonText, {.jiggly = true}));
}

void GenericRewardScreen::onClickGimme() {
    // The first press turns interaction off, so a second press cannot send the reward off again.
    if (!interactive()) return;
    setInteractive(false);
    if (_prize.quantity > 0 && BuffDefHandler::isBuff(_prize.item)) {
        // A buff has no flight. The close callback is moved out to the buff manager, which leaves
        // the member empty, so the close that follows at once does not run it too.
        PerkBuffManager::awardBuff(_prize.item, _prize.quantity, std::exchange(_onCloseFunction, {}));
        return onRewardLanded();
    }
    const auto flight = make<RewardFlight>(_prize, Callback<>{this, &GenericRewardScreen::onRewardLanded});
    // Stored before the start, since a reward with nothing to fly calls back from within start().
    // The link is weak: once started, the flight is held by the stage layer.
    _flight = flight;
    flight->start(localToGlobal(getElementPosition("inst_smallPrize")), _hudState);
}

void GenericRewardScreen::onRewardLanded() {
    if (!isClosing()) close();
}

void GenericRewardScreen::cleanup() {
    // Cancelling drops the flight's retained callback to this screen, so the local reference keeps
    // the screen alive until the base cleanup has returned.
    const Ref<GenericRewardScreen> self = this;
    if (const auto flight = _flight.lock()) flight->cancel();
    NewDialogBase::cleanup();
}
