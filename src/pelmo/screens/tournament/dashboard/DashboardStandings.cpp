// The dashboard's two panels that follow the standings: the player's place, and the prize that it would win.
#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentLeaderboard.h"
#include "pelmo/screens/tournament/NewTournamentPrizeArray.h"
#include "pelmo/screens/tournament/NewTournamentPrizes.h"
#include "pelmo/screens/tournament/TournamentEntry.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Builds the two panels empty, then rebuilds both when the standings arrive. createStandingsPanels
// must run first, since the later steps replace the components and show the buttons that it makes.
// Between request and answer a spinner turns over each panel; onLeadersLoaded stops them, writes
// the rows, picks the prize bracket and shows the buttons. Text and visibility changes are
// gathered in a NewDialogModList and applied when a component is made with it, so new rows mean a
// new component. A press on a panel does the same as its button.
constexpr char LEADERS[] = "link_eventDashboardLeaders";
constexpr char LEADERS_PLACE[] = "inst_leaderBackground";
constexpr char PRIZE[] = "link_eventDashboardPrize";
constexpr char PRIZE_PLACE[] = "inst_dashboardPrize";
constexpr char ARROW[] = "inst_playerRankArrow";
constexpr char NOTHING[] = "---";
constexpr int NUM_ROWS = 4;
constexpr int HIGHLIGHTED = 2;
constexpr double SPINNER_TURN_SECONDS = 0.7;

std::string rowPath(int row) {
    return "inst_leaderRow_" + std::to_string(row);
}

// Fills in rows, from 1, with either scores or medals.
struct RowWriter {
    // In a points tournament the score shows, and the stars and medal are hidden. Otherwise the
    // stars show beside the medal, which stays as the layout has it.
    void write(int row, const std::string& rank, const std::string& name, const std::string& value) const {
        const std::string path = rowPath(row) + ".";
        mods.setText(path + "inst_rankText", rank).setCutText(path + "inst_nameText", name);
        if (points) {
            mods.setText(path + "inst_scoreText", value)
                .hideElement(path + "inst_starsText")
                .hideElement(path + "inst_medal");
        } else {
            mods.setText(path + "inst_starsText", value).hideElement(path + "inst_scoreText");
        }
    }

    void write(int row, const NewLeaderboardCache::Rows& list) const {
        // Rows count from 1 and the list from 0. With two players in the list, rows 3 and 4 get
        // "---" in all three texts, so no layout text is left standing.
        if (row > std::ssize(list)) return write(row, NOTHING, NOTHING, NOTHING);
        const NewLeaderboardPlayer& player = *list[row - 1];
        write(row, Util::numberFormat(player.rank()), NewLeaderboardCache::formatPlayerName(player.name()),
              Util::numberFormat(points ? player.score() : player.stars()));
    }

    // A reference to the caller's list, which must outlive the writer; the changes land there and
    // not in a copy.
    NewDialogModList& mods;
    bool points;
};

} // namespace

void NewTournamentDashboard::createStandingsPanels() {
    // Until the standings arrive the panel is a bare background, without rows or arrow, for the
    // spinner to turn on.
    NewDialogModList noRows;
    for (int row = 1; row <= NUM_ROWS; ++row) noRows.hideElement(rowPath(row));
    _leaders = prepareAndInstallComponent(LEADERS, LEADERS_PLACE, 1, noRows.hideElement(ARROW));
    NewDialogModList noPrize;
    noPrize.hideElement("inst_subCaption").hideElement("inst_prizeArray").hideElement("inst_prizeIcon");
    _prizePanel = prepareAndInstallComponent(PRIZE, PRIZE_PLACE, 1, noPrize);

    _leadersButton = prepareAndInstallStretchableButton(
        "inst_leadersButton", {this, &NewTournamentDashboard::onClickLeaders}, L["LEADERS"], {.color = "blue"});
    _prizesButton = prepareAndInstallStretchableButton(
        "inst_prizesButton", {this, &NewTournamentDashboard::onClickPrizes}, L["PRIZES"], {.color = "blue"});
    // They stay hidden until onLeadersLoaded has filled the panels.
    _leadersButton->setVisible(false);
    _prizesButton->setVisible(false);
}

void NewTournamentDashboard::startSpinner() {
    const auto texture = prepareComponent("link_spinnerFade");
    for (const char* panel : {LEADERS_PLACE, PRIZE_PLACE}) {
        // The bounds are looked up by the panel's instance name, so each spinner sits in the
        // middle of its own panel.
        const Point middle = getElementBounds(panel).center();
        const auto spinner = addImage(texture, middle.x, middle.y);
        // It may stand as long as the server is slow: ambient motion.
        spinner->setAmbient(true);
        const auto turn = GenericEaser::ease(spinner, SPINNER_TURN_SECONDS, GenericEaser::LINEAR, {}, true)
                              ->addProp("rotation", 0, 360);
        // A linear turn from 0 to 360 ends where it began, so the repeat shows no jump. It has no
        // end of its own and runs until stopSpinners.
        turn->Repeat = true;
        _spinnerAnims.emplace_back(turn);
    }
}

void NewTournamentDashboard::stopSpinners() {
    // The exchange empties the member before anything is stopped, so a second call finds nothing
    // to do. A turn that is already gone fails to lock and is passed over.
    for (const auto& spinner : std::exchange(_spinnerAnims, {})) {
        if (const auto turn = spinner.lock()) turn->stop();
    }
}

void NewTournamentDashboard::requestStandings() {
    NewLeaderboardCache::getLeadersForTournament(_tournament, {this, &NewTournamentDashboard::onLeadersLoaded});
}

void NewTournamentDashboard::onLeadersLoaded(const NewLeaderboardCache::Rows* leaderList) {
    // The answer can come after the dashboard has stopped showing; then nothing is touched.
    if (!showing()) return;
    stopSpinners();
    RefreshingData::clear();
    updateLeaderboard(leaderList);
    updatePrizePanel();
    _leadersButton->setVisible(true);
    _prizesButton->setVisible(true);
}

void NewTournamentDashboard::updateLeaderboard(const NewLeaderboardCache::Rows* leaderList) {
    // Cleared on every update, because only a listed player in markOwnRow sets it again; otherwise
    // the place from an earlier update would remain.
    _medalDestinationPt.reset();
    NewDialogModList mods;
    const RowWriter rows{mods, _tournamentEvent->getPrizeMode() == TournamentPrizeMode::Points};
    const bool standings = leaderList && !leaderList->empty();
    // A rank of 0 counts as not ranked. A ranked player gets the four neighbouring rows with the
    // own row marked among them; in every other case the own row is the last one. A null list is
    // treated like an empty one.
    if (standings && NewLeaderboardCache::getPlayerRank(_tournament->id()) != 0) {
        const auto neighbours = NewLeaderboardCache::getPlayerNeighbors(_tournament->id());
        for (int row = 1; row <= NUM_ROWS; ++row) rows.write(row, neighbours);
        markOwnRow(mods);
    } else {
        // Rows 1 to 3 take the top of the list. Without standings they read 1, 2 and 3 with dashes
        // for name and value, and row 4 is left for the player.
        for (int row = 1; row < NUM_ROWS; ++row) {
            standings ? rows.write(row, *leaderList) : rows.write(row, std::to_string(row), NOTHING, NOTHING);
        }
        rows.write(NUM_ROWS, "--", NewLeaderboardCache::getFormattedCurrentPlayerName(), "0");
        mods.setFrame(rowPath(NUM_ROWS), HIGHLIGHTED).hideElement(ARROW);
    }
    // The replacement is a new component, so the listener has to be added again on each update.
    _leaders = replaceComponent(_leaders, LEADERS, LEADERS_PLACE, 1, mods);
    _leaders->keep(_leaders->addEventListener(MouseEvent::MOUSE_DOWN, {this, &NewTournamentDashboard::onClickLeaders}));
}

void NewTournamentDashboard::markOwnRow(NewDialogModList& mods) {
    // The index counts from 0 and the rows from 1: index 2 marks row 3, while an index of -1 gives
    // row 0, which fails the test for a listed row.
    const int row = NewLeaderboardCache::getPlayerNeighborScoreIndex(_tournament->id()) + 1;
    const bool listed = row >= 1 && row <= NUM_ROWS;
    if (listed) {
        mods.setFrame(rowPath(row), HIGHLIGHTED);
        _medalDestinationPt = medalPlace(row);
    }
    // The arrow carries a percentile, so it is wanted in percent mode alone, and only with a row
    // to point at.
    if (!listed || _tournamentEvent->getPrizeMode() != TournamentPrizeMode::Percent) {
        mods.hideElement(ARROW);
        return;
    }
    // The layout has the arrow on the first row.
    mods.movePosition(ARROW, 0, medalPlace(row).y - medalPlace(1).y);
    mods.setText("inst_playerRankArrow.inst_playerRank",
                 Util::percentFormat(NewLeaderboardCache::getPlayerPercentile(_tournament->id())));
}

// Adds up the positions of the panel, the row in it and the medal in the row. For the arrow only a
// difference counts: with medals at y 40 in row 1 and 120 in row 3, it moves down by 80.
Point NewTournamentDashboard::medalPlace(int row) {
    const std::string path = std::string(LEADERS_PLACE) + "." + rowPath(row);
    return getElementPosition(LEADERS_PLACE) + getElementPosition(path) + getElementPosition(path + ".inst_medal");
}

void NewTournamentDashboard::updatePrizePanel() {
    const int tier = NewLeaderboardCache::getPlayerTier(_tournament->id());
    const bool ranked = NewLeaderboardCache::getPlayerRank(_tournament->id()) != 0;
    // An unranked player, or a tier outside the prize list, falls back to bracket 0. With three
    // prizes, tier 2 is kept and tier 3 becomes 0, so the index fits the prizes.
    const int bracket = ranked && tier >= 0 && tier < std::ssize(_tournamentEvent->getPrizes()) ? tier : 0;
    const auto descriptions = getBracketDescriptions(*_tournamentEvent);
    // Checked apart from the prizes, as the descriptions are a list of their own and may be
    // shorter.
    const std::string description = bracket < std::ssize(descriptions) ? descriptions[bracket] : "";

    const auto texture = NewTournamentPrizeArray::createGlimImage(
        PRIZE, description, _tournamentEvent->getPrizesForPlace(bracket), bracket + 1);
    // The new panel goes in at the depth the old one had, so it keeps its place in the stacking.
    // Name, label and listener belong to the old component and are set afresh below.
    const int depth = removeComponent(_prizePanel);
    _prizePanel = installComponent(autoreleaseTexture(texture), getElementInfo(PRIZE_PLACE), depth);
    _prizePanel->setName(PRIZE_PLACE);
    _prizePanel->setLabel(description);
    _prizePanel->keep(
        _prizePanel->addEventListener(MouseEvent::MOUSE_DOWN, {this, &NewTournamentDashboard::onClickPrizes}));
}

void NewTournamentDashboard::onClickLeaders() {
    openFrom(_leadersButton, "tournee_menu_leaders", make<NewTournamentLeaderboard>(_tournamentEvent));
}

void NewTournamentDashboard::onClickPrizes() {
    openFrom(_prizesButton, "tournee_menu_prizes", make<NewTournamentPrizes>(_tournamentEvent));
}

// The button rests until its pop-up has dropped in, or has been closed on the way.
void NewTournamentDashboard::openFrom(const Ref<StretchableButton>& button, const char* eventName,
                                      const Ref<NewDialogBase>& popup) {
    // A press on a panel comes here too, so the resting button blocks both ways of opening.
    if (isClosing() || !button->interactive()) return;
    TournamentEntry::reportOpening(eventName);
    button->setInteractive(false);
    // Holds its own reference to the button. It is given to the pop-up twice, for closing and for
    // having dropped in; running both does no harm, as it just sets the same flag.
    const Callback<> release = [button] { button->setInteractive(true); };
    popup->setOnCloseFunction(release);
    popup->show(release);
}
