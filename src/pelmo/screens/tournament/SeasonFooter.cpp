// The season footer's texts and its button.
#include "pelmo/screens/tournament/SeasonFooter.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/screens/seasons/SeasonDashboard.h"
#include "pelmo/screens/tournament/TournamentEntry.h"
#include "pelmo/ui/dialogs/DialogComponents.h"
#include "zeph/Util.h"

// Installs the season strip in a dialog and returns where flying points should land, or nothing
// without a season. A player with data sees tier and score, others a general text, and the label
// follows: "med" becomes "med_data" or "med_generic". The icon's place is recorded relative to the
// footer, so the footer's position is added to it. The button is hidden in the picture, and
// addButton() supplies a working one.
std::optional<MedalFlight::Landing> SeasonFooter::install(DialogComponents& dialog, const std::string& size) {
    const auto season = Seasons::getCurrentSeason();
    if (!season) return {};

    NewDialogModList mods;
    mods.setFrame("inst_iconMega", season->GetMedalFrame());
    mods.hideElement("inst_iconMega.inst_nope").hideElement("inst_btn");
    if (season->HasPlayerData()) {
        mods.setText("inst_tierMega", L("MEGA_YOUR_PRIZE_TIER", {{"tier", std::to_string(season->GetPlayerTier())}}));
        mods.setText("inst_rankMega", Util::numberFormat(season->GetPlayerScore()));
    } else {
        mods.setText("inst_txt", L["MEGA_SCORE"]);
    }
    const std::string label = size + (season->HasPlayerData() ? "_data" : "_generic");
    const auto footer = dialog.prepareAndInstallComponent("link_megaEvent_footer", "inst_footer", label, mods);

    constexpr char ICON[] = "inst_footer.inst_iconMega";
    return MedalFlight::Landing{footer->position() + dialog.getElementPosition(ICON), dialog.getElementScale(ICON).x};
}

void SeasonFooter::addButton(DialogComponents& dialog, const std::string& eventName) {
    // The name is copied because the tap comes after this function has returned. The dialog is
    // captured by reference, so it must outlive the button.
    const auto openSeason = [&dialog, eventName] {
        const auto season = Seasons::getCurrentSeason();
        // The season is looked up at the tap, as it may have ended since. A closing dialog or an
        // open dashboard also stops the tap, before it is reported.
        if (!season || dialog.isClosing() || DialogBase::isActive<SeasonDashboard>()) return;
        TournamentEntry::reportOpening(eventName);
        make<SeasonDashboard>(season)->show();
    };
    const auto button = dialog.prepareAndInstallStretchableButton("inst_footer.inst_btn", {&dialog, openSeason},
                                                                  L["MEGA_CHECK"], {.color = "gold"});
    button->setName("seasonButton");
    // The button's place is relative to the footer: 200 within a footer at 10 becomes 210.
    button->setPosition(button->position() + dialog.getElementPosition("inst_footer"));
}
