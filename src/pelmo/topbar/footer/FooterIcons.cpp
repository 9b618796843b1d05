// The footer's icons: when each shows, and what its badge says.
#include "pelmo/topbar/footer/FooterIcons.h"

#include "messages/proto/gifts.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/inbox/MailCount.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/InAppProduct.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/topbar/footer/MapFooter.h"
#include "pelmo/topbar/footer/TimedStripIcon.h"

namespace {

// Makes the footer's icons once and then decides, from the player's progress, settings, offers and
// connection, which of them stand in the rows and what their badges count. update() runs the
// refreshes together, and each can also be called alone. Single icons go through setShown, which
// adds them to MapFooter or removes them. The perks and tournament icons have variants that share
// one place: showVariant swaps these and keeps the one in force in _currentPerksIcon or
// _currentTournamentIcon. For an introduction, a dialog hides an icon, asks for its position and
// then signals it.
constexpr auto LEFT = StripIcon::LOCATION_LEFT;
constexpr auto RIGHT = StripIcon::LOCATION_RIGHT;

// Undoes the hiding and ends the nagging before the announcement starts. It puts nothing in a row,
// so the icon must have been added before.
void introduce(const Ref<StripIcon>& icon) {
    icon->setVisible(true);
    icon->annoyPlayer(false);
    icon->announceToPlayer(true);
}

// One number drives both signs: 3 sets the badge to 3 and starts the nagging, 0 sets it to 0 and
// ends the nagging.
void showCount(const Ref<StripIcon>& icon, int count) {
    icon->setCount(count);
    icon->annoyPlayer(count > 0);
}

} // namespace

// The icons are made here but stand in no row until a refresh adds them. The reward count starts
// at the present number, so that old rewards make no sound: with 2 waiting at the start, a refresh
// that still finds 2 is silent, and a third one plays it.
FooterIcons::FooterIcons(Ref<MapFooter> footer)
    : _footer(std::move(footer))
    , _lastUnclaimedRewards(Collections::getNumUnclaimedRewards()) {
    using Look = StripIcon::Look;
    using Clock = TimedStripIcon::Clock;
    const auto call = [this](void (FooterIcons::*method)()) { return Callback<>{this, method}; };
    const auto icon = [&](Look look, void (FooterIcons::*onClick)()) { return make<StripIcon>(look, call(onClick)); };

    _iconDailyReward = make<DailyStripIcon>(Look{"daily", RIGHT}, call(&FooterIcons::onClickDaily));
    _iconLifeMessages = icon({"mail", LEFT}, &FooterIcons::onClickMail);
    // The two login icons share a picture name and a tap handler and differ only in the last
    // number of their look. updateLogin shows at most one of them.
    _iconLogin = icon({"fb_login", LEFT, {}, 1}, &FooterIcons::onClickLogin);
    _iconIncentivizedLogin = icon({"fb_login", LEFT, {}, 2}, &FooterIcons::onClickLogin);
    _iconAchievements = icon({"vedivor", LEFT}, &FooterIcons::onClickAchievements);
    _iconCollections = icon({"stickems", LEFT}, &FooterIcons::onClickCollections);
    _iconBundle = icon({"bundle", LEFT, L["MAP_BUNDLE_ICON_DEFAULT"]}, &FooterIcons::onClickBundle);
    _iconCoursePicker = icon({"courseMap", LEFT}, &FooterIcons::onClickCoursePicker);
    // MapFooter::addIcon puts later icons in front of this one: if it is the last of three, the
    // next icon goes in at index 2 and this one moves to 3.
    _iconCoursePicker->StaysLast = true;
    _iconLocate = icon({"map", RIGHT}, &FooterIcons::onClickLocate);
    _iconIAPStore = icon({"bundle", RIGHT}, &FooterIcons::onClickIAPStore);
    _iconRewardVideo = icon({"video", RIGHT}, &FooterIcons::onClickRewardVideo);
    _iconPerksBuffs = icon({"wiboost", RIGHT}, &FooterIcons::onClickPerksBuffs);
    // The clock gets updatePerksBuffsIcon as its callback, and that method puts the plain icon
    // back when no perk is active.
    _iconPerksBuffsTimer = make<TimedStripIcon>(
        Look{"wiboost_active", RIGHT}, call(&FooterIcons::onClickPerksBuffs),
        Clock{&PerkBuffManager::getRemainingTimeOnPerks, call(&FooterIcons::updatePerksBuffsIcon)});
    _iconTournamentPrize = icon({"prize", RIGHT}, &FooterIcons::onClickTournament);
    _iconTournament = icon({"tournee", RIGHT}, &FooterIcons::onClickTournament);
    _iconTournamentTimer = make<TimedStripIcon>(Look{"tournee_active", RIGHT}, call(&FooterIcons::onClickTournament),
                                                Clock{[] { return TournamentScreens::port().getSecondsRemaining(); },
                                                      call(&FooterIcons::updateTournament), true});
}

// Defined here because the header only forward declares the icon classes, and letting go of the
// references needs the full types.
FooterIcons::~FooterIcons() = default;

void FooterIcons::update() {
    // While the footer is hidden its rows stay as they were, so update() has to run again once it
    // shows.
    if (_footer->showing()) {
        updateLifeMessages();
        updateAchievements();
        updateCollections();
        updateBundle();
        updateIAPStore();
        updateCoursePicker();
        updateDailyReward();
        updateTournament();
        updatePerksBuffsIcon();
        updateRewardVideo();
    }
    updateLogin();
    checkForUnseenQuestables();
}

// May be repeated freely: adding an icon that already shows slides nothing and only enables it
// again, and removing one that does not show does nothing. The result lets a caller skip the badge
// of an icon that is not wanted.
bool FooterIcons::setShown(const Ref<StripIcon>& icon, bool shown) {
    shown ? _footer->addIcon(icon) : _footer->removeIcon(icon);
    return shown;
}

void FooterIcons::updateLifeMessages() {
    const bool introduced = Settings::hasSeen(Settings::TUTORIAL_MAIL);
    const bool wanted = introduced || Inbox::hasNotifications() || ClientNotifications::getNumMessages() > 0 ||
                        (LoginHelper::isLoggedIn() && LoginHelper::isFacebookConnected());
    // Runs at each refresh that wants the icon until TUTORIAL_MAIL has been seen, not just at the
    // first.
    if (wanted && !introduced) ClientNotifications::addMailboxIntroMessage();
    if (!setShown(_iconLifeMessages, wanted)) return;
    // Without a connection the icon stays but its badge reads 0, even with unread mail; the next
    // refresh with a connection brings the number back.
    _iconLifeMessages->setCount(TolvanePelmo::netAvailable() ? MailCount::tally().unread : 0);
}

void FooterIcons::updateAchievements() {
    if (setShown(_iconAchievements, Achievements::isAchievementsAvailable())) updateAchievementNotificationCount();
}

void FooterIcons::updateAchievementNotificationCount() {
    showCount(_iconAchievements, Achievements::getNumUnclaimedRewards());
}

void FooterIcons::updateCollections() {
    // Both are needed: the hole, where the unlocking hole itself already counts, and the tutorial.
    const bool unlocked = PlayerItems::getCurrentHoleID() >= GameSettings::CollectionsUnlockHole &&
                          Settings::hasSeen(Settings::TUTORIAL_COLLECTABLES);
    if (setShown(_iconCollections, unlocked)) updateCollectionRewardCount();
}

void FooterIcons::updateCollectionRewardCount() {
    const int count = Collections::getNumUnclaimedRewards();
    // std::exchange stores the new count and hands back the old one, so the sound marks only a
    // rise. From 2 to 3 it plays; from 3 to 1 it is silent, but 1 is stored, so a later 2 plays
    // again.
    if (count > std::exchange(_lastUnclaimedRewards, count)) SoundEffects::play(SoundEffects::ScoreUIGetStar1);
    showCount(_iconCollections, count);
}

void FooterIcons::checkForUnseenQuestables() {
    _iconCollections->toggleNewText(Collections::hasUnseenQuestables());
}

bool FooterIcons::hasBundleOffer() {
    const std::string sku = PlayerItems::getBundleOfferSku();
    if (sku.empty()) return false;
    const auto product = InAppPurchase::getProductBySKU(sku);
    // A failed lookup may come back as null or as the InvalidProduct object, and either one means
    // that there is no offer.
    return product && product != InAppPurchase::InvalidProduct();
}

void FooterIcons::updateBundle() {
    setShown(_iconBundle, hasBundleOffer());
}

void FooterIcons::updateIAPStore() {
    setShown(_iconIAPStore, PlayerItems::getShouldShowTestIAPStore() && !GameSettings::TestIAPSkus.empty());
}

void FooterIcons::updateCoursePicker() {
    if (!setShown(_iconCoursePicker, Settings::hasSeen(Settings::TUTORIAL_COURSE_PICKER))) return;
    // This icon has no count, so it nags at each refresh in which it is shown. The second call
    // ends the announcement that signalCourseMenuAvailable started.
    _iconCoursePicker->annoyPlayer(true);
    _iconCoursePicker->announceToPlayer(false);
}

void FooterIcons::updateDailyReward() {
    if (!setShown(_iconDailyReward, Daily::canPlay())) return;
    // A finished daily keeps its icon for as long as canPlay() holds: it then wears the check and
    // stops nagging.
    _iconDailyReward->toggleCheck(Daily::hasCompleted());
    _iconDailyReward->annoyPlayer(!Daily::hasCompleted());
}

// Of several icons that share a place, `current` is the one that has it or is about to.
void FooterIcons::showVariant(Ref<StripIcon>& current, const Ref<StripIcon>& wanted) {
    // Changed before anything slides, so that a callback still to come, or a second call during
    // the slide, finds the newest wish.
    const Ref<StripIcon> old = std::exchange(current, wanted);
    if (old == wanted) return wanted ? wanted->setEnabled(true) : void();
    // `wanted` is not empty here, as two empty ones were equal above. With no place to inherit, it
    // goes to the end of its row.
    if (!old) return _footer->addIcon(wanted);
    // One that is still waiting to enter has no place to hand on: whoever it waits for will do that.
    if (!old->isShowing()) return;
    // Read while the old icon is still in the row, so that its successor can take the same place.
    const int index = old->parent()->getChildIndex(old);
    // The callback reads `current` when the slide ends instead of keeping `wanted`. If A gives way
    // to B, and C is wanted while A still slides out, the second call returns early and C enters
    // in A's place; if `current` has been emptied, nothing enters. As it is captured by reference,
    // `current` must be a member that lives as long as this object, not a local.
    _footer->removeIcon(old, {this, [this, &current, index] {
                                  if (current) _footer->addIcon(current, index);
                              }});
}

void FooterIcons::updateTournament() {
    if (!TournamentEvent::hasPlayerQualifiedForEvents()) return showVariant(_currentTournamentIcon, {});
    const auto event = TournamentEvent::getCurrentEvent();
    // A prize comes before a running event: with both, the prize icon holds the place until
    // nothing is left to claim.
    if (PlayerItems::hasUnclaimedTournamentPrize() || PlayerItems::hasUnclaimedSeasonPrize()) {
        showVariant(_currentTournamentIcon, _iconTournamentPrize);
        _iconTournamentPrize->flash(true);
    } else if (event && event->canPlay()) {
        showVariant(_currentTournamentIcon, _iconTournamentTimer);
        _iconTournamentTimer->startTimer();
        _iconTournamentTimer->animate();
        _iconTournamentTimer->annoyPlayer(TournamentEvent::shouldSignalIcon());
    } else {
        showVariant(_currentTournamentIcon, _iconTournament);
    }
}

void FooterIcons::updatePerksBuffsIcon() {
    // Unused buffs bring the icon up even before the tutorial has been seen.
    if (!Settings::hasSeen(Settings::TUTORIAL_BUFFS) && !PlayerItems::hasUnusedBuffs())
        return showVariant(_currentPerksIcon, {});
    if (PerkBuffManager::getActivePerks().empty()) {
        showVariant(_currentPerksIcon, _iconPerksBuffs);
        _iconPerksBuffsTimer->stopTimer();
    } else {
        showVariant(_currentPerksIcon, _iconPerksBuffsTimer);
        _iconPerksBuffsTimer->startTimer();
    }
    // Both variants get the count, so that the badge is right after a swap, but only the plain one
    // nags: with 2 unused buffs both read 2 and the countdown stays calm.
    showCount(_iconPerksBuffs, PlayerItems::getUnusedBuffCount());
    _iconPerksBuffsTimer->setCount(PlayerItems::getUnusedBuffCount());
}

void FooterIcons::updateRewardVideo() {
    // The connection is tested first, so the video port is not asked without one.
    if (setShown(_iconRewardVideo, ServerGate::hasServerConnection() && VideoScreens::port().hasDailyVideosOrPrize()))
        _iconRewardVideo->annoyPlayer(true);
}

void FooterIcons::updateLogin() {
    const bool wanted = !LoginHelper::isLoggedInWithZeze();
    // std::cmp_greater_equal compares by value even if one side is signed and the other is not: a
    // hole ID of -1 stays below a threshold of 5 instead of turning into a huge number.
    const bool incentivized =
        GameSettings::IncentivizeAuthentication &&
        std::cmp_greater_equal(PlayerItems::getCurrentHoleID(), GameSettings::ShowLoginLevelThreshold);
    // Both icons are set at each call, so passing the threshold takes out the one and brings in
    // the other.
    setShown(_iconLogin, wanted && !incentivized);
    setShown(_iconIncentivizedLogin, wanted && incentivized);
}

void FooterIcons::updateLocate() {
    setShown(_iconLocate, !MapView::port().isPlayerVisible());
}

// Touches only the clocks, not the rows. The next updatePerksBuffsIcon or updateTournament starts
// a clock again if its variant is wanted.
void FooterIcons::stopTimers() {
    _iconPerksBuffsTimer->stopTimer();
    _iconTournamentTimer->stopTimer();
}

// Covers all three variants, so it does not matter which one holds the place. A hidden icon keeps
// its room, because MapFooter::layoutIcons does not look at visibility and the neighbours stay
// put.
void FooterIcons::hideTournamentIcon(bool hidden) {
    _iconTournament->setVisible(!hidden);
    _iconTournamentPrize->setVisible(!hidden);
    _iconTournamentTimer->setVisible(!hidden);
}

void FooterIcons::addCourseMenuIcon() {
    // The icon takes its room in the row now, so that getCoursePickerIconPos can already give its
    // real place, and stays unseen until signalCourseMenuAvailable.
    _footer->addIcon(_iconCoursePicker);
    _iconCoursePicker->setVisible(false);
}

void FooterIcons::annoyUserPerksBuffs(int times) {
    _iconPerksBuffs->annoyUserRepeated(times);
}

// An icon that is not in a row is aimed at as if it stood first in its row.
Point FooterIcons::placeOf(const Ref<StripIcon>& icon) const {
    // The footer's position is read as it is now, so during its slide the answer moves along with
    // it.
    const Point footer = _footer->container()->position();
    // An icon in a row has its x from layoutIcons. The right row starts at its right end and grows
    // to the left, hence the minus: with a row start of 960 and a right spacing of 40, an icon
    // without a row is aimed at 920.
    const double x = _footer->rowStart(*icon) + (icon->parent()    ? icon->x()
                                                 : icon->isRight() ? -icon->rightSpacing()
                                                                   : icon->leftSpacing());
    // The height is the one that addIcon slides to, not the icon's present y, so a picture flown
    // there lands where the icon comes to rest. With the footer at 700, a height of 90 and an
    // offset of 50, that is 740.
    return {footer.x + x, footer.y + _footer->height() - icon->iconOffset().y};
}

Point FooterIcons::getPerksBuffsIconPos() const {
    // With no variant in place, the plain icon stands in for the coming one.
    return placeOf(_currentPerksIcon ? _currentPerksIcon : _iconPerksBuffs);
}

Point FooterIcons::getTournamentIconPos() const {
    return placeOf(_currentTournamentIcon ? _currentTournamentIcon : _iconTournament);
}

Point FooterIcons::getCollectionsIconPos() const {
    return placeOf(_iconCollections);
}

Point FooterIcons::getAchievementsIconPos() const {
    return placeOf(_iconAchievements);
}

Point FooterIcons::getCoursePickerIconPos() const {
    return placeOf(_iconCoursePicker);
}

Point FooterIcons::getDailyIconPos() const {
    return placeOf(_iconDailyReward);
}

// Passing false brings the icon back without a word, while signalDailyUnlocked also announces it.
void FooterIcons::hideDailyIcon(bool hidden) {
    _iconDailyReward->setVisible(!hidden);
}

void FooterIcons::signalDailyUnlocked() {
    introduce(_iconDailyReward);
}

void FooterIcons::hideAchievementsIcon(bool hidden) {
    _iconAchievements->setVisible(!hidden);
}

void FooterIcons::signalAchievementsUnlocked() {
    introduce(_iconAchievements);
}

void FooterIcons::hideCollectionsIcon(bool hidden) {
    _iconCollections->setVisible(!hidden);
}

void FooterIcons::signalCollectionsUnlocked() {
    introduce(_iconCollections);
}

void FooterIcons::hidePerksBuffsIcon(bool hidden) {
    _iconPerksBuffs->setVisible(!hidden);
}

void FooterIcons::signalPerksBuffsUnlocked() {
    introduce(_iconPerksBuffs);
}

void FooterIcons::signalCourseMenuAvailable() {
    introduce(_iconCoursePicker);
}
