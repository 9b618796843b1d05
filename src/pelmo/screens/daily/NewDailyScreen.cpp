// The daily challenge's own hole dialog.
#include "pelmo/screens/daily/NewDailyScreen.h"

#include "messages/proto/common.pb.h"
#include "pelmo/assets/Music.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/daily/DailyHighScores.h"
#include "pelmo/screens/daily/DailyTile.h"
#include "pelmo/screens/daily/NewDailyRulesPopup.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/scroll/NewDialogScrollComponent.h"
#include "pelmo/ui/widgets/FacebookShareButton.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"

#include <algorithm>

namespace {

// Shows the strip of days, the challenge and the play button, and leads either into today's hole
// or back to the map. Once the dialog is ready the strip flies in, and its arrival starts the
// queued check stamp or today's idle animation. Meanwhile a timer, renewed once a second, watches
// for the end of the day, which closes the dialog or swaps it for the next day's. Two flags tell
// close why it is closing, so they must be set before it is called, and answers that come late
// first check whether the dialog is closing.
constexpr char LAYOUT[] = "link_newDailyMode";
constexpr char SHOW_RULES_FLAG[] = "showDailyInfo";
// The left edge is minus half the width, as a tile's origin is at its bottom centre.
constexpr Rect CELL{-87.5, 0, 175, 200};
constexpr int SPACE_BEFORE_TILES = 5;
constexpr int SPACE_AFTER_TILES = 500;
constexpr double LOWERED = 20;
constexpr double RAISED = -8;
constexpr int FEWEST_DAYS = 6;
constexpr int FIRST_WIGGLE_DEGREES = 7;

// Seconds.
constexpr double FIRST_WIGGLE_AT = 0.4;
constexpr double WIGGLE_STAGGER = 0.07;
constexpr double FLY_IN_TIME = 1;
constexpr double SPINNER_DELAY = 0.5;
constexpr double CLOSE_DELAY = 0.2;
constexpr double START_DELAY = 0.3;

// The course set as the default background wins; when it is missing or names no background, the
// hole's own is used.
std::string backgroundOf(const HoleDescriptor& hole) {
    const auto chosen = MapCourses::getCourseByID(GameSettings::DefaultBackground);
    return chosen && !chosen->background().empty() ? chosen->background() : hole.background();
}

} // namespace

NewDailyScreen::NewDailyScreen(bool completed)
    : NewDialogBase(LAYOUT)
    , _completed(completed) {
    setName("dailyScreen");
    setOnInfoFunction({this, &NewDailyScreen::showRules});
    _hudState = make<HUDState>(this, false, false, false, true, false);
}

NewDailyScreen::~NewDailyScreen() = default;

void NewDailyScreen::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    const std::string challenge =
        L("DAILY_CHALLENGE_DESC", {{"description", Daily::dailyHole()->getChallengeDescription()}});
    // The button and the scroller are hidden in the layout's picture because live ones are
    // installed in their places.
    prepareAndInstallComponent(LAYOUT, {}, 1,
                               NewDialogModList()
                                   .setText("inst_commentText", challenge)
                                   .hideElement("inst_button")
                                   .hideElement("inst_scroller"));
    addTiles();

    // Reads today's tile, so the tiles have to be added first.
    const bool again = _completed || (_todayTile && _todayTile->checkShowing());
    _playButton = prepareAndInstallStretchableButton("inst_button", {this, &NewDailyScreen::onClickPlayNow},
                                                     L[again ? "PLAY_AGAIN" : "PLAY_NOW"]);
    // Before the day is won, a score of 0 is passed in place of the stored one.
    const int score = _completed || Daily::hasCompleted() ? PlayerItems::getHoleScore(Daily::HOLE_ID) : 0;
    DailyHighScores::getHighScores(score, {this, &NewDailyScreen::showLeaderboard});
}

void NewDailyScreen::addTiles() {
    _scrollComponent = prepareAndInstallScrollComponent("link_daily_scroller", 1, ScrollContainer::SCROLL_HORIZONTAL);
    layoutComponentFromInstance(_scrollComponent, "inst_scroller");
    _scrollComponent->setContentScrollStartOffset(SPACE_BEFORE_TILES);
    _scrollComponent->setContentScrollEndOffset(SPACE_AFTER_TILES);
    _scrollComponent->setContentAlignment(ScrollContainer::ALIGN_BOTTOM);
    addTile(DailyTile::createPoster(*this), LOWERED);

    // The strip opens on the day that matches the first reward. With a tally of 9 and an index of
    // 2 it starts at day 7 and today, day 9, is rung 2. After a win both step back, to 6 and 8, so
    // today stays on rung 2. The first day does not go below 0 by that step.
    int firstDay = Daily::dailyTally - PlayerItems::DailyRewardIndex;
    if (Daily::hasCompleted() && firstDay > 0) --firstDay;
    // Runs one day past the rewards, where the prize is null: 7 rewards make 8 days, while 3 are
    // filled up to 6.
    const int days = std::max(FEWEST_DAYS, static_cast<int>(PlayerItems::DailyReward.size()) + 1);
    for (int rung = 0; rung < days; ++rung) {
        const auto tile =
            make<DailyRewardTile>(*this, firstDay + rung, PlayerItems::getDailyRewardByIndex(rung), _completed);
        addTile(tile, tile->isToday() ? RAISED : LOWERED);
        if (!tile->isToday()) continue;
        _todayTile = tile;
        // Rungs leave out the poster, so for rung 2 today's tile is at index 3 of the tiles.
        _scrollComponent->setContentCursor(rung);
    }
}

void NewDailyScreen::addTile(const Ref<DailyTile>& tile, double offsetY) {
    // The origin is at the tile's bottom, so y is the cell's height plus the offset: 220 for a
    // lowered tile, 192 for today's raised one.
    tile->setY(CELL.height + offsetY);
    _scrollComponent->addContentContainer(tile, CELL);
    _tiles.push_back(tile);
}

void NewDailyScreen::onDialogReady() {
    NewDialogBase::onDialogReady();
    SoundEffects::play(SoundEffects::Rocket);
    for (int i = 0; const auto& tile : _tiles) {
        // The wiggle weakens along the strip: 7 degrees for the poster, 4 for the tile at index 3,
        // and 1 from index 6 on.
        const int energy = std::max(1, FIRST_WIGGLE_DEGREES - i);
        // The counter moves on here, after the energy has been worked out from it. The tile at
        // index 3 starts at 0.4 + 0.21 = 0.61 seconds. The call holds its own reference, so the
        // tile lives until then.
        TimeMan::callAfter([tile, energy] { tile->wiggle(energy); }, FIRST_WIGGLE_AT + WIGGLE_STAGGER * i++);
    }
    _scrollComponent->animateScrollContainerIn({this, &NewDailyScreen::onStripShown}, FLY_IN_TIME);
    if (_completed) {
        Music::stop();
        Music::play(Music::Game);
    }
    MapView::port().setSummaryShowing(true);
    // An expiry of 0 leaves no end of day to wait for, so neither timer is started.
    if (Daily::timeExpires() == 0) return;
    if (_todayTile && !Daily::hasCompleted() && !_completed) return updateTimeLeft();
    watchDayEnd();
}

void NewDailyScreen::onStripShown() {
    if (isClosing()) return;
    // With no tile to stamp, a queued callback is still run, so its owner is not left waiting.
    if (!_todayTile) return finishCheckAnimation();
    if (_onCheckAnimationComplete)
        return _todayTile->runClaimPrizeAnimation({this, &NewDailyScreen::finishCheckAnimation});
    if (Daily::hasCompleted()) return;
    _todayTile->animate();
    // The rules open by themselves while the stored flag is set, and not when play has already
    // been tapped during the fly-in. The flag is cleared and saved after they are shown, so it
    // survives a visit that skips them.
    if (!LocalStorage::GameData()[SHOW_RULES_FLAG].asBool() || !_playButton->interactive()) return;
    showRules();
    LocalStorage::GameData().set(SHOW_RULES_FLAG, false);
    LocalStorage::update();
}

void NewDailyScreen::showRules() {
    if (!isActive<NewDailyRulesPopup>()) make<NewDailyRulesPopup>()->show();
}

void NewDailyScreen::updateTimeLeft() {
    const double left = Daily::timeExpires() - TolvanePelmo::ServerTime().currentTime();
    // onClickClose does nothing while the dialog is not interactive, as on the way into the hole;
    // the countdown then just ends, since no further call is booked.
    if (left < 0) return onClickClose();
    _todayTile->setTimeRemaining(left);
    TimeMan::callAfter({this, &NewDailyScreen::updateTimeLeft}, 1);
}

// A day that is won shows no time left; once it is over, the next day takes its place, or the dialog closes as at
// the end of a day not yet won when there is no next day to play.
void NewDailyScreen::watchDayEnd() {
    if (Daily::timeExpires() > TolvanePelmo::ServerTime().currentTime()) {
        TimeMan::callAfter({this, &NewDailyScreen::watchDayEnd}, 1);
        return;
    }
    if (isClosing() || !interactive()) return;
    // Blocks play and close until the answer arrives; showNextDay gives control back.
    setInteractive(false);
    Daily::ensureCanPlay({this, &NewDailyScreen::showNextDay});
}

void NewDailyScreen::showNextDay() {
    if (isClosing()) return;
    // Has to come before the close below, because onClickClose refuses while the dialog is not
    // interactive.
    setInteractive(true);
    const bool nextDay = Daily::canReallyPlay() && Daily::timeExpires() > TolvanePelmo::ServerTime().currentTime();
    if (!nextDay) return onClickClose();
    // Set before close, which would otherwise take the player back to the map just as the next
    // dialog opens.
    _replaced = true;
    close();
    Daily::startRun();
    make<NewDailyScreen>()->show();
}

void NewDailyScreen::showLeaderboard(const std::vector<Ref<FriendData>>& players, int ownPlace) {
    // The scores may arrive late or twice: a closing dialog, a panel already up, an empty list or
    // a missing parent leaves things as they are.
    if (isClosing() || _leaderboard || players.empty() || !parent()) return;
    const auto panel = make<NewHoleLeaderboard>(Daily::dailyHole(), players, ownPlace);
    _leaderboard = panel;
    panel->setDisplayStageLayer(displayStageLayer());
    panel->show();
    // Puts the panel directly above this dialog among its parent's children.
    parent()->addChildAt(panel, parent()->getChildIndex(this) + 1);
    if (Platform::current().isFacebookShareSupported() && _completed && Daily::hasCompleted()) {
        panel->addFacebookShareButton(FacebookShareButton::buildBeatDailyChallengeShareButton(
            FriendsList::getSelfData()->name(), PlayerItems::getHoleScore(Daily::HOLE_ID)));
    }
}

// Stars bring up the lives counter as well as their own. For other types no counter is added, but
// the bar is still refreshed.
void NewDailyScreen::showCounterForReward(int prizeType) {
    if (prizeType == msg::Prize::COINS) _hudState->setTokens(true);
    if (prizeType == msg::Prize::STAR) _hudState->setStars(true);
    if (prizeType == msg::Prize::STAR || prizeType == msg::Prize::LIVES) _hudState->setLives(true);
    _hudState->setAllowUpdates(true);
    _hudState->updateHUD();
}

void NewDailyScreen::onClickPlayNow() {
    if (isClosing()) return;
    _playButton->setInteractive(false);
    SoundEffects::play(SoundEffects::PlayNowGrumbald);
    _scrollComponent->scrollToNextElement();
    // Delayed, so an answer within half a second cancels the spinner before it appears.
    TimeMan::callAfter(&RefreshingData::showDimmed, SPINNER_DELAY);
    // Heard even while closing, to take the spinner away.
    ServerGate::ensureNetAvailable(Callback<bool>(this, &NewDailyScreen::onNetChecked).retained(), true, true);
}

void NewDailyScreen::onNetChecked(bool available) {
    TimeMan::cancelCall(&RefreshingData::showDimmed);
    RefreshingData::clear();
    if (isClosing()) return;
    if (!available) return _playButton->setInteractive(true);
    // From here the whole dialog is inert, so neither a tap nor the end of the day can close it
    // during the short wait.
    setInteractive(false);
    TitleScreen::disable();
    TitleScreen::uninitializeTitleScreen();
    Background::setGameBackground(backgroundOf(*Daily::dailyHole()));
    TimeMan::callAfter({this, &NewDailyScreen::leaveForHole}, CLOSE_DELAY);
}

void NewDailyScreen::leaveForHole() {
    _leavingForHole = true;
    close();
    // These callbacks capture nothing from the dialog, so the hole starts even after it is gone.
    MapView::port().close(
        false, [] { TimeMan::callAfter([] { HoleScreens::port().startGame(Daily::dailyHole()); }, START_DELAY); });
}

void NewDailyScreen::onClickClose() {
    if (isClosing() || !interactive()) return;
    // Holds the dialog through the calls below, which may drop the last other reference to it.
    const Ref<NewDailyScreen> self = this;
    MapView::port().returnFromHoleSummary();
    NewDialogBase::onClickClose();
    AppFlows::port().tailoredStart();
}

void NewDailyScreen::close(const Callback<>& onClose) {
    if (isClosing()) return;
    const Ref<NewDailyScreen> self = this;
    // Over the table's backdrop after the daily hole, closed by a link or a close of every dialog: back to the map,
    // as its close button goes, rather than to an empty screen.
    if (!_leavingForHole && !_replaced && !MapView::port().mapShowing() && !HoleInPlay::port().inProgress()) {
        MapView::port().returnFromHoleSummary();
    }
    // Both timers renew themselves, so they are cancelled here, whichever of them is running.
    TimeMan::cancelCall({this, &NewDailyScreen::updateTimeLeft});
    TimeMan::cancelCall({this, &NewDailyScreen::watchDayEnd});
    MapView::port().setSummaryShowing(false);
    NewDialogBase::close(onClose);
    // The high scores are a dialog of their own and would stay up otherwise.
    if (_leaderboard) _leaderboard->close();
    // Tells whoever queued the stamp even when the dialog closes before it lands; after a finished
    // stamp this does nothing, as the callback runs once.
    finishCheckAnimation();
}

void NewDailyScreen::cleanup() {
    // The list is emptied first, so a repeated cleanup finds no tiles, and they stop their
    // animations before the base cleans up.
    for (const auto& tile : std::exchange(_tiles, {})) tile->cleanup();
    NewDialogBase::cleanup();
}
