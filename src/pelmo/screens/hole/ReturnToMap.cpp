// The steps from a won hole back to the map, in their order from the bottom up.
#include "pelmo/screens/hole/ReturnToMap.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/AccountScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/notices/PushEnrollDialog.h"
#include "zeph/TimeMan.h"

namespace {

// Seconds.
constexpr double AFTER_LOGIN_DELAY = 1;
constexpr double STARS_DELAY = 1;
constexpr double AFTER_STARS_DELAY = 0.25;
constexpr double ADVANCE_DELAY = 1;
constexpr double COURSE_DIALOG_DELAY = 0.25;
constexpr double COURSE_UNLOCK_DELAY = 0.5;
constexpr double LEVEL_FINISHED_DELAY = 0.7;

// Everything the later steps need, copied into each delayed callback, so the decisions taken when
// the result was planned still hold however long a prompt stays open.
struct Win {
    int holeID;
    int stars;
    bool advance;
    bool unlockedNextCourse;
};

MapView& map() {
    return MapView::port();
}

void undarken() {
    if (Background::Singleton) Background::Singleton->undarken();
}

void openNextPin() {
    map().playHoleUnlockAnimation([] { map().showDialogs({}); });
}

// The course path skips the usual end of goToMapContinuation, so the darkening and the lock that
// gotoMap set are undone here, before the next pin opens.
void onCourseUnlockedDialogClosed() {
    undarken();
    map().unlockMap();
    TimeMan::callAfter(&openNextPin, COURSE_UNLOCK_DELAY);
}

void showCourseUnlockedDialog() {
    TimeMan::callAfter([] { map().showCourseUnlocked(&onCourseUnlockedDialogClosed); }, COURSE_DIALOG_DELAY);
}

void goToMapContinuation(const Win& win) {
    // Copies the ID, as the log may be written long after this function has returned: at once on
    // the course path, otherwise when the content request calls back.
    const auto logFinished = [id = win.holeID] { EventUtils::logLevelFinished(std::to_string(id)); };
    const auto current = MapCourses::getHoleByID(PlayerItems::getCurrentHoleID());
    // The course celebration needs a newly earned star and a current hole that is the first of its
    // course. A replay in an older course therefore takes the ordinary way below.
    if (win.stars > 0 && win.unlockedNextCourse && current && current->number() == 1) {
        map().setShouldShowBundleDialog(false);
        logFinished();
        map().setDimMapOnChange(true);
        // Returns with the map still locked. The move, the dialog and onCourseUnlockedDialogClosed
        // follow one another, and the last of them unlocks it.
        return map().movePlayerToNextHole(&showCourseUnlockedDialog);
    }

    if (win.advance) {
        TimeMan::callAfter([] { map().movePlayerToNextHole(&openNextPin); }, ADVANCE_DELAY);
    } else {
        map().update();
        map().unlockMap();
        map().showDialogs({});
    }
    undarken();
    ReturnToMap::requestLevelFinishedContent(logFinished);
}

void playStarAnimations(const Win& win) {
    // The stored count already includes this win, so the new stars are its last ones. With 3 stars
    // stored and 2 of them new, 3 - 2 + 1 = 2: the animation begins at star 2 and plays two.
    const int firstStar = PlayerItems::getHoleStars(win.holeID) - win.stars + 1;
    map().playEarnedStarAnimations(
        firstStar, win.stars, [win] { TimeMan::callAfter([win] { goToMapContinuation(win); }, AFTER_STARS_DELAY); });
}

void showMap(const Win& win) {
    map().setShouldShowBundleDialog(true);
    TitleScreen::showTitleScreen();
    map().setPlayerAtHole(win.holeID);
    // A result that counted no star, as a refused win, has none for the pin to show.
    if (win.stars <= 0) return goToMapContinuation(win);
    TimeMan::callAfter([win] { playStarAnimations(win); }, STARS_DELAY);
}

void gotoMap(const Win& win) {
    // Locked before any prompt or delay, so the player can't use the map while the steps are still
    // running.
    map().lockMap();
    if (AccountScreens::port().loginPromptShown() || !LoginHelper::shouldShowLogin()) return showMap(win);
    AccountScreens::port().showLoginPrompt([win] { TimeMan::callAfter([win] { showMap(win); }, AFTER_LOGIN_DELAY); });
}

// A registered player is never asked. Otherwise the hole, the session count and canShowPushPrompt
// must all agree, except after the last hole, which asks whatever those three say.
bool wantsPushPrompt(int holeID) {
    if (LocalStorage::GameData()["pushNotificationsRegistered"].asBool()) return false;
    const bool due = holeID >= GameSettings::PushNotificationHoleMinimum &&
                     LocalStorage::Data()["SessionCount"].asInt() >= GameSettings::PushNotificationSessionThreshold &&
                     LocalStorage::canShowPushPrompt();
    return due || holeID == MapCourses::MaxHoleID;
}

} // namespace

Callback<> ReturnToMap::planAfterWin(int holeID, int stars, bool unlockedNextCourse, bool skipAdvance) {
    const int next = holeID + 1;
    // The next hole must exist and be unlocked. With skipAdvance it must also be the current hole:
    // replaying hole 7 while the current one is 12 leaves the avatar in place, as 8 is not 12, but
    // with 8 as the current hole it moves on.
    const bool advance = MapCourses::getHoleByID(next) && PlayerItems::isHoleUnlockedByProgress(next) &&
                         (!skipAdvance || next == PlayerItems::getCurrentHoleID());
    const Callback<> goBack = [win = Win{holeID, stars, advance, unlockedNextCourse}] { gotoMap(win); };
    if (!wantsPushPrompt(holeID)) return goBack;
    // The whole way back becomes the dialog's callback, so the map's steps wait behind the push
    // prompt.
    return [goBack] { PushEnrollDialog::showDialog(PushEnrollDialog::PUSH_DIALOG_MESSAGE_1, goBack); };
}

void ReturnToMap::requestLevelFinishedContent(const Callback<>& then) {
    TimeMan::callAfter([then] { PlayHavenInterface::requestContent("level_finished", then); }, LEVEL_FINISHED_DELAY);
}
