// The greatest score of a hole, worked out from its layouts and the game's scoring settings.
//
// The points of a hole come from four places, and each is bounded by what the rules let it reach:
// - a card cleared from the tableau: its points, more for each card before it in the drive; those of a card that lies
//   on no other; and those of the tableau when it is the last. Only the cards of the layouts are cleared so: helper
//   and bonus cards take the places of layout cards, and what is drawn or added goes to the pile. The drive carries on
//   from one stroke to the next, so that its cards are at most all those of the hole;
// - a super-streak tier, paid as its meter fills: no more fills than the hole's cards (and a perk's start) make
//   tiers of the shortest length, each paying for no more tiers than the longest streak holds;
// - the end bonus: the cards left on the pile, or the seconds left on a hole against the clock;
// - a card taken back when the mode or a perk has changed since it was played, which takes off less than it gave.
//   The report says how many were taken back, and each may bring one card's points again.
#include "server/features/HoleLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "messages/SettingRanges.h"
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

// The clock of a hole against it, and the seconds that each stroke after the first adds to it, less each time.
constexpr double SECONDS_ON_THE_CLOCK = 60;
constexpr double SECONDS_A_STROKE = 10;
constexpr double SECONDS_FEWER_EACH_STROKE = 2;
constexpr double POINTS_A_SECOND_LEFT = 1000;
constexpr const char* AGAINST_THE_CLOCK = "sweeper";

// A tier of the super streak is never shorter than this, unless a perk makes it so.
constexpr int SHORTEST_TIER = 5;
// The cards that a lucky bounce adds to the pile, at most, before its perk.
constexpr double LUCKY_BOUNCE_CARDS = 6;
// What the game's settings say when the server's leave them alone.
constexpr double TIER_LENGTH = 14;
constexpr double HELPER_CARDS_FOR_THE_OBJECTIVE = 2;
constexpr double CARDS_A_PURCHASE = 5;
constexpr double MOST_PILE_WITH_BONUS = 50;
constexpr double PILE_UNLESS_GIVEN = 30;
// Bonus cards that a deal brings, at most, when the game eases a hole that the player keeps losing.
constexpr double MOST_BONUS_CARDS_A_DEAL = 8;
constexpr double LUCKY_BOUNCE_FROM_HOLE = 55;

double secondsOnTheClock(int strokes) {
    double seconds = SECONDS_ON_THE_CLOCK;
    for (int stroke = 1; stroke < strokes; ++stroke) {
        seconds += std::max(0.0, SECONDS_A_STROKE - SECONDS_FEWER_EACH_STROKE * (stroke - 1));
    }
    return seconds;
}

} // namespace

double HoleLimits::cardsOf(const Shape& shape) {
    return DEALS_A_STROKE * (shape.tableCards + shape.strokes * BONUS_CARDS_A_DEAL) + shape.drawCards;
}

HoleLimits::HoleLimits(const Registry& registry)
    : _registry(registry)
    , _settings(registry.settings()) {}

double HoleLimits::setting(const char* name, double fallback) const {
    return _settings.number(name, fallback);
}

// Every flag that a hole is measured by is off unless the settings turn it on.
bool HoleLimits::flag(const char* name) const {
    return _settings.flag(name, false);
}

std::vector<double> HoleLimits::valuesOf(int perkType) const {
    std::vector<double> values;
    for (const msg::PerkBuff& buff : _registry.catalog.buffs.buff()) {
        if (buff.type() == perkType) values.push_back(buff.value());
    }
    const Value& perks = _registry.readData("perks.json");
    for (const Value& weekly : perks["weekly"].items()) {
        if (weekly["perk"]["type"].asInt() == perkType) values.push_back(weekly["perk"]["value"].asNumber());
    }
    return values;
}

double HoleLimits::largestValue(int perkType, double fallback) const {
    const std::vector<double> values = valuesOf(perkType);
    return values.empty() ? fallback : std::ranges::max(values);
}

double HoleLimits::smallestValue(int perkType, double fallback) const {
    const std::vector<double> values = valuesOf(perkType);
    return values.empty() ? fallback : std::ranges::min(values);
}

// A card lies on those that list it among the cards that cover them. A hazard's lock is no cover, so that a card
// that covers only locked cards may count as lying on none: any cover of a locked card by one of another type is
// taken as such.
HoleLimits::Layout HoleLimits::layoutOf(int layoutId) const {
    if (const auto known = _layouts.find(layoutId); known != _layouts.end()) return known->second;
    Layout layout{FULL_DECK, FULL_DECK};
    try {
        // Each of the holes' layouts, read once: only its counts are kept.
        const Value data = _registry.readDataOnce(fmt::format("../layouts/Pelmo{:03}_layout.json", layoutId));
        const Value::Array& cards = data["hole"]["cards"].items();
        std::set<std::string> lying;
        for (const Value& card : cards) {
            const bool locked = card["waterLocked"].isSet() || card["sandLocked"].isSet();
            for (const Value& over : card["covers"].items()) {
                const std::string id = over.asString();
                const auto coverer =
                    std::ranges::find_if(cards, [&](const Value& other) { return other["id"].asString() == id; });
                if (coverer == cards.end()) continue;
                if (locked && (*coverer)["type"].asString() != "N") continue;
                lying.insert(id);
            }
        }
        layout = {static_cast<int>(cards.size()), static_cast<int>(cards.size() - lying.size())};
    } catch (const std::exception&) {
    }
    return _layouts[layoutId] = layout;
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

// `known` says that the hole's objective is its own, so that only one against the clock is timed.
HoleLimits::Shape HoleLimits::shapeOfHole(const Value& hole, bool known) const {
    const int pile = hole["draw_pile_count"].asBool() ? hole["draw_pile_count"].asInt()
                                                      : static_cast<int>(setting("DrawPileCount", PILE_UNLESS_GIVEN));
    Shape shape{.drawCards = std::max(pile, 0),
                .timed = !known || hole["challenge"].asString() == AGAINST_THE_CLOCK,
                .ownBonusCards = !known || hole["bonus_cards"].isSet()};
    for (const Value& id : hole["layouts"].items()) {
        const Layout layout = layoutOf(id.asInt());
        shape.tableCards += layout.cards;
        shape.openCards += layout.open;
        ++shape.strokes;
    }
    return shape;
}

HoleLimits::Shape HoleLimits::shapeOf(int holeId) const {
    if (const auto known = _shapes.find(holeId); known != _shapes.end()) return known->second;
    const Shape fullDecks{FULL_DECK * STROKES_AT_MOST, FULL_DECK * STROKES_AT_MOST, STROKES_AT_MOST, FULL_DECK};
    // The server's settings may change what the game deals, as they do its stars, by the names of the fields that the
    // game takes: each in the place of the hole's own record. The game takes no setting of its helper cards.
    Value hole = holeOf(holeId);
    if (hole.isObject()) {
        std::vector<double> own;
        for (const Value& id : hole["layouts"].items()) own.push_back(id.asInt());
        Value::Array layouts;
        for (const double id : _settings.holeNumbers(holeId, "layouts", own, Meaning::TABLEAUX.highest)) {
            layouts.emplace_back(id);
        }
        hole.set("layouts", Value(std::move(layouts)));
        if (const std::optional<double> pile = _settings.holeNumber(holeId, "drawPileCount")) {
            hole.set("draw_pile_count", *pile);
        }
        if (const std::optional<std::string> challenge = _settings.holeText(holeId, "challenge")) {
            hole.set("challenge", *challenge);
        }
    }
    Shape shape = hole.isObject() ? shapeOfHole(hole, true) : fullDecks;
    if (kindOfHole(holeId) == HoleKind::Daily) {
        // The day's hole is one of these, or the packaged one: each is measured, and the largest of each count taken.
        const Value& daily = _registry.readData("daily.json");
        for (const Value& turn : daily["holes"].items()) {
            const Shape other = shapeOfHole(turn, false);
            shape = {std::max(shape.tableCards, other.tableCards),
                     std::max(shape.openCards, other.openCards),
                     std::max(shape.strokes, other.strokes),
                     std::max(shape.drawCards, other.drawCards),
                     true,
                     true};
        }
        if (!hole.isObject() && daily["holes"].size() == 0) shape = fullDecks;
    }
    if (shape.strokes == 0) shape = fullDecks;
    return _shapes[holeId] = shape;
}

double HoleLimits::greatestOf(const Shape& shape, int holeId, const Uses& uses) const {
    const double cards = shape.tableCards;
    const double modeFactor =
        std::max({setting("PelmoScoreMultiplier", 5), setting("VaveScoreMultiplier", 2),
                  setting("FlawlessScoreMultiplier", 2), setting("SuperFlawlessScoreMultiplier", 2), 1.0});
    const double playFactor = largestFactor(msg::PerkBuff::POINTS_PLAY_CARD);
    const double driveFactor = largestFactor(msg::PerkBuff::SUPER_STREAK_BONUS_POINTS);
    const double rounding = 1 + modeFactor * playFactor; // Each of the card's two roundings adds half a point at most.

    // The drive of the k-th card of the hole is k-1 at most.
    const double cardPoints = setting("CardPoints", 100);
    const double streakPoints = setting("CardPointsStreakMultiplier", 25) * driveFactor;
    const double drives = cards * (cards - 1) / 2;
    const double shots = (cards * cardPoints + drives * streakPoints) * modeFactor * playFactor + cards * rounding;
    const double stackPoints = setting("ClearStackPoints", 200) * modeFactor + 1;
    const double stacks = shape.openCards * stackPoints;
    const double clears =
        shape.strokes *
        (setting("ClearTableauPoints", 500) * modeFactor * largestFactor(msg::PerkBuff::POINTS_CLEAR_BOARD) + 1);

    // The meter fills once for each tier's length of cards, and a perk may start it part full once a hole.
    double tier = TIER_LENGTH;
    const std::vector<double> lengths = _settings.numbers("GreatShotCount", {TIER_LENGTH});
    for (const double length : lengths) tier = std::min(tier, length);
    if (lengths.empty()) tier = setting("DefaultGreatShotCount", tier);
    tier = std::max<double>(tier, SHORTEST_TIER);
    tier = std::min(tier, std::max(1.0, std::floor(smallestValue(msg::PerkBuff::SUPER_STREAK_FILL, tier))));
    const double head = std::max(0.0, largestValue(msg::PerkBuff::SUPER_STREAK_START, 0));
    const double fills = std::floor((cards + head) / tier);
    const double tierPoints = std::floor((cards + head) / tier) * setting("GreatShotPointsPerTier", 500);
    const double tiers = fills * tierPoints;

    // The pile at the end: the hole's, a perk's more, a purchase of cards when it ran out (which leaves no more than
    // those), the cards that the meter's fills add, and those of a lucky bounce where the hole has them: in each
    // bonus card that the deals and the objective bring, and in each card that a power-up changed.
    const double cardsAFill = 1 + std::max(0.0, largestValue(msg::PerkBuff::SUPER_STREAK_BONUS_CARDS, 0));
    const double dealt = std::max(setting("ConditionalTuningMaxCritterCardNumber", MOST_BONUS_CARDS_A_DEAL),
                                  setting("NumHelperCardsGivenChallengeComplete", HELPER_CARDS_FOR_THE_OBJECTIVE));
    const double bonusCards = (shape.strokes + 1) * dealt + std::max(uses.changes, 0);
    const bool bounces = holeId >= setting("LuckyBounceUnlocksAtHole", LUCKY_BOUNCE_FROM_HOLE) || shape.ownBonusCards;
    const double bounce = bounces ? setting("LuckyBounceMax", LUCKY_BOUNCE_CARDS) +
                                        std::max(0.0, largestValue(msg::PerkBuff::LUCKY_BOUNCE_BONUS, 0))
                                  : 0;
    const double pile = shape.drawCards + std::max(0.0, largestValue(msg::PerkBuff::STARTING_DRAW_TOTAL, 0));
    const double leftoverCards = pile + setting("NumPlusCardsPerUse", CARDS_A_PURCHASE) + fills * cardsAFill +
                                 bonusCards * std::max(0.0, bounce);
    // Under the full deck's rules each stroke deals from a deck of its own, and each card left is worth more than the
    // last. Only the pile left after the last stroke pays: one deck's, or where the pile carries over, every deck's.
    const bool rising = flag("Setting52Card_Force52CardDeck") || (kindOfHole(holeId) == HoleKind::Tournament &&
                                                                  flag("Setting52Card_Use52CardDeckForTournament"));
    const double leftoverFactor = largestFactor(msg::PerkBuff::POINTS_LEFTOVER_DRAW);
    double leftover = 0;
    if (rising) {
        const double decks = flag("Setting52Card_CarryOverDrawPile") ? shape.strokes : 1;
        const double lastCards = decks * std::max<double>(FULL_DECK, pile) + leftoverCards - pile;
        const double risingPoints =
            lastCards * setting("Setting52Card_LeftoverDrawBonusPointBase", 250) +
            lastCards * (lastCards + 1) / 2 * setting("Setting52Card_LeftoverDrawBonusPointIncrease", 250);
        leftover = risingPoints * leftoverFactor + lastCards;
    } else if (shape.drawCards <= setting("MaxDrawCardsLeft", MOST_PILE_WITH_BONUS)) {
        leftover = leftoverCards * (setting("LeftoverDrawBonusPoints", 1000) * leftoverFactor + 1);
    }
    const double clock = shape.timed ? POINTS_A_SECOND_LEFT * secondsOnTheClock(shape.strokes) : 0;

    // A card taken back once its mode or perk has ended takes off less than it gave, and is played again.
    const double oneCard = (cardPoints + std::max(0.0, cards - 1) * streakPoints) * modeFactor * playFactor + rounding +
                           stackPoints + tierPoints;
    return shots + stacks + clears + tiers + std::max(leftover, clock) + std::max(uses.undos, 0) * oneCard;
}

int HoleLimits::greatestScore(int holeId, const Uses& uses) const {
    const std::lock_guard lock(_measuring);
    const double greatest = greatestOf(shapeOf(holeId), holeId, uses);
    // The settings are within what they mean, so the sum is a number of no sign; a NaN would believe any score.
    const double ceiling = std::numeric_limits<int>::max();
    return std::isnan(greatest) ? std::numeric_limits<int>::max()
                                : static_cast<int>(std::clamp(std::ceil(greatest), 0.0, ceiling));
}

int HoleLimits::mostCards(int holeId) const {
    const std::lock_guard lock(_measuring);
    return static_cast<int>(cardsOf(shapeOf(holeId))) + EXTRA_DRAW_CARDS;
}

int HoleLimits::mostStars(int holeId, int score) const {
    constexpr size_t STARS = 3;
    if (kindOfHole(holeId) != HoleKind::Progression) return static_cast<int>(STARS);
    const std::lock_guard lock(_measuring);
    std::vector<double> own;
    for (const Value& threshold : holeOf(holeId)["star_criteria"].items()) own.push_back(threshold.asInt());
    const std::vector<double> criteria =
        _settings.holeNumbers(holeId, "starCriteria", std::move(own), Meaning::MOST_SETTING_ITEMS);
    if (criteria.size() != STARS) return static_cast<int>(STARS);
    int stars = 0;
    for (const double threshold : criteria) stars += score >= threshold ? 1 : 0;
    return stars;
}

int HoleLimits::unlockStars(int holeId) const {
    const std::lock_guard lock(_measuring);
    if (const std::optional<double> given = _settings.holeNumber(holeId, "unlockStars")) {
        return static_cast<int>(*given);
    }
    const Value& packaged = holeOf(holeId)["unlock_stars"];
    if (packaged.asBool()) return packaged.asInt();
    // Every course after the first asks for two stars a hole before it, rounded up to a ten.
    if (holeId <= 1 || holeId % HOLES_PER_COURSE != 1) return 0;
    return (2 * (holeId - 1) + 9) / 10 * 10;
}

} // namespace server
