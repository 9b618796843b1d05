// The medals pop-up's texts, and the flights that its button starts.
#include "pelmo/screens/tournament/NewTournamentMedalsPopup.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/widgets/MultipartTextField.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <algorithm>
#include <string_view>

namespace {

// Adds new and bonus medals into one figure, spells them out in a line of separate words, and
// shows season points when there are any. The texts come from the constructor's values and are
// laid out when the dialog's elements are created. A press of the submit button locks the dialog
// and starts the flights on the dashboard. One of those flights gets the callback that closes the
// pop-up, so the press itself does not close it.
constexpr char LAYOUT[] = "link_eventSubmitScore";
constexpr int FRAME = 2;
constexpr int NUM_TITLES = 4;
constexpr double MEDALS_AFTER_SEASON_SECONDS = 0.5;

std::string medalWord(int count) {
    return L[count == 1 ? "PROGRESSIVE_MEDAL" : "PROGRESSIVE_MEDALS"];
}

// Languages that write the word for a bonus after the noun that it qualifies: "1 MEDALLA EXTRA".
constexpr std::string_view BONUS_AFTER_NOUN[] = {"es", "fr", "it"};

bool bonusFollowsNoun() {
    return std::ranges::find(BONUS_AFTER_NOUN, LocalizedStrings::Language()) != std::end(BONUS_AFTER_NOUN);
}

} // namespace

// Season points that are left out become a default SeasonPoints, whose iconIndex of 0 makes
// describeSeasonPoints hide the season's elements.
NewTournamentMedalsPopup::NewTournamentMedalsPopup(int newMedals, int bonusMedals, int holeNumber,
                                                   std::optional<SeasonPoints> seasonPoints)
    : NewDialogBase(LAYOUT)
    , _newMedals(newMedals)
    , _bonusMedals(bonusMedals)
    , _seasonPoints(seasonPoints.value_or(SeasonPoints{})) {
    setName("tournamentMedals");
    // Hole 1 has the fixed title with suffix 0; any other number draws one at random.
    setDialogTitle(holeNumber == 1 ? L["TOURNAMENT_SUBMIT_TITLE_0"] : randomTitle());
}

std::string NewTournamentMedalsPopup::randomTitle() {
    return L["TOURNAMENT_SUBMIT_TITLE_" + std::to_string(Util::randRangeInt(0, NUM_TITLES))];
}

void NewTournamentMedalsPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT, {}, FRAME);

    const int total = _newMedals + _bonusMedals;
    NewDialogModList mods;
    // With 3 new medals and 1 bonus medal the number reads "+4". The clip's own button is hidden
    // because a stretchable one is installed under the same name below.
    mods.setText("inst_numberText", "+" + Util::numberFormat(total)).hideElement("inst_submitButton");
    mods.setText("inst_text", L[total == 1 ? "PROGRESSIVE_SUBMIT_TEXT_SINGULAR" : "PROGRESSIVE_SUBMIT_TEXT"],
                 "inst_textBounds");
    // Has to come before the install, which takes the finished list of changes.
    describeSeasonPoints(mods);
    prepareAndInstallComponent(LAYOUT, {}, FRAME, mods);
    addMedalLine();
    prepareAndInstallStretchableButton("inst_submitButton", {this, &NewTournamentMedalsPopup::onClickSubmit},
                                       L["SUBMIT"], {.jiggly = true});
    _exitButton->setVisible(false);
}

void NewTournamentMedalsPopup::describeSeasonPoints(NewDialogModList& mods) const {
    // Without a season icon the cheer stays on show; with one it gives way to the points.
    if (_seasonPoints.iconIndex <= 0) {
        mods.hideElement("inst_mega_points").hideElement("inst_mega_icon");
        return;
    }
    mods.hideElement("inst_cheer").setFrame("inst_mega_icon", _seasonPoints.iconIndex);
    if (_seasonPoints.sanctioned) {
        mods.setText("inst_mega_points",
                     L(_seasonPoints.earned == 1 ? "PLUS_SEASONS_POINTS_SINGULAR" : "PLUS_SEASONS_POINTS",
                       {{"points", _seasonPoints.earned}}));
        // Only sanctioned points lose this mark; otherwise it stays on the icon beside the
        // ineligible text.
        mods.hideElement("inst_mega_icon.inst_nope");
    } else {
        mods.setText("inst_mega_points", L["MEGA_PRIZE_INELIGIBLE"]);
    }
}

// Gives three words, or seven with a bonus: 3 and 1 give earned, "3", medals, plus, "1", bonus,
// medal. Each count chooses its own singular or plural.
NewTournamentMedalsPopup::Lines NewTournamentMedalsPopup::medalLine(int newMedals, int bonusMedals) {
    Lines words{L["PROGRESSIVE_EARNED"], Util::numberFormat(newMedals), medalWord(newMedals)};
    if (bonusMedals > 0) {
        std::string bonus = L["PROGRESSIVE_BONUS_MEDALS"];
        std::string medals = medalWord(bonusMedals);
        // The swap trades only the two words, so the count stays in front of both.
        if (bonusFollowsNoun()) std::swap(bonus, medals);
        words.insert(words.end(), {L["PROGRESSIVE_PLUS"], Util::numberFormat(bonusMedals), bonus, medals});
    }
    return words;
}

void NewTournamentMedalsPopup::addMedalLine() {
    const Lines words = medalLine(_newMedals, _bonusMedals);
    MultipartTextField::Strings fields;
    for (size_t i = 0; i < words.size(); ++i) fields["inst_progressive_text_" + std::to_string(i + 1)] = words[i];
    // The number of words picks the clip, link_medalLine3 or link_medalLine7, so a change to the
    // length of medalLine's result needs a clip to match.
    prepareAndInstallMultipartTextField("link_medalLine" + std::to_string(words.size()), fields, "inst_medalLine");
}

// The season may have changed since the points were earned, so its id is compared with the current
// one; without a current season nothing counts.
bool NewTournamentMedalsPopup::seasonPointsCount() const {
    const auto season = Seasons::getCurrentSeason();
    return _seasonPoints.sanctioned && _seasonPoints.earned > 0 && season && season->GetID() == _seasonPoints.seasonId;
}

void NewTournamentMedalsPopup::onClickSubmit() {
    if (isClosing() || !interactive()) return;
    // Keeps a second press from starting the flights twice.
    setInteractive(false);
    RefreshingData::clear();
    surgeRayAnimation();

    const Point medalStart = localToGlobal(getElementPosition("inst_medals_total"));
    const int total = _newMedals + _bonusMedals;
    const Callback<> leave{this, &NewDialogBase::onClickClose};
    // With no season points to fly, the medals carry the closing callback themselves.
    if (!seasonPointsCount()) return NewTournamentDashboard::flyMedalsToLeaderboard(medalStart, total, leave);

    NewTournamentDashboard::flySeasonPointsToLeaderboard(localToGlobal(getElementPosition("inst_mega_icon")),
                                                         _seasonPoints.earned, _seasonPoints.iconIndex, leave);
    // Here the season flight does the closing, so the medals get no callback. The lambda holds
    // plain values and not the pop-up, which may be gone by then.
    TimeMan::callAfter([medalStart, total] { NewTournamentDashboard::flyMedalsToLeaderboard(medalStart, total); },
                       MEDALS_AFTER_SEASON_SECONDS);
}

// Clears the notice here too, since the dialog can close without a press of the submit button.
void NewTournamentMedalsPopup::close(const Callback<>& onClose) {
    RefreshingData::clear();
    NewDialogBase::close(onClose);
}
