// The greatest score of a hole, worked out from its layouts and the game's scoring settings.
#include "server/features/HoleLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "messages/proto/perks.pb.h"
#include "server/Game.h"
#include "server/Registry.h"

namespace server {
namespace {

constexpr int FULL_DECK = 52;
constexpr int STROKES_AT_MOST = 3;
// A double deal lays out each tableau a second time.
constexpr int DEALS_A_STROKE = 2;
// Helper and bonus cards that a deal may add to a tableau.
constexpr int BONUS_CARDS_A_DEAL = 3;
// Cards that power-ups and perks may add to the draw pile.
constexpr int EXTRA_DRAW_CARDS = 50;
constexpr double POINTS_A_SECOND_LEFT = 1000;
// Far more than any clock of a timed hole holds.
constexpr double SECONDS_ON_THE_CLOCK = 3600;

} // namespace

double HoleLimits::cardsOf(const Shape& shape) {
    return DEALS_A_STROKE * (shape.tableCards + shape.strokes * BONUS_CARDS_A_DEAL) + shape.drawCards;
}

HoleLimits::HoleLimits(const Registry& registry)
    : _registry(registry)
    , _settings(registry.readData("settings.json")) {}

double HoleLimits::setting(const char* name, double fallback) const {
    return _settings[name].asNumber(fallback);
}

double HoleLimits::largestFactor(int perkType) const {
    double largest = 1;
    for (const msg::PerkBuff& buff : _registry.catalog.buffs.buff()) {
        if (buff.type() == perkType) largest = std::max(largest, static_cast<double>(buff.value()));
    }
    const Value perks = _registry.readData("perks.json");
    for (const Value& weekly : perks["weekly"].items()) {
        if (weekly["perk"]["type"].asInt() == perkType) largest = std::max(largest, weekly["perk"]["value"].asNumber());
    }
    return largest;
}

int HoleLimits::cardsIn(int layoutId) const {
    try {
        const Value& layout = _registry.readData(fmt::format("../layouts/Pelmo{:03}_layout.json", layoutId));
        return std::min(static_cast<int>(layout["hole"]["cards"].size()), FULL_DECK);
    } catch (const std::exception&) {
        return FULL_DECK;
    }
}

const Value& HoleLimits::holeOf(int holeId) const {
    // Read when first needed, so that a server that is starting has less to read.
    if (!_holes.isSet()) {
        _holes = Value::Object();
        const Value& layouts = _registry.readData("../holes/hole_layouts.json");
        for (const Value& hole : layouts["holes"].items()) {
            _holes.set(std::to_string(hole["id"].asInt()), hole);
        }
    }
    return _holes[std::to_string(holeId)];
}

// The game takes "Holes.37.unlockStars", and the same path through objects.
const Value* HoleLimits::overriddenField(int holeId, const char* name) const {
    const std::string id = std::to_string(holeId);
    const Value* candidates[] = {&_settings[fmt::format("Holes.{}.{}", id, name)],
                                 &_settings[fmt::format("Holes.{}", id)][name], &_settings["Holes"][id][name]};
    for (const Value* candidate : candidates) {
        if (candidate->isSet()) return candidate;
    }
    return nullptr;
}

HoleLimits::Shape HoleLimits::shapeOf(int holeId) const {
    if (const auto known = _shapes.find(holeId); known != _shapes.end()) return known->second;
    const Value& hole = holeOf(holeId);
    if (kindOfHole(holeId) != HoleKind::Progression || !hole.isObject()) {
        return {FULL_DECK * STROKES_AT_MOST, STROKES_AT_MOST, FULL_DECK};
    }
    Shape shape{.drawCards = std::max(hole["draw_pile_count"].asInt(), 0), .timed = false};
    for (const Value& layout : hole["layouts"].items()) {
        shape.tableCards += cardsIn(layout.asInt());
        ++shape.strokes;
    }
    return _shapes[holeId] = shape;
}

int HoleLimits::greatestScore(int holeId) const {
    const std::lock_guard lock(_measuring);
    if (const auto known = _greatest.find(holeId); known != _greatest.end()) return known->second;
    const Shape shape = shapeOf(holeId);
    const double deals = static_cast<double>(shape.strokes) * DEALS_A_STROKE;
    const double cards = cardsOf(shape);
    const double modeFactor =
        std::max({setting("PelmoScoreMultiplier", 5), setting("VaveScoreMultiplier", 2),
                  setting("FlawlessScoreMultiplier", 2), setting("SuperFlawlessScoreMultiplier", 2), 1.0});
    // However the cards fall into drives, a card has no more cards before it in its drive than before it in the hole:
    // the drive's points add up to no more than those of one drive of them all. A card completes one streak tier at
    // most, and the tiers of a streak are no more than its cards, so that the same series bounds their points.
    const double series = cards * (cards - 1) / 2;
    const double shots =
        (cards * setting("CardPoints", 100) +
         series * setting("CardPointsStreakMultiplier", 25) * largestFactor(msg::PerkBuff::SUPER_STREAK_BONUS_POINTS)) *
        modeFactor * largestFactor(msg::PerkBuff::POINTS_PLAY_CARD);
    const double stacks = cards * setting("ClearStackPoints", 200) * modeFactor;
    const double tiers = (series + cards) * setting("GreatShotPointsPerTier", 500);
    const double perDeal =
        setting("ClearTableauPoints", 500) * modeFactor * largestFactor(msg::PerkBuff::POINTS_CLEAR_BOARD);

    const double leftoverCards = shape.drawCards + EXTRA_DRAW_CARDS;
    const double risingPoints =
        leftoverCards * setting("Setting52Card_LeftoverDrawBonusPointBase", 250) +
        leftoverCards * (leftoverCards + 1) / 2 * setting("Setting52Card_LeftoverDrawBonusPointIncrease", 250);
    const double leftover = std::max(leftoverCards * setting("LeftoverDrawBonusPoints", 1000), risingPoints) *
                            largestFactor(msg::PerkBuff::POINTS_LEFTOVER_DRAW);
    // Only a hole against the clock pays for the seconds left, and the holes of the map are played without one.
    const double endBonus = shape.timed ? std::max(leftover, POINTS_A_SECOND_LEFT * SECONDS_ON_THE_CLOCK) : leftover;

    const double greatest = shots + stacks + tiers + deals * perDeal + endBonus;
    const double ceiling = std::numeric_limits<int>::max();
    return _greatest[holeId] = static_cast<int>(std::min(greatest, ceiling));
}

int HoleLimits::mostCards(int holeId) const {
    const std::lock_guard lock(_measuring);
    return static_cast<int>(cardsOf(shapeOf(holeId))) + EXTRA_DRAW_CARDS;
}

int HoleLimits::mostStars(int holeId, int score) const {
    constexpr size_t STARS = 3;
    if (kindOfHole(holeId) != HoleKind::Progression) return static_cast<int>(STARS);
    const std::lock_guard lock(_measuring);
    const Value* given = overriddenField(holeId, "starCriteria");
    const Value& criteria = given ? *given : holeOf(holeId)["star_criteria"];
    if (criteria.size() != STARS) return static_cast<int>(STARS);
    int stars = 0;
    for (const Value& threshold : criteria.items()) stars += score >= threshold.asInt() ? 1 : 0;
    return stars;
}

int HoleLimits::unlockStars(int holeId) const {
    const std::lock_guard lock(_measuring);
    if (const Value* given = overriddenField(holeId, "unlockStars")) return given->asInt();
    const Value& packaged = holeOf(holeId)["unlock_stars"];
    if (packaged.asBool()) return packaged.asInt();
    // Every course after the first asks for two stars a hole before it, rounded up to a ten.
    if (holeId <= 1 || holeId % HOLES_PER_COURSE != 1) return 0;
    return (2 * (holeId - 1) + 9) / 10 * 10;
}

} // namespace server
