// A player's card, and the set of cards that is on the screen.
#include "pelmo/screens/mail/NewPlayerProfileDialog.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/mail/MessageFriendDialog.h"
#include "pelmo/ui/scroll/ScrollContainer.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <ranges>

namespace {

// Shows players' cards in one scrolling list and handles what a card offers: a life, a message and
// achievements. The list, its cards and the callback for closing live in one shared CardSet, and a
// list being set means that cards are on the screen. Show fills the set. Closing a card while it
// is filled goes to CloseAllInstances, which flies the whole list out; onFlownOut then empties the
// set before closing the cards, so that each card's close() takes its own path.
constexpr char LAYOUT[] = "link_profile_small";
constexpr int ACHIEVEMENT_LINES = 5;
constexpr int HIGHEST_RIBBON = 5;
constexpr double CARD_GAP = 20;
constexpr int LIST_MARGIN = 50;
constexpr double GREY = 0.5;
constexpr double TICK_DELAY = 0.7;
constexpr double TICK_SECONDS = 0.2;

// What is on the screen now. Show fills the cards and the list together, and onFlownOut takes both
// away together; onClose is stored when closing is asked for and waits out the flight.
struct CardSet {
    std::vector<Ref<NewPlayerProfileDialog>> cards;
    Ref<ScrollContainer> list;
    Callback<> onClose;
};

CardSet& cardSet() {
    return immortal<CardSet>();
}

std::string lineTag(int index) {
    // The clip's parts count from 1, so index 0 is inst_AchievementLine1.
    return fmt::format("inst_AchievementLine{}", index + 1);
}

} // namespace

// ---- The set

void NewPlayerProfileDialog::Show(const std::vector<Ref<FriendData>>& players, Mode mode, int leaderboardHoleID) {
    if (players.empty()) return;
    CardSet& set = cardSet();
    if (set.list) {
        const auto isWanted = [&](const auto& card) { return std::ranges::count(players, card->_playerProfile) > 0; };
        // The call is dropped while the list is flying, or if a wanted player already has a card
        // on the screen.
        if (set.list->isAnimatingInOut() || std::ranges::any_of(set.cards, isWanted)) return;
        // Other cards are flown out first, and Show runs again once the set is empty. The lambda
        // copies the players, because the caller's vector may be gone by then.
        return CloseAllInstances([=] { Show(players, mode, leaderboardHoleID); });
    }

    set.list = make<ScrollContainer>(Rect{0, 0, AppBase::ScreenWidth, AppBase::ScreenHeight});
    std::vector<Ref<GlimElementContainer>> holders;
    Rect bounds;
    const auto shown = players | std::views::take(MOST_CARDS);
    for (const auto& player : shown) {
        // The last argument is true for the first card alone, as the set is still empty when it is
        // made.
        const auto card = make<NewPlayerProfileDialog>(player, mode, leaderboardHoleID, set.cards.empty());
        set.cards.push_back(card);
        // Shown before it is measured: the next line needs the card's background and its texture.
        card->show();
        bounds = card->_dialogBackground->texture()->getBounds();
        const auto holder = make<GlimElementContainer>();
        // The art may start at negative coordinates, so the card is shifted until its top left
        // corner lies at the holder's origin, to the nearest whole unit.
        holder->addChild(card)->setPosition(std::round(-bounds.x), std::round(-bounds.y));
        holders.push_back(holder);
    }
    const bool alone = set.cards.size() == 1;
    // The next card waits wholly below the screen's edge, so that no second title and close button peek up under the
    // first card: one scrolled into view stands where the first stood.
    // A card stands at a whole unit of its holder: where its art is not a whole number of units, as at a density that
    // is not a whole number, it rises up to half a unit above its place, and the next card so rises with it.
    const double rise = -bounds.y - std::round(-bounds.y);
    // A single card is centred: on a screen 1000 high, a card of 600 gets a margin of 200. Several
    // cards start at a fixed margin so that the list can scroll.
    const int margin = alone ? static_cast<int>(AppBase::ScreenHeight - bounds.height) / 2 : LIST_MARGIN;
    // With a screen of 1000, a card of 600, a margin of 50 and a rise of 0.4, the padding is
    // 350.4. The next holder starts at 1000.4 and its card, 0.4 higher, exactly at the screen's
    // edge.
    set.list->padding = std::max(CARD_GAP, AppBase::ScreenHeight - bounds.height - margin + rise);
    // Each holder gets the size measured on the last card made, which serves for all because the
    // cards share one layout.
    for (const auto& holder : holders) set.list->addContentContainer(holder, {0, 0, bounds.width, bounds.height});
    set.list->setContentScrollStartOffset(margin);
    set.list->setContentScrollEndOffset(margin);
    if (alone) set.list->disableScroll();
    GlimStage::current()->getLayerMiddleUI()->addChild(set.list);
    set.list->animateScrollContainerIn();
}

void NewPlayerProfileDialog::CloseAllInstances(const Callback<>& onClose) {
    CardSet& set = cardSet();
    // With no cards on the screen nothing happens, and onClose is not run.
    if (!set.list) return;
    set.onClose = onClose.retained();
    // The cards leave the list of open dialogs as the flight begins, while their own close() waits
    // until it has ended.
    for (const auto& card : set.cards) card->removeFromOpenDialogList();
    set.list->animateScrollContainerOut(&onFlownOut);
}

void NewPlayerProfileDialog::onFlownOut() {
    // The shared set is emptied first and the work done on the local copy. If the list were still
    // set, card->close() would lead back to CloseAllInstances and no card would close. It also
    // leaves room for onClose, run last, to call Show for the next players.
    const CardSet set = std::exchange(cardSet(), {});
    if (!set.list) return;
    for (const auto& card : set.cards) card->close();
    set.list->removeFromParent();
    set.list->cleanup();
    set.onClose();
}

bool NewPlayerProfileDialog::isShowing() {
    return static_cast<bool>(cardSet().list);
}

// ---- One card

NewPlayerProfileDialog::NewPlayerProfileDialog(Ref<FriendData> player, Mode mode, int leaderboardHoleID, bool isFirst)
    : NewDialogBase(LAYOUT)
    , _playerProfile(std::move(player))
    , _messageMode(mode)
    , _leaderboardHoleId(leaderboardHoleID) {
    setName("profileCard");
    setDialogTitle(_playerProfile->name());
    cutTitle();
    // The list carries the cards in and out, so a card has no closing animation of its own.
    setNoClosingAnimation(true);
    // One blur serves the whole set, so the first card alone turns it on.
    _blurEnabled = isFirst;
}

void NewPlayerProfileDialog::close(const Callback<>& onClose) {
    // Closing one card closes them all. onFlownOut calls this again with the set emptied, and the
    // lines below then close the single card.
    if (isShowing()) return CloseAllInstances(onClose);
    EventUtils::customEvent(_playerProfile->userIDText(), 1, EventUtils::getCurrentHoleID(), "UI", "exit", "profile");
    // The tick may still be waiting out its delay after a life was sent; it must not start on a
    // closed card.
    TimeMan::cancelCall({this, &NewPlayerProfileDialog::showLifeSent});
    NewDialogBase::close(onClose);
}

void NewPlayerProfileDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    // A hole id of 0 means that no leaderboard hole was given, and the card shows the hole the
    // player has reached.
    const int hole = _leaderboardHoleId != 0 ? _leaderboardHoleId : _playerProfile->getCurrentHole();
    NewDialogModList mods;
    mods.setText("inst_stars.inst_text", Util::numberFormat(_playerProfile->getTotalStars()));
    mods.setText("inst_holeNumText", L("ACHIEVEMENT_HOLE", {{"num", std::to_string(hole)}}));
    if (Daily::isDaily(MapCourses::getHoleByID(hole).get())) mods.hideElement("inst_holeNumText");
    // Hidden in the drawn card because addFriendButtons installs live parts in these places, and
    // just those that apply. The player's own card gets none of them.
    for (const char* part : {"inst_speechBubble", "inst_lifeRequest", "inst_Green_Circle", "inst_green_check"}) {
        mods.hideElement(part);
    }
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    if (!_playerProfile->isSelf()) addFriendButtons();
}

void NewPlayerProfileDialog::addFriendButtons() {
    _lifeIcon = prepareAndInstallComponent("link_profileLifeRequest", "inst_lifeRequest");
    _greenCheck = prepareAndInstallComponent("link_greenCheck_paint", "inst_green_check");
    if (_playerProfile->canSendLife()) {
        // _plus exists only when a life can be sent. onSendLife and showLifeSent use it unchecked,
        // which holds because the listener that leads to them is added in this same branch.
        _plus = prepareAndInstallComponent("link_profile_plusBadge", "inst_Green_Circle");
        _greenCheck->setVisible(false);
        _lifeIcon->setInteractive(true);
        keep(_lifeIcon->addEventListener(MouseEvent::MOUSE_DOWN, {this, &NewPlayerProfileDialog::onSendLife}));
    } else {
        // The tick is left visible beside the grey icon, the same look that showLifeSent ends
        // with.
        GlimUtils::setObjectColor(_lifeIcon, GREY, GREY, GREY);
    }
    if (FriendsList::canSendBrag(*_playerProfile)) {
        _bragButton =
            prepareAndInstallButton("link_speech_bubble", "inst_speechBubble", {this, &NewPlayerProfileDialog::onBrag});
    }
}

void NewPlayerProfileDialog::animateDialogIn(const Callback<>& onShow) {
    // There is no opening animation, as the list brings the cards in together. Both steps
    // therefore run at once, within show().
    onShow();
    onDialogReady();
}

void NewPlayerProfileDialog::onDialogReady() {
    NewDialogBase::onDialogReady();
    addPortrait();
    // Below the unlocking hole the achievements aren't requested at all, and the panel gets its
    // text straight away.
    if (_playerProfile->getCurrentHole() >= GameSettings::AchievementsUnlockHole)
        Achievements::getFriendAchievements(_playerProfile, {this, &NewPlayerProfileDialog::addAchievementLines});
    else
        sayNoAchievements();
}

// The panel of a player without achievements says so, rather than stand empty.
void NewPlayerProfileDialog::sayNoAchievements() {
    prepareAndInstallComponent("link_profile_noTrophies", "inst_noTrophies", 1,
                               NewDialogModList().setText("inst_text", L["ACHIEVEMENT_NONE_YET"]));
}

// It covers the default one, which is part of the card's picture.
void NewPlayerProfileDialog::addPortrait() {
    const double scale = getElementScale("inst_icon").x;
    // The avatar's place is given inside the icon, so it is scaled before it is added: an icon at
    // 100, an avatar at 10 and a scale of 0.5 give 105.
    const Point place = getElementPosition("inst_icon") + getElementPosition("inst_icon.inst_avatar") * scale;
    const auto onPicture = [this, place](const Ref<clips::DisplayObject>& picture) {
        // The picture may be missing or come when the card is already closing; the card's default
        // portrait then stays.
        if (!picture || isClosing()) return;
        addImage(autoreleaseTexture(GlimUtils::displayObjectToTexture(picture)), place.x, place.y)
            ->setInteractive(false);
        // The frame is installed after the picture, so that it lies over the picture's edges.
        prepareAndInstallComponent("link_mail_avatarFrame", "inst_icon");
    };
    // Asks for the width at which the picture is shown: an avatar 64 wide in an icon scaled by 0.5
    // asks for 32.
    _playerProfile->getProfilePic(static_cast<int>(getElementSize("inst_icon.inst_avatar").x * scale),
                                  {this, onPicture});
}

void NewPlayerProfileDialog::addAchievementLines() {
    if (isClosing()) return;
    const auto& achievements = _playerProfile->Achievements;
    if (achievements.empty()) return sayNoAchievements();
    for (int index = 0; index < std::min<int>(ACHIEVEMENT_LINES, std::ssize(achievements)); ++index) {
        NewDialogModList mods;
        // Levels outside the ribbon's frames take the nearest one: level 0 gets ribbon 1 and level
        // 8 gets ribbon 5.
        mods.setFrame("inst_AchievementLine_Ribbon", std::clamp(achievements[index].level, 1, HIGHEST_RIBBON))
            .setText("inst_AchievementLine_Text", achievements[index].name);
        prepareAndInstallComponent("link_profile_achievementLineItem", lineTag(index), 1, mods);
    }
}

// ---- A life and a message

void NewPlayerProfileDialog::onSendLife() {
    // Switched off before anything else, so that a second press can't send a second life.
    // onLifeAnswered switches it on again after a refusal.
    _lifeIcon->setInteractive(false);
    // Asked again, because the answer may have changed since the card was built.
    if (!_playerProfile->canSendLife()) return;
    EventUtils::customEvent(_playerProfile->userIDText(), 1, "1", "UI", "Open", "profile_lives");
    const auto send = [this] {
        const Ref<FriendData> receiver = _playerProfile;
        // The callback holds a Ref to the card, which keeps it alive until the server answers even
        // if it is closed meanwhile. That is why onLifeAnswered checks isClosing.
        FriendsList::sendLifeToFriend(receiver, [self = Ref<NewPlayerProfileDialog>(this)](const ServerError* error) {
            self->onLifeAnswered(error);
        });
    };
    ButtonUtils::jiggleButton(_lifeIcon, {this, send}, true, true);
    ButtonUtils::jiggleButton(_plus, {}, true, true);
}

// The life shows as sent once the server has taken it. One that it refuses, as too soon after the last, is told, and
// the life can be sent again when the friend may have one.
void NewPlayerProfileDialog::onLifeAnswered(const ServerError* error) {
    if (!error) {
        // Made from the same object and method as the cancelCall in close(), which can therefore
        // stop it.
        if (!isClosing()) TimeMan::callAfter({this, &NewPlayerProfileDialog::showLifeSent}, TICK_DELAY);
        return;
    }
    // The player is told of a refusal even if the card is closing; the icon is touched only while
    // the card stays open.
    Alerts::port().tell(L["LIFE_NOT_SENT_TITLE"], L["LIFE_NOT_SENT_BODY"]);
    if (!isClosing() && _playerProfile->canSendLife()) _lifeIcon->setInteractive(true);
}

void NewPlayerProfileDialog::showLifeSent() {
    _greenCheck->setVisible(true);
    // The tick grows from nothing and jiggles when it has reached full size.
    _greenCheck->setScale(0);
    GenericEaser::scaleTo(_greenCheck, 1, 1, TICK_SECONDS, GenericEaser::POWERIN,
                          {this, [this] { ButtonUtils::jiggleButton(_greenCheck, {}, true, true); }});
    // Runs when the plus has shrunk away, so the icon keeps its colour until then.
    const auto grey = [this] {
        _plus->setVisible(false);
        GlimUtils::setObjectColor(_lifeIcon, GREY, GREY, GREY);
    };
    GenericEaser::scaleTo(_plus, 0, 0, TICK_SECONDS, GenericEaser::POWEROUT, {this, grey});
}

int NewPlayerProfileDialog::messageType() const {
    using Message = MessageFriendDialog;
    const auto self = FriendsList::getSelfData();
    if (_messageMode == Mode::FromMap) {
        // A friend on hole 120 and a player on 115 give a lead of 5, so the friend is ahead.
        const int lead = _playerProfile->getCurrentHole() - self->getCurrentHole();
        if (lead == 0) return Message::FRIEND_MESSAGE_SAME;
        return lead > 0 ? Message::FRIEND_MESSAGE_AHEAD : Message::FRIEND_MESSAGE_BEHIND;
    }
    const int ownScore = self->getHoleScore(_leaderboardHoleId);
    // A score of 0 counts as a hole the player hasn't completed, so the two scores aren't
    // compared.
    if (ownScore == 0) return Message::FRIEND_MESSAGE_LEADER_NOT_COMPLETED;
    // Only a strictly lower score of the friend counts as lower; equal scores get the texts for a
    // higher one.
    return _playerProfile->getHoleScore(_leaderboardHoleId) < ownScore ? Message::FRIEND_MESSAGE_LEADER_LOWER
                                                                       : Message::FRIEND_MESSAGE_LEADER_HIGHER;
}

void NewPlayerProfileDialog::onBrag() {
    if (isClosing()) return;
    const auto onMessageClosed = [this] {
        // Runs when the message dialog closes, or at once if it can't be shown. The bubble goes
        // only if canSendBrag now refuses, so leaving without sending needn't remove it.
        if (!isClosing() && !FriendsList::canSendBrag(*_playerProfile)) _bragButton->setVisible(false);
    };
    MessageFriendDialog::show(messageType(), _playerProfile, _leaderboardHoleId, {this, onMessageClosed});
    EventUtils::customEvent(_playerProfile->userIDText(), 1, "1", "UI", "Open", "profile_chat");
}
