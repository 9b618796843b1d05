// Explains the ladder, and how the event's prize brackets are decided.
#include "pelmo/screens/tournament/NewTournamentRulesPopup.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/ui/widgets/NewTextBox.h"

namespace {

// Builds a dialog of rule texts and one prize panel for an event that the constructor picks.
// show() turns back when there is no event, and createDialogElements() then uses the event without
// checking it again, so the dialog must be opened through show(). The event's prize mode chooses
// both the set of rules and the panel's caption.
constexpr char LAYOUT[] = "link_eventRulesLong";
constexpr int NUM_RULES = 5;

const char* captionKey(TournamentPrizeMode mode) {
    switch (mode) {
    case TournamentPrizeMode::Percent: return "TOURNAMENT_RULES_PERCENTAGE";
    case TournamentPrizeMode::Tally: return "TOURNAMENT_RULES_MEDALS";
    case TournamentPrizeMode::Points: return "TOURNAMENT_RULES_POINTS";
    // A mode without a case of its own is captioned as rank.
    default: return "TOURNAMENT_RULES_RANK";
    }
}

} // namespace

NewTournamentRulesPopup::NewTournamentRulesPopup()
    : NewDialogBase(LAYOUT)
    , _event(TournamentEvent::getCurrentEvent()) {
    if (!_event) _event = TournamentEvent::getLastEvent();
    setName("eventRules");
    setDialogTitle(L["TOURNAMENT_RULES_TITLE"]);
    // Its title reaches up under the top bar, whose counters would cover it.
    _hudState = HUDState::createHiddenState(this);
}

NewTournamentRulesPopup::~NewTournamentRulesPopup() = default;

void NewTournamentRulesPopup::show(const Callback<>& onShow) {
    if (_event) return NewDialogBase::show(onShow);
    setNoClosingAnimation(true);
    close();
}

void NewTournamentRulesPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    // The panel is hidden in the picture because the last call below installs it anew at the same
    // place, with its caption.
    prepareAndInstallComponent(LAYOUT, {}, 1, NewDialogModList().hideElement("inst_prizePanel"));

    const auto mode = _event->getPrizeMode();
    // With Points the keys run from TOURNAMENT_RULES_PROGRESSIVE_POINTS_1 to _5. An empty mode
    // compares unequal, so it takes the general rules, and further down it sets no caption.
    const std::string ruleKey =
        mode == TournamentPrizeMode::Points ? "TOURNAMENT_RULES_PROGRESSIVE_POINTS_" : "TOURNAMENT_RULES_PROGRESSIVE_";
    Lines rules;
    for (int i = 1; i <= NUM_RULES; ++i) rules.push_back(L[ruleKey + std::to_string(i)]);
    prepareAndInstallBulletTextBoxWithTag("inst_rulesContainer", "link_eventRulesCallout", rules);

    NewDialogModList mods;
    if (mode) mods.setText("inst_caption", L[captionKey(*mode)]);
    prepareAndInstallComponent("link_eventRulesPrize", "inst_prizePanel", 1, mods);
}
