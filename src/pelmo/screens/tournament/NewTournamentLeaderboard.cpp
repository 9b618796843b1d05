// The leaderboard pop-up's rows, its arrows and its time line.
#include "pelmo/screens/tournament/NewTournamentLeaderboard.h"

#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

namespace {

// Pages through the tournaments of one event and shows the standings of the one that _index
// selects. The dialog opens with blank rows, and load fetches the leaders once it is ready.
// onLeadersLoaded then replaces the title, rows and note, and refreshes the arrows and the time
// line. The arrows go through step, which moves _index and loads again. _loading blocks further
// steps until the answer is in, because the answer carries rows but not the tournament they belong
// to.
constexpr char LAYOUT[] = "link_eventLeaders";
constexpr char PANEL[] = "link_woodSubHeaderTall";
constexpr char NOTE[] = "link_eventRulesText";
constexpr char ROWS[] = "link_eventPopupLeaders";
constexpr char ARROW[] = "inst_playerRankArrow";
constexpr char NOTHING[] = "---";

constexpr int NUM_LEADERS = 5;
// Rows count from 1, so the player's own row comes directly after the five leaders.
constexpr int OWN_ROW = 6;
// How far the rank arrow moves down for each place in the list.
constexpr int ROW_PITCH = 42;
constexpr int HIGHLIGHTED = 2;
constexpr int POINTS_LAYOUT = 2;

struct RowTexts {
    std::string rank, name, stars, score;
};

std::string rowPath(int row) {
    return "inst_leaderRow_" + std::to_string(row);
}

// The points layout is another frame of the row, and the stars text is set only when that frame is
// not used. Empty texts blank the row.
void setRow(NewDialogModList& mods, int row, const RowTexts& texts, bool pointsLayout) {
    const std::string layouts = rowPath(row) + ".inst_scoreLayouts";
    mods.setText(layouts + ".inst_rankText", texts.rank).setCutText(layouts + ".inst_nameText", texts.name);
    mods.setText(layouts + ".inst_scoreText", texts.score);
    pointsLayout ? mods.setFrame(layouts, POINTS_LAYOUT) : mods.setText(layouts + ".inst_starsText", texts.stars);
}

RowTexts textsOf(const NewLeaderboardPlayer& player) {
    return {Util::numberFormat(player.rank()), NewLeaderboardCache::formatPlayerName(player.name()),
            Util::numberFormat(player.stars()), Util::numberFormat(player.score())};
}

// A rank of 0 or less shows as dashes. Score and stars count only when both are nonzero: with a
// score of 0 the row shows "0" stars and the NO_SCORE text, or dashes once the tournament is over.
RowTexts ownTexts(const Tournament& tournament) {
    const int rank = NewLeaderboardCache::getPlayerRank(tournament.id());
    const int score = NewLeaderboardCache::getPlayerScore(tournament.id());
    const int stars = NewLeaderboardCache::getPlayerStars(tournament.id());
    RowTexts texts{rank > 0 ? Util::numberFormat(rank) : NOTHING, NewLeaderboardCache::getFormattedCurrentPlayerName(),
                   "0", tournament.isOver() ? NOTHING : L["NO_SCORE"]};
    if (score != 0 && stars != 0) {
        texts.stars = Util::numberFormat(stars);
        texts.score = Util::numberFormat(score);
    }
    return texts;
}

const char* noteKey(const Tournament& tournament) {
    if (tournament.isOver()) return "TOURNAMENT_LEADERBOARD_RANKINGS_FINAL";
    return tournament.isActive() ? "TOURNAMENT_LEADERBOARD_RANKINGS_NOT_FINAL"
                                 : "TOURNAMENT_LEADERBOARD_RANKINGS_NOT_STARTED";
}

} // namespace

NewTournamentLeaderboard::NewTournamentLeaderboard()
    : NewTournamentLeaderboard(nullptr) {}

NewTournamentLeaderboard::NewTournamentLeaderboard(Ref<TournamentEvent> event)
    : NewDialogBase(LAYOUT)
    , _event(std::move(event)) {
    // An event passed in wins over the current one, and that over the last. The lines below use
    // _event unchecked, so one of them has to exist.
    if (!_event) _event = TournamentEvent::getCurrentEvent();
    if (!_event) _event = TournamentEvent::getLastEvent();
    const auto current = _event->getCurrentTournament();
    // Ordinals count from 1 and _index from 0: ordinal 3 gives index 2. With no tournament
    // running, an event of 4 opens on its last, index 3, and an event of none gives -1.
    _index = (current ? _event->getTournamentOrdinal(current->id()) : numTournaments()) - 1;
    setName("tournamentLeaders");
    setDialogTitle(L["EVENT_LEADERS"]);
    // Its title reaches up under the top bar, whose counters would cover it.
    _hudState = HUDState::createHiddenState(this);
}

NewTournamentLeaderboard::~NewTournamentLeaderboard() = default;

int NewTournamentLeaderboard::numTournaments() const {
    return static_cast<int>(_event->tournamentList().size());
}

Ref<Tournament> NewTournamentLeaderboard::tournament() const {
    // Empty for index -1; show and onDialogReady test for that before they start the timer or a
    // load.
    return _index >= 0 ? _event->tournamentList()[_index] : nullptr;
}

void NewTournamentLeaderboard::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);

    _panel = prepareAndInstallComponent(PANEL, "inst_panel", 1, NewDialogModList().setText("inst_tournamentText", ""));
    _note = prepareAndInstallComponent(NOTE, "inst_buzzText", 1, NewDialogModList().setText("inst_text", ""));
    _leaders = prepareAndInstallComponent(ROWS, "inst_leaders", 1, blankRows());
    prepareAndInstallComponent("link_red_squiggle1", "inst_red_squiggle");
    // The wells behind the arrows are needed only when there is another tournament to go to.
    if (numTournaments() > 1) {
        prepareAndInstallComponent("link_arrow_btn_well_l", "inst_button_well_l");
        prepareAndInstallComponent("link_arrow_btn_well_r", "inst_button_well_r");
    }
    _timeText = createAndInstallLiveTextField(LAYOUT, "inst_timeText");
    _timeText->setText("");
    _leftButton = prepareAndInstallButton("link_blueArrowButton", "inst_leftButton", {this, [this] { step(-1); }});
    _rightButton = prepareAndInstallButton("link_blueArrowButtonR", "inst_rightButton", {this, [this] { step(1); }});
    // The arrows stay hidden until the first answer, when onLeadersLoaded shows those that lead
    // somewhere.
    _leftButton->setVisible(false);
    _rightButton->setVisible(false);
}

void NewTournamentLeaderboard::show(const Callback<>& onShow) {
    NewDialogBase::show(onShow);
    // onTimer uses the tournament unchecked, so the timer starts only when there is one, and only
    // if the base class really showed the dialog.
    if (showing() && tournament()) TimeMan::callAfter({this, &NewTournamentLeaderboard::onTimer}, 1, 0);
}

void NewTournamentLeaderboard::onDialogReady() {
    NewDialogBase::onDialogReady();
    if (tournament()) load();
}

void NewTournamentLeaderboard::close(const Callback<>& onClose) {
    TimeMan::cancelCall({this, &NewTournamentLeaderboard::onTimer});
    // A close can come in the middle of a load, whose notice would otherwise stay up.
    RefreshingData::clear();
    NewDialogBase::close(onClose);
}

void NewTournamentLeaderboard::step(int direction) {
    const int index = _index + direction;
    // With 3 tournaments, a step of 1 from index 2 gives 3 and is dropped, so _index always names
    // an entry of the list.
    if (isClosing() || _loading || index < 0 || index >= numTournaments()) return;
    _index = index;
    load();
}

void NewTournamentLeaderboard::load() {
    setLoading(true);
    NewLeaderboardCache::getLeadersForTournament(tournament(), {this, &NewTournamentLeaderboard::onLeadersLoaded});
}

void NewTournamentLeaderboard::setLoading(bool loading) {
    _loading = loading;
    loading ? RefreshingData::show(false) : RefreshingData::clear();
    // The exit button is locked along with the arrows, so createDialogElements must have made the
    // arrows before a load begins.
    for (const auto& button : {_leftButton, _rightButton, _exitButton}) button->setInteractive(!loading);
}

void NewTournamentLeaderboard::onLeadersLoaded(const NewLeaderboardCache::Rows* list) {
    // The answer can arrive after the dialog has gone; close has by then cleared the notice.
    if (!showing()) return;
    setLoading(false);
    _leftButton->setVisible(_index > 0);
    _rightButton->setVisible(_index < numTournaments() - 1);
    _panel = replaceComponent(_panel, PANEL, "inst_panel", 1,
                              NewDialogModList().setText("inst_tournamentText", tournament()->name()));
    // A missing list and an empty one are treated alike: both give the placeholder rows.
    _leaders = replaceComponent(_leaders, ROWS, "inst_leaders", 1,
                                list && !list->empty() ? filledRows(*list) : placeholderRows());
    _note = replaceComponent(_note, NOTE, "inst_buzzText", 1,
                             NewDialogModList().setText("inst_text", L[noteKey(*tournament())]));
    // Sets the time line for the newly shown tournament now, not at the next tick.
    onTimer();
}

NewDialogModList NewTournamentLeaderboard::blankRows() const {
    NewDialogModList mods;
    for (int row = 1; row <= OWN_ROW; ++row)
        setRow(mods, row, {}, _event->getPrizeMode() == TournamentPrizeMode::Points);
    return mods.hideElement(ARROW);
}

NewDialogModList NewTournamentLeaderboard::placeholderRows() const {
    NewDialogModList mods;
    for (int row = 1; row <= NUM_LEADERS; ++row)
        setRow(mods, row, {std::to_string(row), NOTHING, NOTHING, NOTHING}, false);
    setRow(mods, OWN_ROW, {NOTHING, NewLeaderboardCache::getFormattedCurrentPlayerName(), NOTHING, NOTHING}, false);
    return mods.hideElement(ARROW);
}

NewDialogModList NewTournamentLeaderboard::filledRows(const NewLeaderboardCache::Rows& list) const {
    const bool points = _event->getPrizeMode() == TournamentPrizeMode::Points;
    NewDialogModList mods;
    // A list shorter than five leaves dashes in the remaining rows: with 3 leaders, rows 4 and 5
    // have no player.
    for (int row = 1; row <= NUM_LEADERS; ++row) {
        setRow(mods, row,
               row <= std::ssize(list) ? textsOf(*list[row - 1]) : RowTexts{NOTHING, NOTHING, NOTHING, NOTHING},
               points);
    }
    setRow(mods, OWN_ROW, ownTexts(*tournament()), points);
    mods.setFrame(rowPath(OWN_ROW), HIGHLIGHTED);

    const int ownIndex = NewLeaderboardCache::getPlayerLeaderScoreIndex(tournament()->id());
    // The arrow belongs to the percent prize mode and to a player with a place in the list.
    // Otherwise it is hidden, and only the player's own row is highlighted.
    if (_event->getPrizeMode() != TournamentPrizeMode::Percent || ownIndex < 0) return mods.hideElement(ARROW);
    if (ownIndex < NUM_LEADERS) mods.setFrame(rowPath(ownIndex + 1), HIGHLIGHTED);
    const int percentile = NewLeaderboardCache::getPlayerPercentile(tournament()->id());
    mods.setText("inst_playerRankArrow.inst_playerRank", percentile < 0 ? "" : Util::percentFormat(percentile));
    // ownIndex counts from 0: at index 2 the arrow moves down 84 and row 3 is highlighted as well
    // as the own row.
    return mods.movePosition(ARROW, 0, ROW_PITCH * ownIndex);
}

void NewTournamentLeaderboard::onTimer() {
    const auto shown = tournament();
    if (!shown->hasStarted()) {
        _timeText->setText(L["TOURN_STARTS_IN"] + " " +
                           Util::getLocalizedTimeRemainingString(shown->getSecondsUntil()));
    } else if (const int seconds = shown->getSecondsRemaining(); seconds > 0) {
        _timeText->setText(L["ENDS_IN"] + " " + Util::getLocalizedTimeRemainingString(seconds));
    } else {
        _timeText->setText(L["ENDED"]);
        TimeMan::cancelCall({this, &NewTournamentLeaderboard::onTimer});
    }
}
