// The ways in which an event ranks its players into prize brackets, and the texts that describe the brackets.
#include "pelmo/model/tournaments/TournamentPrizeMode.h"

#include "base/Text.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "zeph/Util.h"

#include <algorithm>
#include <numeric>

namespace {

using enum TournamentPrizeMode;

// In the order of the constants.
constexpr std::array<std::string_view, 5> NAMES = {"Place", "Percent", "Count", "Tally", "Points"};
constexpr size_t NUM_TITLES = 5;
// The texts give scores in thousands.
constexpr int THOUSAND = 1000;
constexpr char DESCRIPTION[] = "TOURNAMENT_BRACKET_DESCRIPTION_";

struct Range {
    // Follows DESCRIPTION in the key of the mode's own text.
    std::string keyEnd;
    int64_t from = 0;
    int64_t to = 0;
};

Range rangeOf(TournamentPrizeMode mode, const std::vector<int>& thresholds, int bracket) {
    const bool isBest = bracket == 0;
    const int64_t own = thresholds[bracket];
    const int64_t above = isBest ? 0 : thresholds[bracket - 1];
    // For Percent and Count the thresholds are sizes, so the bounds add up. Count with 10, 20 and
    // 30 gives the places 1 to 10, 11 to 30 and 31 to 60.
    const int64_t allAbove = std::accumulate(thresholds.begin(), thresholds.begin() + bracket, int64_t{0});
    switch (mode) {
    case Place: return {"PLACE_" + std::to_string(bracket + 1)};
    // With 5, 10 and 20 the best bracket gets 5 alone, and the others 5 to 15 and 15 to 35.
    case Percent: return isBest ? Range{"PERCENT_1", own} : Range{"PERCENT_2", allAbove, allAbove + own};
    case Count: return {"COUNT", allAbove + 1, allAbove + own};
    // Here the thresholds are lower bounds: with 30 and 20 the second bracket runs from 20 to 29.
    // The best bracket has nothing above it, hence its separate text.
    case Tally: return {isBest ? "TALLY_1" : "TALLY_2", own, above - 1};
    // The division drops the remainder, so 12500 becomes 12.
    case Points: return {isBest ? "POINTS_1" : "POINTS_2", own / THOUSAND, above / THOUSAND};
    }
    return {};
}

std::string describe(TournamentPrizeMode mode, const std::vector<int>& thresholds, int bracket) {
    // A downloaded table may bring one text for each bracket, whatever the mode.
    const bool numbered = L.has(DESCRIPTION + std::string("1"));
    const Range range = rangeOf(mode, thresholds, bracket);
    const std::string key = DESCRIPTION + (numbered ? std::to_string(bracket + 1) : range.keyEnd);
    // These numbered texts take the bracket's own threshold rather than a running range: the third
    // of 5, 10 and 20 gets 20, not 15 to 35.
    if (numbered && (mode == Place || mode == Percent)) {
        return L(key, {{"percent", Util::numberFormat(thresholds[bracket])}});
    }
    return L(key, {{"from", Util::numberFormat(range.from)}, {"to", Util::numberFormat(range.to)}});
}

} // namespace

std::optional<TournamentPrizeMode> GetTournamentPrizeModeFromString(std::string_view name) {
    const auto found = std::ranges::find(NAMES, name);
    if (found == NAMES.end()) return std::nullopt;
    // The position in NAMES becomes the constant, so a new mode needs its name at the matching
    // place.
    return static_cast<TournamentPrizeMode>(found - NAMES.begin());
}

std::string toString(TournamentPrizeMode mode) {
    return std::string(NAMES.at(static_cast<size_t>(mode)));
}

std::vector<std::string> getBracketTitles(const TournamentEvent& event) {
    std::vector<int> thresholds = event.getTournamentThresholds();
    // Works on a copy, cut or filled up with zeros so that each of the five placeholders has a
    // number.
    thresholds.resize(NUM_TITLES);
    std::vector<std::string> titles;
    for (size_t bracket = 1; bracket <= NUM_TITLES; ++bracket) {
        std::string title = L["TOURNAMENT_BRACKET_TITLE_" + std::to_string(bracket)];
        // A title may mention the threshold of another bracket, so all five are tried on each
        // title.
        for (size_t i = 0; i < NUM_TITLES; ++i) {
            title = Text::replaceFirst(title, "%threshold" + std::to_string(i + 1) + "%",
                                       Util::numberFormat(thresholds[i]));
        }
        titles.push_back(title);
    }
    return titles;
}

std::vector<std::string> getBracketDescriptions(const TournamentEvent& event) {
    const auto mode = event.getPrizeMode();
    const std::vector<int>& thresholds = event.getTournamentThresholds();
    std::vector<std::string> descriptions;
    // Without a mode the loop does not run, so describe is never reached with an empty one.
    for (int bracket = 0; mode && bracket < std::ssize(thresholds); ++bracket) {
        descriptions.push_back(describe(*mode, thresholds, bracket));
    }
    return descriptions;
}
