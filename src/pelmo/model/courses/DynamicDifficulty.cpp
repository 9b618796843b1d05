// Eases a progression hole that the player keeps failing.
#include "pelmo/model/courses/DynamicDifficulty.h"

#include "base/Numbers.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Progress.h"

#include <algorithm>

namespace DynamicDifficulty {
namespace {

// Keeps for each hole a failure count and the best star count in the player's store, and derives
// the easing from them. updateDynamicDifficultyHoleData writes the entry at the end of a hole; the
// other functions only read it. Easing begins once the count reaches the threshold, and the
// power-up chance grows with each failure past it.
constexpr const char* RECORD_KEY = "DynamicDifficultyDictionary";
constexpr int LAST_TRACKED_HOLE = 999999;
// How far into its range the number of helper cards starts.
constexpr double BASE_CRITTER_PERCENT = 20;

const Value& entryOf(int holeid) {
    // The reference points into the store, so callers take their numbers from it before they edit
    // the record.
    return LocalStorage::Data()[RECORD_KEY][std::to_string(holeid)];
}

} // namespace

int getHoleFailureCount(int holeid) {
    return entryOf(holeid)["failureCount"].asInt();
}

bool shouldDynamicallyTuneHole(int holeid) {
    return getHoleFailureCount(holeid) >= GameSettings::ConditionalTuningFailThreshold;
}

double getDynamicDifficultyPowerupChanceIncrease(int holeid) {
    const double extraFailures =
        static_cast<double>(getHoleFailureCount(holeid)) - GameSettings::ConditionalTuningFailThreshold;
    // At the threshold itself the increase is still 0. With a threshold of 3 and 5 points for each
    // failure, 5 failures give 10. Below the threshold the difference is negative and is raised to
    // 0.
    return std::max(0.0, GameSettings::ConditionalTuningPowerupChanceIncrease * extraFailures);
}

double getDynamicDifficultyPowerupChance(int holeid) {
    const Ref<HoleSettings> hole = GameSettings::findHole(holeid);
    double chance = hole ? hole->powerupDropModifier : 0;
    if (shouldDynamicallyTuneHole(holeid))
        chance = std::min(100.0, chance + getDynamicDifficultyPowerupChanceIncrease(holeid));
    return std::max(0.0, chance);
}

int computeDynamicDifficultyCritterCardCount(int holeid, double roll) {
    const double least = GameSettings::ConditionalTuningMinCritterCardNumber;
    const double most = GameSettings::ConditionalTuningMaxCritterCardNumber;
    const double step = toInt(GameSettings::ConditionalTuningCritterCardChanceIncrease);
    // Example: from 2 to 7 cards, a step of 10, a roll of 0.5 and 4 failures give 20 + 20 = 40
    // percent, so 2 + 5 * 0.4 = 4 cards. Many failures can pass 100 percent, which is why the
    // result is capped at the most.
    const double percent = BASE_CRITTER_PERCENT + roll * step * getHoleFailureCount(holeid);
    return floorToInt(std::min(most, least + (most - least) * percent / 100));
}

void updateDynamicDifficultyHoleData(int holeid, int starsEarned) {
    if (holeid > LAST_TRACKED_HOLE) return;
    const std::string key = std::to_string(holeid);
    // Full stars, now or from an earlier run, mean that the hole needs no easing, so its entry is
    // removed instead of updated.
    if (std::max(starsEarned, PlayerItems::getHoleStars(holeid)) >= HoleDescriptor::NUM_STARS_PER_HOLE) {
        LocalStorage::Data().edit(RECORD_KEY).erase(key);
        return;
    }
    const int maxStars = entryOf(holeid)["maxStars"].asInt();
    const Value::Object entry = {{"maxStars", std::max(maxStars, starsEarned)},
                                 {"failureCount", starsEarned > maxStars ? 0 : getHoleFailureCount(holeid) + 1}};
    LocalStorage::Data().edit(RECORD_KEY).set(key, entry);
    LocalStorage::update();
}

} // namespace DynamicDifficulty
