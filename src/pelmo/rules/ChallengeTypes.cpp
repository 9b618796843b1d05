// The kinds of objective that a hole can set, by the names that hole settings use.
#include "pelmo/rules/ChallengeTypes.h"

#include <algorithm>

namespace ChallengeTypes {

namespace {

constexpr std::string_view ALL[] = {
    STREAK,      RED,       BLACK,    ALTERNATE, DIAMONDS,  HEARTS,    CLUBS,      SPADES,      FACE,
    NO_DIAMONDS, NO_HEARTS, NO_CLUBS, NO_SPADES, NO_FACE,   ASCENDING, DESCENDING, NO_RED,      NO_BLACK,
    FLAWLESS,    VAVE,      PELMO,    CLEARTAB,  DRAWLIMIT, SCORE,     SWEEPER,    NO_MISTAKES,
};
// SCORE stands here although it is numeric: whether perks may lower a number and whether the
// setting needs a param are separate questions.
constexpr std::string_view WITHOUT_PARAM[] = {FLAWLESS, PELMO, VAVE, CLEARTAB, SCORE, NO_MISTAKES};
constexpr std::string_view NOT_NUMERIC[] = {FLAWLESS, PELMO, VAVE, CLEARTAB, DRAWLIMIT, SWEEPER, NO_MISTAKES};

bool isAmong(std::span<const std::string_view> types, std::string_view type) {
    // Compares the text itself, case included, so "onlyhearts" does not match "onlyHearts".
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
    // NOT_NUMERIC lists exceptions, so without the isKnown test an unknown name would pass as
    // numeric.
    return isKnown(type) && !isAmong(NOT_NUMERIC, type);
}

bool requiresParam(std::string_view type) {
    // An unknown name yields true, as it is not among the exempt ones; isKnown tells it apart.
    return !isAmong(WITHOUT_PARAM, type);
}

} // namespace ChallengeTypes
