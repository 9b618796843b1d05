// A friend's request for a gift, with the button that sends it.
#include "pelmo/screens/mail/GiftFriendDialog.h"

#include "glimmet/GlimStage.h"
#include "messages/proto/gifts.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/items/DispensePowerupCards.h"
#include "zeph/AppBase.h"

namespace {

using PremiumItems::ITEMID_LIFE;
using PremiumItems::ITEMID_TOKENS;

// Frames of the prize array. Cards and lives have one for each count up to MAX_PICTURES.
constexpr int MAX_PICTURES = 5;
constexpr int ONE_LIFE_FRAME = 6;
constexpr int FEW_TOKENS_FRAME = 11;
constexpr double STAGGER_SECONDS = 0.15;

} // namespace

Ref<GiftFriendDialog> GiftFriendDialog::show(bool distributed, const Ref<FriendData>& friendData, const msg::Gift& gift,
                                             const Callback<>& onGiftPrize, const Callback<>& onShow) {
    const auto dialog = make<GiftFriendDialog>(distributed, *friendData, gift, onGiftPrize);
    dialog->show(onShow);
    return dialog;
}

// Copies the id, the quantity and the name, so the gift passed in may be a local of the caller, as
// it is in FriendEntry::send(). With distributed set, the button reads SENT and ignores taps.
GiftFriendDialog::GiftFriendDialog(bool distributed, const FriendData& friendData, const msg::Gift& gift,
                                   const Callback<>& onGiftPrize)
    : ItemDialogBase_v2(gift.type() == msg::Gift::LIVES ? ITEMID_LIFE : gift.type(), "link_dialog_claimPrize")
    , _giftID(gift.gift_id())
    , _quantity(gift.quantity())
    , _friendName(friendData.name())
    , _onGiftPrize(onGiftPrize.retained()) {
    prizeDistributed = distributed;
    _dialogStyle.showCloseButton = true;
    cutTitle();
    showCounterOfItem();
}

int GiftFriendDialog::itemFrame() const {
    // Keeps the picture number within 1 to 5, so a quantity of 0 shows one item and 9 show five.
    // Three lives give frame 6 + 3 - 1 = 8.
    const int pictures = std::clamp(_quantity, 1, MAX_PICTURES);
    if (_itemID == ITEMID_LIFE) return ONE_LIFE_FRAME + pictures - 1;
    // Each comparison adds 0 or 1: 50 tokens give frame 11, 51 give 12 and 101 give 13.
    if (_itemID == ITEMID_TOKENS) return FEW_TOKENS_FRAME + (_quantity > 50) + (_quantity > 100);
    return BuffDefHandler::isBuff(_itemID) ? ItemDialogBase_v2::itemFrame() : pictures;
}

std::string GiftFriendDialog::bodyText() const {
    return L["HAS_REQUESTED_LIFE"];
}

std::string GiftFriendDialog::buttonText() const {
    return L[prizeDistributed ? "SENT" : "SEND"];
}

void GiftFriendDialog::onButtonClicked() {
    // The flag is set at the tap and not when the items land, so a second tap during the flight
    // cannot send again. A request that was already answered stops here too.
    if (isClosing() || std::exchange(prizeDistributed, true)) return;
    clearChaining();
    _actionButton->setInteractive(false);
    const auto sent = Callback<>(this, &GiftFriendDialog::onSent).retained();
    const bool isCounted = _itemID == ITEMID_LIFE || _itemID == ITEMID_TOKENS;
    // When the container holds a picture for each item, those pictures fly off themselves. Three
    // lives drawn as a single child go through DispensePowerupCards instead, so that the full
    // number is seen; items other than lives and tokens take the first way.
    if (!isCounted || _itemDistributionContainer->numChildren() >= _quantity) return spinArcSentItems(sent);

    const Point start =
        GlimStage::current()->getLayerBase()->globalToLocal(_itemDistributionContainer->localToGlobal());
    make<DispensePowerupCards>(
        std::vector{_itemID}, std::vector{_quantity},
        DispenseOptions{.startingPos = start, .startingScale = 2, .onComplete = sent, .darken = false});
}

void GiftFriendDialog::spinArcSentItems(const Callback<>& onComplete) {
    const Point edge{static_cast<double>(AppBase::VisibleOffset + AppBase::VisibleWidth), AppBase::ScreenHeight / 2.0};
    spinArcItemsTo(edge, 0.5 * Platform::current().layoutScale(), {}, onComplete, STAGGER_SECONDS);
}

void GiftFriendDialog::onSent() {
    // The gift is looked up again by id, since it may have gone while the items flew. The state
    // changes before _onGiftPrize runs; FriendEntry's callback then sends the life and, on
    // success, sets SENT.
    if (msg::Gift* gift = PlayerItems::getGift(_giftID)) gift->set_state(msg::Gift::ACCEPTED);
    updateActionButton();
    _onGiftPrize.callOnce();
}
