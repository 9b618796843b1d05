// What the two tournament splashes share: the checks before showing, the header, the footer and its flight.
#include "pelmo/screens/tournament/NewTournamentSplashScreen.h"

#include "base/Log.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/screens/tournament/SeasonFooter.h"
#include "pelmo/ui/widgets/NewLightGroup.h"

namespace {

// Runs the common course of a splash: show() checks the network, waits for the season data and
// then lets the dialog appear, while refuse() ends it with an error instead. installSplash()
// builds the picture and keeps the footer icon's landing place, which
// flySeasonPointsToLeaderboard() later aims at. The newest splash is held weakly in a file-wide
// variable, through which other code can reach it.
constexpr const char* HEADER_BULBS[] = {"inst_header.inst_bulb1.bulb_R2", "inst_header.inst_bulb2.bulb_R2"};

WeakRef<NewTournamentSplashScreen> latest;

} // namespace

NewTournamentSplashScreen::NewTournamentSplashScreen(int frame)
    : NewDialogBase(LAYOUT, frame)
    , _frame(frame) {
    latest = this;
}

Ref<NewTournamentSplashScreen> NewTournamentSplashScreen::instance() {
    return latest.lock();
}

void NewTournamentSplashScreen::show(const Callback<>& onShow) {
    if (!TolvanePelmo::netAvailable()) return refuse(NewTournamentErrorPopup::TOURNAMENT_ERROR_NOT_CONNECTED);
    // The fetch may answer after show() has returned, so the closure holds the retained callback
    // and not the caller's reference.
    const Callback<> proceed{this, [this, shown = onShow.retained()] { showAfterDataReady(shown); }};
    Seasons::fetchSeasonPlayerData(proceed.retained());
}

void NewTournamentSplashScreen::showAfterDataReady(const Callback<>& onShow) {
    NewDialogBase::show(onShow);
}

void NewTournamentSplashScreen::refuse(NewTournamentErrorPopup::Kind errorType) {
    setNoClosingAnimation(true);
    NewTournamentErrorPopup::open(errorType);
    close();
}

void NewTournamentSplashScreen::close(const Callback<>& onClose) {
    // A later splash may already have taken the variable, and closing the older one must not
    // unregister it.
    if (instance().get() == this) latest.reset();
    NewDialogBase::close(onClose);
}

void NewTournamentSplashScreen::installSplash(NewDialogModList mods, const std::string& seasonEventName) {
    readComponentPositionsFromMovieClip(LAYOUT, {}, _frame);
    // The footer is hidden in the picture because SeasonFooter installs it separately, and the
    // bulbs below because addHeaderLights() puts animated ones in their places.
    mods.setFrame("inst_header", LocalizedStrings::Language()).hideElement("inst_footer");
    for (const char* bulb : HEADER_BULBS) mods.hideElement(bulb);
    prepareAndInstallComponent(LAYOUT, {}, _frame, mods);

    _seasonsDestination = SeasonFooter::install(*this, "med");
    // Without a season the destination stays empty: no button is added, and later flights end at
    // once.
    if (_seasonsDestination) SeasonFooter::addButton(*this, seasonEventName);
    addHeaderLights();
}

void NewTournamentSplashScreen::addHeaderLights() {
    const auto lights = createLightGroup("header_lights", NewLightGroup::BULB_ANIMATION_SYNC);
    for (const char* place : HEADER_BULBS) {
        const auto bulb = addChild(lights->addBulbMovie());
        resolveNestedComponentLayout(bulb, place, "inst_header");
        bulb->setInteractive(false);
        // The loop copies the array's pointers, so this comparison tells the first place from the
        // second, whose bulb is mirrored.
        if (place != HEADER_BULBS[0]) bulb->setScaleX(-bulb->scaleX());
    }
    lights->startBulbAnimations();
}

void NewTournamentSplashScreen::flySeasonPointsToLeaderboard(Point startPoint, int numSeasonPoints, int iconID,
                                                             const Callback<>& onStartedFunc,
                                                             const Callback<>& onCompleteFunc) {
    const auto running = _seasonFlight.lock();
    if (!_seasonsDestination || (running && running->flying())) {
        Log::info("Season points cannot fly now");
        // Both callbacks still run, in their usual order, so that a caller waiting for the landing
        // can go on.
        onStartedFunc();
        return onCompleteFunc();
    }
    // Input stays off from the start of the flight until the first landing, where
    // onSeasonPointHits() turns it on again. Later landings merely repeat that.
    setInteractive(false);
    _seasonFlight = MedalFlight::flySeasonPoints(startPoint, localToGlobal(_seasonsDestination->point),
                                                 _seasonsDestination->scale, numSeasonPoints, iconID,
                                                 {.onEach = {this, &NewTournamentSplashScreen::onSeasonPointHits},
                                                  .onFirst = onStartedFunc,
                                                  .onLast = onCompleteFunc});
}

void NewTournamentSplashScreen::onSeasonPointHits() {
    setInteractive(true);
}
