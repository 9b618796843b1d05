// The offer of five more cards for an empty draw pile: from the inventory, for tokens, or for a video.
#include "pelmo/table/offers/Plus5CardsDialog_v2.h"

#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/InAppProduct.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"

namespace {

using PremiumItems::ITEMID_PLUS5;

// Each way of paying ends with one unit of the item used and then giveCards(): the button uses a
// unit in stock or buys one first, and the video's callback looks for a unit that has been added.
// giveCards() sends the pictures flying and closes the dialog. The landing callbacks then fill the
// draw pile and deal the next discard; they are free functions that look the board up again, so
// they do not need the dialog.
constexpr char REWARDED_VIDEO_PLACEMENT[] = "ingamePlus5";

std::string placement() {
    return std::string(REWARDED_VIDEO_PLACEMENT) + (VideoScreens::port().getMonetizer() ? "Mon" : "");
}

void onCardLanded() {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    if (!board) return;
    board->addCardsToDrawPile(1);
    board->DrawButtonContainer->setVisible(true);
    board->cardFrame()->cardHitPail();
}

void onAllLanded() {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    if (!board) return;
    // Makes up for cards that the single landings did not add: if a use is worth 5 and the pile
    // holds 3, 2 more go in.
    const int missing = GameSettings::NumPlusCardsPerUse - board->Draw->length();
    if (missing > 0) board->addCardsToDrawPile(missing);
    board->insertPlusFivePowerups();
    board->drawDiscard();
}

} // namespace

Ref<Plus5CardsDialog_v2> Plus5CardsDialog_v2::showOffer(const Callback<>& onClose, const Callback<>& onShow) {
    const auto offer = make<Plus5CardsDialog_v2>(onClose);
    offer->show(onShow);
    return offer;
}

void Plus5CardsDialog_v2::closeOpenDialog() {
    if (const auto offer = dialog()) offer->close();
}

// The stock is read once, at opening. It decides for the dialog's whole life whether the button
// asks for tokens, and it is what onVideoComplete() compares with.
Plus5CardsDialog_v2::Plus5CardsDialog_v2(const Callback<>& onClose)
    : StoreInHoleBottomDialogFullscreen_v2(ITEMID_PLUS5, onClose)
    , _startingQuantity(PlayerItems::getInventoryItemCount(ITEMID_PLUS5)) {}

void Plus5CardsDialog_v2::createDialogElements() {
    StoreInHoleBottomDialogFullscreen_v2::createDialogElements();
    VideoScreens& videos = VideoScreens::port();
    if (!videos.playerCanGetVideo(placement()) || !videos.canPlayerWatchPlus5RandomVideo()) return;
    _watchVideoButton =
        prepareAndInstallStretchableButton("inst_watchButton", {this, &Plus5CardsDialog_v2::onWatchClicked},
                                           L["VIDEO_PLAY_BUTTON"], {.showVideoIcon = true, .color = "blue"});
}

std::string Plus5CardsDialog_v2::buttonText() const {
    return useTokens() ? StoreInHoleBottomDialogFullscreen_v2::buttonText() : L["USE_NOW"];
}

void Plus5CardsDialog_v2::onButtonClicked() {
    if (isClosing() || !interactive()) return;
    if (!useTokens()) {
        if (PlayerItems::useItem(ITEMID_PLUS5)) giveCards();
        return;
    }
    if (!_product) return close();
    setInteractive(false);
    // useItem() runs only after a successful purchase, so a failed one cannot spend a unit. If
    // either fails, the button works again and the dialog stays open.
    const auto onPurchase = [this](bool success) {
        success&& PlayerItems::useItem(ITEMID_PLUS5) ? giveCards() : setInteractive(true);
    };
    InAppPurchase::buyProduct(_product->SKU, {this, onPurchase});
}

void Plus5CardsDialog_v2::onWatchClicked() {
    if (isClosing()) return;
    // Asked again at the click, as a video that was there when the dialog was built may be gone by
    // now.
    if (VideoScreens::port().playerCanGetVideo(placement())) {
        return VideoScreens::port().showRewardVideoPopup(placement(), {this, &Plus5CardsDialog_v2::onVideoComplete});
    }
    MustRead::tellFailure(SimpleTextDialogBase::basic(L["ERROR_CLIENT_TITLE"], L["VIDEO_UNAVAILABLE"]));
    _watchVideoButton->setVisible(false);
}

void Plus5CardsDialog_v2::onVideoComplete() {
    // The callback carries no result, so a reward shows as more units than at opening. A negative
    // starting count is read as 0; otherwise a stock of 0 would pass for a reward, since 0 > -1.
    const bool rewarded = PlayerItems::getInventoryItemCount(ITEMID_PLUS5) > std::max(0, _startingQuantity);
    if (rewarded && !isClosing() && PlayerItems::useItem(ITEMID_PLUS5)) giveCards();
}

void Plus5CardsDialog_v2::giveCards() {
    if (const auto& board = TolvanePelmo::CurrentBoard)
        board->GuaranteedPlayableLeft = GameSettings::MaxGuaranteedPlayable;
    SoundEffects::play(SoundEffects::UseFiveCards);
    // The pictures start before close(), so the cards are on their way when the close callback
    // runs.
    spinArcItems(&onCardLanded, &onAllLanded, STAGGER_TIME);
    close();
}
