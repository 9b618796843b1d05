// The rules of the daily challenge.
#include "pelmo/screens/daily/NewDailyRulesPopup.h"

#include "pelmo/core/LocalizedStrings.h"

namespace {

// The short rules, shared with the tournaments.
constexpr char LAYOUT[] = "link_eventRules";
constexpr char PRIZE_PANEL[] = "link_eventRulesPrize";
// The panel's card that fits the small page.
constexpr int SHORT_PANEL = 2;

} // namespace

NewDailyRulesPopup::NewDailyRulesPopup()
    : NewDialogBase(LAYOUT) {
    setName("dailyRules");
    setDialogTitle(L["DAILY_CHALLENGE"]);
}

void NewDailyRulesPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    readComponentPositionsFromMovieClip(PRIZE_PANEL, {}, SHORT_PANEL);
    // The layout's own picture is only the places of these two.
    prepareAndInstallBulletTextBoxWithTag("inst_rulesContainer", "link_eventRulesCallout",
                                          {L["DAILY_RULES_1"], L["DAILY_RULES_2"], L["DAILY_RULES_3"]});
    prepareAndInstallComponent(PRIZE_PANEL, "inst_prizePanel", SHORT_PANEL,
                               NewDialogModList().setText("inst_caption", L["DAILY_RULES_4"]));
}
