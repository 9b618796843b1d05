// Stops and restarts the game clock and the board, and makes the offers that greet a returning player.
#include "pelmo/app/Pause.h"

#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/native/ChartboostInterface.h"
#include "pelmo/ui/TitleScreen.h"
#include "platform/App.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace Pause {
namespace {

void logDepth() {
    Console::info(fmt::format("PauseDepth {}", TolvanePelmo::PauseDepth));
}

// Gives back one level, and the clock restarts only with the last: from 2 to 1 it stays stopped,
// from 1 to 0 it runs. At 0 the depth is left alone, so it cannot go negative, but the clock is
// still told to run.
void givePauseBack() {
    if (TolvanePelmo::PauseDepth == 0) {
        Console::warning("Unpausing time man when PauseDepth is 0");
    } else {
        --TolvanePelmo::PauseDepth;
        logDepth();
        if (TolvanePelmo::PauseDepth > 0) return;
        Console::info("Unpausing TimeMan");
    }
    TimeMan::unpause();
}

void offerInterstitial(bool allowed) {
    if (!allowed || !ChartboostInterface::hasInterstitial(ChartboostInterface::placementResume)) return;
    Console::info("onGameResume showing over map");
    ChartboostInterface::showInterstitial(ChartboostInterface::placementResume);
}

void greetOnMap(bool allowInterstitial) {
    if (StoreScreens::port().bundleShowing() || TournamentScreens::port().dashboardOpen()) return;
    // While the map works through its queue the bundle is not introduced. Otherwise the
    // interstitial is handed over as the bundle's continuation instead of being shown beside it.
    if (MapView::port().isQueueProcessing()) return offerInterstitial(allowInterstitial);
    StoreScreens::port().introduceBundle([allowInterstitial] { offerInterstitial(allowInterstitial); });
}

void onStageDeactivated() {
    // A repeated event is ignored, so each deactivation adds one pause level and the matching
    // activation gives one back.
    if (!std::exchange(TolvanePelmo::StageActive, false)) return;
    Console::info("Stage deactivated");
    onGamePause();
}

void onStageActivated() {
    if (std::exchange(TolvanePelmo::StageActive, true)) return;
    Console::info(fmt::format("Stage activated at: {}", TolvanePelmo::ServerTime().getCurrentDate().milliseconds));
    onGameResume(true);
}

} // namespace

// Pauses nest, so each call needs its own onGameResume. Only the first stops the clock, but a hole
// in progress is told every time.
void onGamePause(bool stopMusic) {
    ++TolvanePelmo::PauseDepth;
    logDepth();
    if (TolvanePelmo::PauseDepth == 1) {
        Console::info("Pausing TimeMan");
        TimeMan::pause();
    }
    if (HoleInPlay::port().inProgress()) HoleInPlay::port().onPause(stopMusic);
}

void onGameResume(bool allowInterstitial) {
    // The clock's level is given back before the board resumes or an offer appears.
    givePauseBack();
    if (HoleInPlay::port().inProgress()) {
        HoleInPlay::port().onResume();
        offerInterstitial(allowInterstitial);
    } else if (TitleScreen::OnTitleScreen) {
        greetOnMap(allowInterstitial);
    }
    // Runs on every resume, whether or not an offer was made.
    ChartboostInterface::cacheCrossPromoInterstitials();
}

void listenToStage() {
    platform::app().keep(platform::app().addEventListener(platform::DEACTIVATE, &onStageDeactivated));
    platform::app().keep(platform::app().addEventListener(platform::ACTIVATE, &onStageActivated));
}

} // namespace Pause
