// The rules of the daily challenge.
#include "pelmo/screens/daily/NewDailyRulesPopup.h"

#include "pelmo/core/LocalizedStrings.h"

namespace {

constexpr char LAYOUT[] = "link_dailyRules";

} // namespace

NewDailyRulesPopup::NewDailyRulesPopup()
    : NewDialogBase(LAYOUT) {
    setName("dailyRules");
    setDialogTitle(L["DAILY_CHALLENGE"]);
}

void NewDailyRulesPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    prepareAndInstallComponent(LAYOUT);
    prepareAndInstallBulletTextBoxWithTag("inst_rulesContainer", "link_eventRulesCallout",
                                          {L["DAILY_RULES_1"], L["DAILY_RULES_2"], L["DAILY_RULES_3"]});
}
