// The building of the dashboard, with its ladder or with the notice that the tournament is over.
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/SeasonFooter.h"
#include "pelmo/screens/tournament/dashboard/HoleLadder.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "zeph/TimeSync.h"

namespace {

// Builds the dashboard in two passes: the first reads the positions of its parts and settles
// whether stored scores still count, the second installs the parts. A live event gets the ladder,
// its dressing and a play button, any other state gets the notice that the tournament is over. If
// the tournament ends while the dashboard is open, updateProgressTournamentOver swaps the first
// form for the second. The parts it must take away are kept in `_ladderDressing`,
// `_scrollContainer` and `_tournamentPanel`.
constexpr char LAYOUT[] = "link_eventDashboard";
// Its parts are in the dashboard's own space.
constexpr char BOOTH[] = "link_tournamentType1";
// The booth clip has one frame for each form of the panel, so the frame number picks what is
// shown.
constexpr int LADDER_FRAME = 2;
constexpr int ENDED_FRAME = 3;
constexpr char LIGHTS[] = "progressive_header_lights";
constexpr int NUM_POINTER_BULBS = 3;
constexpr char TIME_PLAYED[] = "TournamentTimePlayed";
constexpr double ROOM_FOR_COST = 20;

} // namespace

// Reads the positions before anything is installed, because the parts are placed by name later.
void NewTournamentDashboard::prepareDialogElements() {
    NewDialogBase::prepareDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    readComponentPositionsFromMovieClip(BOOTH, {}, LADDER_FRAME);

    // Results from before this event would pass for its own.
    const Date* played = LocalStorage::Data()[TIME_PLAYED].date();
    // A result in hand means a hole has just been played, so the server's time is stored and the
    // scores stay. Otherwise the scores are cleared if there is no stored time, or if it lies
    // before the event's first tournament. If the event began on Monday, a last game on Sunday
    // clears them and one on Tuesday keeps them.
    if (_gameOver) {
        LocalStorage::Data().set(TIME_PLAYED, TolvanePelmo::ServerTime().getCurrentDate());
    } else if (!played || *played < _tournamentEvent->getFirstTournament()->timeStart()) {
        _tournamentEvent->clearScores();
    }
}

void NewTournamentDashboard::createDialogElements() {
    NewDialogBase::createDialogElements();
    // Both are needed: an active event with no current tournament gets the ended panel. The answer
    // is taken once, so that the panel and the play button agree.
    const bool live = _tournamentEvent->isActive() && _tournamentEvent->getCurrentTournament();

    prepareAndInstallComponent(
        "link_woodSubHeader", "inst_subHeader", 1,
        NewDialogModList().setText("inst_buzzText", LocalizedStrings::toUpperCase(_tournamentEvent->tagLine())));
    _timeText = createAndInstallLiveTextField(LAYOUT, "inst_timeText");
    _timeText->setText("");
    // Has to come before createPlayButton, which reads the `_course` that createLadderPanel sets.
    live ? createLadderPanel() : createEndedPanel();
    createStandingsPanels();
    // The place to which season points fly. It may be empty, and then flySeasonPointsToLeaderboard
    // skips the flight.
    _seasonsDestination = SeasonFooter::install(*this, "lg");
    SeasonFooter::addButton(*this, "tournee_menu_mega_score");
    if (live) createPlayButton();
    startSpinner();
}

// The booth's own copies of these parts are hidden, and separate components go in at the same
// named places. That way the poster, the stencil and the lights can be removed one by one when the
// tournament ends.
void NewTournamentDashboard::createLadderPanel() {
    NewDialogModList places;
    for (const char* part :
         {"inst_rulesPoster", "inst_lights", "inst_scrollStencil", "inst_playButton", "inst_awning"}) {
        places.hideElement(part);
    }
    _tournamentPanel = prepareAndInstallComponent(BOOTH, "inst_tourneyType", LADDER_FRAME, places);

    // That makes the course anew, with the event's holes.
    _tournamentEvent->initializeEvent();
    // Taken after initializeEvent, since a course fetched earlier would not be the one that now
    // holds the event's holes.
    _course = _tournamentEvent->course();
    _scrollContainer = addChild(make<HoleLadder>(*this, getElementSize("inst_scissorRect"), *_course,
                                                 _progressiveHoleCursor, _gameOver && _gameOver->prize));
    _scrollContainer->setPosition(getElementPosition("inst_scissorRect"));

    const auto poster =
        NewDialogModList().setText("inst_rulesPoster_txt", L["PROGRESSIVE_POSTER"], "inst_rulesPoster_bounds");
    // Collects what has to go along with the ladder. The awning is not in the list and stays.
    _ladderDressing = {prepareAndInstallComponent("link_ladderPoster", "inst_rulesPoster", 1, poster),
                       prepareAndInstallComponent("link_scrollStencil_lg_short", "inst_scrollStencil")};
    prepareAndInstallComponent("link_awning", "inst_awning");
    createHeaderLights();
}

void NewTournamentDashboard::createHeaderLights() {
    const auto sign = prepareAndInstallComponent("link_pole_position_lights", "inst_lights");
    const auto lights = createLightGroup(LIGHTS, NewLightGroup::BULB_ANIMATION_SYNC);
    // The bulbs' places in the clip are numbered from 1, hence the loop from 1 to 3.
    for (int bulb = 1; bulb <= NUM_POINTER_BULBS; ++bulb) {
        addChildToComponent(lights->addBulbMovie(), "inst_lights.inst_pointer_bulb_" + std::to_string(bulb), sign);
    }
    lights->startBulbAnimations();
    _ladderDressing.push_back(sign);
}

// Starts out hidden. presentResult shows the button if there are no medals to present, and
// otherwise it appears once the ladder has moved on.
void NewTournamentDashboard::createPlayButton() {
    const int cost = TournamentEvent::getTicketCost(_course->getHole(PlayerItems::getFreeHoleID()));
    _playButton = prepareAndInstallStretchableButton("inst_playButton", {this, &NewTournamentDashboard::onClickPlay},
                                                     L["PLAY"], {.jiggly = true, .tickets = cost});
    // A button with a ticket cost moves 20 to the left, and a free one stays where the layout puts
    // it.
    if (cost > 0) _playButton->setX(_playButton->x() - ROOM_FOR_COST);
    _playButton->setVisible(false);
}

void NewTournamentDashboard::createEndedPanel(int zindex) {
    const auto notice = NewDialogModList().setText("inst_eventOver.inst_text", L["TOURNAMENT_OVER_TEXT"],
                                                   "inst_eventOver.inst_textBounds");
    _tournamentPanel = prepareAndInstallComponent(BOOTH, "inst_tourneyType", ENDED_FRAME, notice, zindex);
}

// The ladder serves as the mark of the live form: without it the dashboard already shows the
// notice, and a second call does nothing. Where it exists, the lights and the dressing exist too,
// as createLadderPanel makes them together.
void NewTournamentDashboard::updateProgressTournamentOver() {
    if (!_scrollContainer) return;
    _scrollContainer->cleanup();
    // The field is emptied before the ladder leaves the screen. Callbacks still to come, such as
    // openGift, test it to learn that the ladder is gone.
    std::exchange(_scrollContainer, {})->removeFromParent();
    getLightGroup(LIGHTS)->cleanup();
    for (const auto& part : std::exchange(_ladderDressing, {})) removeComponent(part);
    _playButton->setVisible(false);
    // removeComponent returns the old panel's depth, and the notice takes that depth so that it
    // does not cover the parts in front.
    createEndedPanel(removeComponent(_tournamentPanel));
    // A gift that was bursting will not call back.
    if (_holeReward) showHoleReward(true, {this, &NewTournamentDashboard::unlockDialog});
}
