// How the world map hands a hole to the screen that belongs to it, and takes over again.
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/effects/Background.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/courses/CourseDialogs.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "zeph/TimeMan.h"

#include <memory>

namespace {

constexpr double RETRY_DELAY = 0.5;

// Passed or skipped, the check is not made again until the game returns from the background. A question that closes
// unanswered, by Back or because another message took its place, ends the check with `onCancel`.
void ensureServerConnected(const Callback<>& onComplete, const Callback<>& onCancel) {
    const auto pass = [onComplete] {
        NewMapManager::_testForActiveServerSession = false;
        onComplete();
    };
    if (!NewMapManager::_testForActiveServerSession || ServerGate::hasServerSession() || !LoginHelper::isLoggedIn()) {
        return pass();
    }
    const auto retry = [onComplete, onCancel] {
        TimeMan::callAfter([onComplete, onCancel] { ensureServerConnected(onComplete, onCancel); }, RETRY_DELAY);
    };
    const auto onSignInAnswer = [pass, retry, onCancel] {
        RefreshingData::clear();
        if (ServerGate::hasServerSession()) return pass();
        const auto answered = std::make_shared<bool>(false);
        const auto answer = [answered](const Callback<>& choice) {
            return Callback<>([answered, choice] {
                *answered = true;
                choice();
            });
        };
        SimpleTextDialogBase::show({.title = L["CONNECTION_DISRUPTED_TITLE"],
                                    .body = L["SERVER_SIGNIN_FAIL"] + " " + L["SERVER_SIGNIN_CONTINUE"],
                                    .button1 = {L["RETRY"], answer(retry)},
                                    .button2 = {L["CONTINUE"], answer(pass)},
                                    .onClose = [answered, onCancel] {
                                        if (!*answered) onCancel();
                                    }});
    };
    RefreshingData::show();
    ServerGate::ensureNetAvailable([onSignInAnswer] { ServerGate::ensureSignedIn(onSignInAnswer); }, false);
}

} // namespace

bool NewMapManager::summaryShowing() {
    return instance() && instance()->_summaryShowing;
}

void NewMapManager::setSummaryShowing(bool showing) {
    if (instance()) instance()->_summaryShowing = showing;
}

bool NewMapManager::holeSummaryOpen() {
    return HoleScreens::port().dialogHoleID() || TournamentScreens::port().dashboardOpen() ||
           DailyScreens::port().dailyScreenOpen();
}

bool NewMapManager::canShowHoleSummary() const {
    const auto& board = TolvanePelmo::CurrentBoard;
    return !_summaryShowing && !DialogBase::isActive() && (!board || board->GameOver);
}

// Nothing of the map opens over a hole on the table, nor over a screen that has put the map away, as the prize wheel
// does, however late the way there ends: the pins are given back.
void NewMapManager::showHoleSummary(const Ref<HoleDescriptor>& hole) {
    const auto refused = [] { return HoleInPlay::port().inProgress() || !mapShowing(); };
    const auto open = [hole, refused] {
        const auto self = instance();
        if (!self) return;
        if (refused()) return abandonHoleSummary();
        self->openHoleScreen(hole);
    };
    if (!instance()) return;
    if (refused()) return abandonHoleSummary();
    ensureServerConnected(open, &abandonHoleSummary);
}

void NewMapManager::abandonHoleSummary() {
    const auto self = instance();
    if (!self || holeSummaryOpen()) return;
    self->_summaryShowing = false;
    // A map on its way into a hole keeps its pins locked until it shows again.
    if (self->_isShowing && !self->_isZoomedIn) self->unlockMap();
}

void NewMapManager::openHoleScreen(Ref<HoleDescriptor> hole) {
    // A hole's dialog on its way out, as Back takes it to the map, gives the map its footer, sign and pins back; a way
    // to a hole that ends meanwhile, as a walk that the dialog's own move of the avatar cuts short, opens nothing.
    if (HoleScreens::port().dialogLeaving()) return;
    cancelNextHole();
    Background::setVisibility(true);
    lockMap();
    if (!hole) hole = MapCourses::getHighestReleasedHoleBefore(_holeidPlayer);
    // Before the first hole, as a player placed nowhere yet is.
    if (!hole) hole = MapCourses::getHoleByID(1);

    if (hole->isTournament()) {
        openTournament(hole->courseID());
    } else if (Daily::isDaily(hole.get())) {
        if (!DailyScreens::port().dailyScreenOpen()) {
            closeHoleSummary(false);
            DailyScreens::port().showDailyScreen();
        }
        _summaryShowing = true;
    } else if (PlayerItems::isHoleLocked(hole.get())) {
        _summaryShowing = false;
        CourseDialogs::showStarGate(hole);
        unlockMap();
    } else {
        if (!HoleScreens::port().dialogHoleID()) {
            closeHoleSummary(false);
            _summaryShowing = true;
            HoleScreens::port().showBegin(hole->id());
        }
        TitleScreen::hideFooter();
        hideCourseSign();
    }
}

void NewMapManager::openTournament(int courseId) {
    TournamentScreens& screens = TournamentScreens::port();
    const auto event = TournamentEvent::getEventForCourse(courseId);
    if (!event || !event->firstTournamentStarted()) {
        _summaryShowing = false;
        unlockMap();
    } else if (!event->getCurrentTournament()) {
        closeMap();
        screens.showDashboard(courseId, &onCloseTournamentDashboard);
    } else {
        if (!screens.dashboardOpen()) {
            closeHoleSummary(false);
            screens.showDashboard(courseId, &onCloseTournamentDashboard);
        }
        _summaryShowing = true;
    }
}

void NewMapManager::closeHoleSummary(bool showTitleScreen, bool closeOpenDialogs, bool startAnimations) {
    const bool wasOpen = holeSummaryOpen();
    if (closeOpenDialogs) {
        if (HoleScreens::port().dialogHoleID()) HoleScreens::port().closeHoleDialog();
        if (TournamentScreens::port().dashboardOpen()) TournamentScreens::port().closeDashboard();
        if (DailyScreens::port().dailyScreenOpen()) DailyScreens::port().closeDailyScreen();
    }
    if (showTitleScreen && wasOpen) {
        TitleScreen::showTitleScreen();
        TitleScreen::showFooter();
        if (const auto self = instance()) {
            self->showMap();
            self->showCourseSign();
        }
    }
    if (const auto self = instance()) {
        self->_summaryShowing = false;
        self->unlockMap();
        if (startAnimations) self->onEnterMap();
    }
}

void NewMapManager::onCloseTournamentDashboard() {
    if (const auto self = instance()) {
        TitleScreen::showTitleScreen();
        self->showMap();
    }
    TitleScreen::showFooter();
    setSummaryShowing(false);
}

void NewMapManager::movePlayerToNextHole(const Callback<>& onDone) {
    updateMap();
    const auto arrived = [this, onDone = onDone.retained()] {
        _nextHole = MapCourses::getHoleByID(_holeidPlayer);
        if (GameSettings::AutoOpenHoleSummaryAfter > 0 && canShowHoleSummary()) {
            TimeMan::callAfter({this, &NewMapManager::autoShowHoleSummary}, GameSettings::AutoOpenHoleSummaryAfter);
        } else {
            unlockMap();
        }
        onDone();
    };
    portPlayerToHole(_holeidPlayer + 1, {this, arrived});
}

void NewMapManager::autoShowHoleSummary() {
    const auto hole = std::exchange(_nextHole, {});
    if (hole && canShowHoleSummary()) showHoleSummary(hole);
    unlockMap();
}

void NewMapManager::cancelNextHole() {
    TimeMan::cancelCall({this, &NewMapManager::autoShowHoleSummary});
    _nextHole = {};
}
