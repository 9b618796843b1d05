// What a hole adds to the deal: its draw pile, helper cards and power-ups.
#include "messages/proto/perks.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleRules.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/CardValue.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "platform/Random.h"

#include <algorithm>
#include <numeric>

namespace {

// Works out what a hole adds to the deal from its settings, the global settings and active perks.
// For the draw pile, a list of chances is chosen, eased if the player keeps failing, adjusted for
// tableaus and perk, and passed to roll, which decides each hit and then picks its kind by weight.
// An empty optional means that the hole has no such feature, while an empty list means that
// nothing came up. The draws come from the card generator, so a change in their number or order
// changes what later draws give.
bool isFilteredOut(int itemID) {
    using namespace GameSettings;
    return (Setting52Card_DisablePowerupsFromList || Setting52Card_RemoveDisabledPowerups) &&
           HoleInPlay::port().uses52CardRules() && std::ranges::count(Setting52Card_DisabledPowerupList, itemID) > 0;
}

size_t pickByWeight(const std::vector<double>& weights, double total) {
    // With weights 1 and 3 the total is 4: a draw of 0.2 gives point 0.8 and index 0, a draw of
    // 0.5 gives point 2 and index 1. The last index needs no test, so rounding in the sum cannot
    // run past the end. The list must not be empty.
    const double point = platform::Random::nextForCards() * total;
    double sum = 0;
    for (size_t index = 0; index + 1 < weights.size(); ++index) {
        sum += weights[index];
        if (sum > point) return index;
    }
    return weights.size() - 1;
}

// Each chance is a percentage, and gives at most one power-up.
std::optional<std::vector<int>> roll(const HoleSettings& hole, const std::vector<double>& chances) {
    if (!hole.powerupProbs) return std::nullopt;
    std::vector<double> weights = *hole.powerupProbs;
    // Cut to the lookup table's length, since the picked index is used on that table. The total is
    // taken after the cut, so dropped weights have no share.
    weights.resize(std::min(weights.size(), HoleDescriptor::PowerupLookup.size()));
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);

    std::vector<int> powerups;
    // Written this way round so that NaN is caught as well. An empty list also ends here, before
    // pickByWeight could see it.
    if (!(total > 0)) return powerups;
    for (const double chance : chances) {
        // A chance of 25 hits on a draw of 0.2 and misses on 0.3. A miss uses one draw, a hit two.
        if (100 * platform::Random::nextForCards() > chance) continue;
        const int itemID = HoleDescriptor::PowerupLookup[pickByWeight(weights, total)];
        // A disabled kind is dropped, not drawn again, so filtering lowers the yield but leaves
        // the sequence of draws as it was.
        if (!isFilteredOut(itemID)) powerups.push_back(itemID);
    }
    return powerups;
}

std::vector<double> easedChances(int holeid) {
    // Starts from the global list, not from the hole's own chances. Its entries are fractions:
    // 0.25 with an increase of 10 points becomes 35.
    std::vector<double> chances = GameSettings::PowerupDropProbs;
    for (double& chance : chances)
        chance = 100 * chance + HoleRules::port().getDynamicDifficultyPowerupChanceIncrease(holeid);
    return chances;
}

} // namespace

int HoleDescriptor::drawPileCount() const {
    return _mode.isLimitedDrawPile ? settings()->drawPileCount + HoleInPlay::port().perkBuffBonusDrawCards() : 0;
}

int HoleDescriptor::getNumCardsToAddToDrawPile(int round) const {
    const int total = settings()->drawPileCount + HoleInPlay::port().perkBuffBonusDrawCards();
    // The remainder goes to the first round: 23 cards over a par of 5 give 4 each, and round 0
    // gets 23 - 16 = 7. With everything at the start, each is 0 and round 0 gets all. The test for
    // par 0 avoids a division by zero.
    const int each = GameSettings::DrawPileAllAtStart || par() == 0 ? 0 : total / par();
    return round == 0 ? total - (par() - 1) * each : each;
}

bool HoleDescriptor::isPowerupTutorial() const {
    return PremiumItems::getPowerupUnlockAtHole(_id) && PlayerItems::getHoleStars(_id) == 0;
}

bool HoleDescriptor::shouldDisableTableauScripting() const {
    // Scripting stays on until the player's progress has passed this hole, so it is off only for
    // replays.
    return PremiumItems::getPowerupUnlockAtHole(_id) && PlayerItems::getCurrentHoleID() > _id;
}

std::optional<std::vector<int>> HoleDescriptor::getBonusCards(bool overrideTutorial) const {
    if (!overrideTutorial && (isTutorial() || isPowerupTutorial())) return std::nullopt;

    // A copy, so the erasure below leaves the hole's settings untouched.
    std::vector<int> kinds = settings()->bonusCards();
    const std::string type = getChallengeType();
    if (type == ChallengeTypes::FLAWLESS || type == ChallengeTypes::VAVE || type == ChallengeTypes::PELMO)
        std::erase(kinds, BONUS_VAVE);
    return kinds;
}

std::optional<std::vector<int>> HoleDescriptor::getDrawPilePowerups(bool perTableau) const {
    auto chances = GameSettings::PowerupDropOverride ? GameSettings::PowerupDropOverride : settings()->powerupDrop;
    // Tested before easing, so a hole without chances of its own or from the override does not get
    // the global list through easedChances.
    if (isTutorial() || !chances || chances->empty()) return std::nullopt;

    if (HoleRules::port().shouldDynamicallyTuneHole(_id)) chances = easedChances(_id);
    const auto perk = PerkBuffManager::getPerkBuffValueMax(msg::PerkBuff::INCREASED_CHANCE_POWERUP);
    for (double& chance : *chances) {
        // Spreads one chance over the tableaus: 30 with a par of 3 becomes 10 for each. A par of 0
        // divides by 1. The perk then multiplies the result, so it also raises an eased chance.
        if (perTableau) chance /= std::max(1, par());
        if (perk.active) chance *= perk.value;
    }
    return roll(*settings(), *chances);
}

std::optional<std::vector<int>> HoleDescriptor::getPlusFivePowerups() const {
    // Uses the hole's weights with a global list of chances; tutorial checks, easing and perks
    // play no part here.
    return roll(*settings(), GameSettings::Plus5PowerupDropProbs);
}
