// Three wrapped gifts, of which the player picks one.
#include "pelmo/screens/video/RandomItemRewardDialog.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/screens/video/RandomGift.h"
#include "pelmo/screens/video/VideoPopups.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "platform/Random.h"
#include "platform/clips/MovieClip.h"

namespace {

constexpr char LAYOUT[] = "link_rewardedVideo_choosePrize";
// The index into this array identifies a gift from its creation to onGiftClicked. The three places
// match one picked gift and two alternates.
constexpr std::array PLACES{"inst_prize1", "inst_prize2", "inst_prize3"};
constexpr double ALTERNATE_SCALE = 1.2;
constexpr double MOST_TILT = 12;

} // namespace

RandomItemRewardDialog::RandomItemRewardDialog(Reward prize, std::array<int, 2> alternates,
                                               const Callback<>& onComplete)
    : NewDialogBase(LAYOUT)
    , _prize(prize)
    , _alternates(alternates)
    , _onComplete(onComplete.retained()) {
    setName("giftChoice");
    setDialogTitle(L["DAILY_VIDEO_RANDOM_REWARD_TITLE"]);
    _hudState = HUDState::createHiddenState(this);
}

// Defined here, where RandomGift is a complete type; the header only declares it.
RandomItemRewardDialog::~RandomItemRewardDialog() = default;

void RandomItemRewardDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    NewDialogModList mods;
    // The live gifts stand in these places, so the drawn background must not show the layout's
    // own.
    for (const char* place : PLACES) mods.hideElement(place);
    prepareAndInstallComponent(LAYOUT, {}, 1, mods.setText("inst_txt", L["DAILY_VIDEO_RANDOM_REWARD_DESC"]));

    // One texture serves all three gifts; it belongs to the dialog.
    const auto texture = prepareComponent("link_videoGift");
    for (size_t i = 0; i < PLACES.size(); ++i) {
        const auto gift = addChild(make<RandomGift>(texture, Callback<>{this, [this, i] { onGiftPressed(i); }}));
        gift->setName(PLACES[i]);
        layoutComponentFromInstance(gift, PLACES[i]);
        _gifts.push_back(gift);
    }
}

void RandomItemRewardDialog::onDialogReady() {
    NewDialogBase::onDialogReady();
    // Not earlier, since startJiggle does nothing for a gift without a stage.
    for (const auto& gift : _gifts) gift->startJiggle();
}

// Input goes off before the pulse begins, so that no second gift can be picked while it plays. The
// choice takes effect in onGiftClicked, when the pulse is over.
void RandomItemRewardDialog::onGiftPressed(size_t picked) {
    setInteractive(false);
    _gifts[picked]->stopJiggle();
    ButtonUtils::pulseButton(Ref<GlimElement>(_gifts[picked]), {this, [this, picked] { onGiftClicked(picked); }});
}

// The dialog may have begun to close during the pulse. The alternates go to the other gifts from
// left to right: with gift 1 picked, gift 0 gets the first and gift 2 the second. One gift is
// always picked, so the iterator never passes the end.
void RandomItemRewardDialog::onGiftClicked(size_t picked) {
    if (isClosing()) return;
    auto alternate = _alternates.begin();
    for (size_t i = 0; i < _gifts.size(); ++i) {
        if (i == picked) {
            // The opened gift is not told the prize; presentPrize shows that in a pop-up after the
            // burst.
            _gifts[i]->open({this, &RandomItemRewardDialog::presentPrize});
        } else {
            _gifts[i]->turnOver(drawAlternate(*alternate++));
        }
    }
}

// Returns an empty texture for an item without a picture. Scale and tilt are set on the clip
// before it is drawn, which leaves the image in the gift free to animate its own scale.
Ref<GlimTexture> RandomItemRewardDialog::drawAlternate(int item) {
    const auto picture = PrizeSlot::picture(item);
    if (!picture) return {};
    picture->setScale(ALTERNATE_SCALE);
    // Spreads the random number evenly about zero: 0 gives -12 degrees, 0.5 none and 0.75 gives 6.
    // Buffs stay upright.
    if (!BuffDefHandler::isBuff(item)) picture->setRotation((platform::Random::next() * 2 - 1) * MOST_TILT);
    return prepareComponentFromMovieClip(picture, picture->currentFrame());
}

// The callback is moved out to the pop-up, which runs it when it closes, so closing this dialog
// does not end the player's visit early. If the dialog is closing already, no pop-up is shown.
void RandomItemRewardDialog::presentPrize() {
    if (isClosing()) return;
    showRewardVideoRewardPopup(_prize, std::exchange(_onComplete, {}));
    close();
}

void RandomItemRewardDialog::cleanup() {
    // The list is emptied before the gifts are cleaned up, so a repeated cleanup finds none. They
    // go before the base's own cleanup because they draw textures that belong to the dialog.
    for (const auto& gift : std::exchange(_gifts, {})) gift->cleanup();
    NewDialogBase::cleanup();
}
