// The course of a daily challenge.
#include "pelmo/screens/daily/DailyScreensPort.h"

#include "glimmet/GlimStage.h"
#include "messages/proto/common.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/screens/daily/NewDailyRulesPopup.h"
#include "pelmo/screens/daily/NewDailyScreen.h"
#include "pelmo/screens/daily/NewFeatureDaily.h"
#include "pelmo/screens/rewards/RewardScreen_v2.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "zeph/TimeMan.h"

namespace {

// Seconds.
constexpr double SPINNER_DELAY = 0.7;
constexpr double CONTENT_DELAY = 0.7;

void requestContent() {
    PlayHavenInterface::requestContent("level_finished");
}

// Both ways of giving the prize, the buff and the reward screen, end here. The daily screen may be
// gone by then, so it is looked up again.
void onRewardScreenDismissed() {
    const auto screen = NewDailyScreen::instance();
    if (screen && Daily::getReward()) screen->showCounterForReward(Daily::getReward()->type());
    Daily::sendDailyEvent();
    Daily::updateLocalNotification();
    TimeMan::callAfter(&requestContent, CONTENT_DELAY);
}

void showRewardScreen() {
    if (!Daily::getReward()) return;
    // Copied now because the lambdas below run in a later frame and should not depend on what
    // getReward returns then.
    const int item = Daily::getReward()->item_id();
    const int quantity = Daily::getReward()->quantity();
    if (BuffDefHandler::isBuff(item)) {
        return TimeMan::callAfterNextFrame(
            [=] { PerkBuffManager::awardBuff(item, quantity, &onRewardScreenDismissed); });
    }
    // One reward screen at a time: if one is already open, this prize opens no second.
    if (RewardScreen_v2::dialog()) return;
    if (const auto screen = NewDailyScreen::instance()) screen->getHUDState()->setAllowUpdates(false);
    TimeMan::callAfterNextFrame([=] {
        RewardScreen_v2::show(
            {.itemID = item, .quantity = quantity, .title = L["DAILY_CHALLENGE_COMPLETE"], .onClaimPrize = [] {
                 RewardScreen_v2::dialog()->close(&onRewardScreenDismissed);
             }});
    });
}

void showWin() {
    const auto screen = make<NewDailyScreen>(true);
    screen->queueCheckAnimation([] {
        showRewardScreen();
        // Gives back the input that complete switched off. If this callback did not run, the stage
        // would stay unresponsive.
        GlimStage::current()->setInteractive(true);
    });
    screen->show();
    Daily::onWinShown();
}

} // namespace

void DailyScreensPort::play() {
    if (!Daily::canPlay() || dailyScreenOpen() || HoleInPlay::port().inProgress()) return;
    // The spinner shows only when the check is slow. An answer after 0.3 seconds cancels the
    // waiting call; one after a full second finds the spinner up, and clear removes it.
    TimeMan::callAfter(&RefreshingData::showDimmed, SPINNER_DELAY);
    Daily::ensureCanPlay([] {
        TimeMan::cancelCall(&RefreshingData::showDimmed);
        RefreshingData::clear();
        // canPlay was asked before the check and canReallyPlay is asked after it, so a challenge
        // ruled out by the check opens nothing.
        if (Daily::canReallyPlay()) MapView::port().showHoleSummary(Daily::HOLE_ID);
    });
}

void DailyScreensPort::complete(const Ref<GameBoard>& board, const ServerError* error) {
    if (error) {
        MustRead::tellFailure(SimpleTextDialogBase::basic(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"],
                                                          [] { TitleScreen::showTitleScreen(); }));
        return;
    }
    // Meeting the challenge is not enough: on a hole with a par of 3, CurrentRound must also have
    // reached 3.
    const bool success = board->MetChallenge() && board->CurrentRound >= board->Hole->par();
    // winRun is called only after a success. If it returns false, the player gets the ordinary
    // daily screen without the prize.
    if (success && Daily::winRun()) {
        // Input stays off from here until the check animation that showWin queues has ended.
        GlimStage::current()->setInteractive(false);
        return TimeMan::callAfterNextFrame(&showWin);
    }
    showDailyScreen();
    // A win returns before this line and asks for content only once the prize has been dismissed.
    TimeMan::callAfter(&requestContent, CONTENT_DELAY);
}

void DailyScreensPort::queueIntroduction(const Callback<>& onClose) {
    make<NewFeatureDaily>(onClose)->queue();
}

// Every way to the screen starts a run, so that no win goes without its prize.
void DailyScreensPort::showDailyScreen() {
    if (dailyScreenOpen() || !Daily::dailyHole()) return;
    Daily::startRun();
    make<NewDailyScreen>()->show();
}

void DailyScreensPort::closeDailyScreen() {
    if (const auto screen = NewDailyScreen::instance()) screen->close();
}

bool DailyScreensPort::dailyScreenOpen() {
    return static_cast<bool>(NewDailyScreen::instance());
}

// False leaves the key to the caller when no daily screen is open. Otherwise the key is used up
// here, even if no dialog is on top.
bool DailyScreensPort::handleBackKey() {
    const auto screen = NewDailyScreen::instance();
    if (!screen) return false;
    const auto top = DialogBase::currentDialog();
    // Looked for before the top dialog is considered, so open rules close first and the daily
    // screen stays.
    if (const auto rules = DialogBase::findOpen<NewDailyRulesPopup>()) {
        rules->onClickClose();
    } else if (top == screen || top.as<NewHoleLeaderboard>()) {
        // With the leaderboard on top, the key closes the daily screen itself, not the
        // leaderboard.
        screen->onClickClose();
    } else if (top) {
        top->backOut();
    }
    return true;
}
