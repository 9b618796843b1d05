// What the player is told of an objective.
#include "pelmo/model/courses/ChallengeText.h"

#include "base/Text.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "zeph/Util.h"

namespace ChallengeTypes {

namespace {

// Builds the localized sentence for an objective from its type name and its numbers. The sweeper
// fills two placeholders, each with its own default, while other types use a key made from their
// upper-cased name and show their first number, or 0 without one.
constexpr int DEFAULT_SWEEPER_RUNS = 5;
constexpr int DEFAULT_SWEEPER_RUN_SIZE = 10;

} // namespace

std::string getDescription(std::string_view type, const std::vector<int>& parameters) {
    const auto parameter = [&](size_t index, int fallback) {
        // A short list is filled up by position: for the sweeper, {3} gives a streak of 3 and a
        // streaksize of 10.
        return index < parameters.size() ? parameters[index] : fallback;
    };
    if (type == SWEEPER) {
        return L("CHALLENGE_SWEEPER", {{"streak", parameter(0, DEFAULT_SWEEPER_RUNS)},
                                       {"streaksize", parameter(1, DEFAULT_SWEEPER_RUN_SIZE)}});
    }
    return L("CHALLENGE_" + Text::asciiUpper(type), {{"num", Util::numberFormat(parameter(0, 0))}});
}

} // namespace ChallengeTypes
