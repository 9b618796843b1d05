// The kinds of objective that a hole can set, by the names that hole settings use.
#include "pelmo/model/courses/ChallengeTypes.h"

#include "base/Text.h"
#include "pelmo/core/LocalizedStrings.h"
#include "zeph/Util.h"

#include <algorithm>

namespace ChallengeTypes {

namespace {

// Holds the known objective names and sorts them by two separate traits: whether they take a
// parameter and whether they count as numeric. Both traits are kept as lists of exceptions, so a
// new name needs a parameter and is numeric unless it is added to those lists. Descriptions are
// built from the same names.
constexpr std::string_view ALL[] = {
    STREAK,      RED,       BLACK,    ALTERNATE, DIAMONDS,  HEARTS,    CLUBS,      SPADES,      FACE,
    NO_DIAMONDS, NO_HEARTS, NO_CLUBS, NO_SPADES, NO_FACE,   ASCENDING, DESCENDING, NO_RED,      NO_BLACK,
    FLAWLESS,    VAVE,      PELMO,    CLEARTAB,  DRAWLIMIT, SCORE,     SWEEPER,    NO_MISTAKES,
};
constexpr std::string_view WITHOUT_PARAM[] = {FLAWLESS, PELMO, VAVE, CLEARTAB, SCORE, NO_MISTAKES};
// Not the same split as the list above: DRAWLIMIT needs a parameter but is not numeric, and SCORE
// is numeric but needs none.
constexpr std::string_view NOT_NUMERIC[] = {FLAWLESS, PELMO, VAVE, CLEARTAB, DRAWLIMIT, SWEEPER, NO_MISTAKES};

constexpr int DEFAULT_SWEEPER_RUNS = 5;
constexpr int DEFAULT_SWEEPER_RUN_SIZE = 10;

bool isAmong(std::span<const std::string_view> types, std::string_view type) {
    return std::ranges::find(types, type) != types.end();
}

} // namespace

std::span<const std::string_view> all() {
    return ALL;
}

bool isKnown(std::string_view type) {
    return isAmong(ALL, type);
}

bool isNumericChallenge(std::string_view type) {
    // The first test matters, because an unknown name is missing from the exceptions too and would
    // otherwise pass as numeric.
    return isKnown(type) && !isAmong(NOT_NUMERIC, type);
}

bool requiresParam(std::string_view type) {
    // Does not check that the name is known: an unknown one gives true.
    return !isAmong(WITHOUT_PARAM, type);
}

std::string getDescription(std::string_view type, const std::vector<int>& parameters) {
    const auto parameter = [&](size_t index, int fallback) {
        return index < parameters.size() ? parameters[index] : fallback;
    };
    if (type == SWEEPER) {
        return L("CHALLENGE_SWEEPER", {{"streak", parameter(0, DEFAULT_SWEEPER_RUNS)},
                                       {"streaksize", parameter(1, DEFAULT_SWEEPER_RUN_SIZE)}});
    }
    // The name becomes part of the key, so a new type also needs a text under CHALLENGE_ and its
    // upper-cased name.
    return L("CHALLENGE_" + Text::asciiUpper(type), {{"num", Util::numberFormat(parameter(0, 0))}});
}

} // namespace ChallengeTypes
