// One hole's settings, and the table of all of them.
#include "pelmo/core/HoleSettings.h"

#include "base/Json.h"
#include "base/Numbers.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleRules.h"
#include "platform/Random.h"
#include "zeph/console/Console.h"

#include <cmath>
#include <fmt/format.h>
#include <numeric>
#include <string_view>

namespace {

constexpr int HOLES_PER_COURSE = 18;
// The one objective whose number is of points, as hole settings name it.
constexpr std::string_view SCORE_CHALLENGE = "getScore";

// These numbers go into the pool that bonusCards() returns, beside the kinds that a hole object
// lists itself, so the two must use the same numbering.
enum HelperKind { SKYBALL = 1, WORM = 2, BOMB = 3, LUCKY_BOUNCE = 5, VAVE = 6 };

// Each number is brought into its range before it becomes a whole one, so that one beyond every type takes the
// nearest end rather than what it wraps to.
int boundedInt(const Value& number, Meaning::Range range) {
    // The fraction is dropped toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int>(std::trunc(range.bounded(number.asNumber())));
}

std::vector<int> toInts(const Value& list, Meaning::Range range) {
    std::vector<int> numbers;
    for (const Value& item : list.items()) numbers.push_back(boundedInt(item, range));
    return numbers;
}

std::vector<double> toNumbers(const Value& list, Meaning::Range range) {
    std::vector<double> numbers;
    for (const Value& item : list.items()) numbers.push_back(range.bounded(item.asNumber()));
    return numbers;
}

// Every course after the first asks for two stars a hole, rounded up to a ten.
int defaultUnlockStars(int holeid) {
    if (holeid <= 1 || holeid % HOLES_PER_COURSE != 1) return 0;
    // Hole 19 opens the second course: 2 * 18 = 36 stars, rounded up to 40. Hole 37 gives 72,
    // rounded up to 80. Holes inside a course ask for none.
    return toInt(std::ceil(2.0 * (holeid - 1) / 10) * 10);
}

// Copies the hole's id into the global setting for its tutorial. When several holes name the same
// tutorial, the last one read wins; a hole without one changes nothing.
void noteTutorialHole(const HoleSettings& hole) {
    using namespace GameSettings;
    if (hole.tutorial == "vaveMode") VaveTutorialHole = hole.holeid;
    if (hole.tutorial == "flawless") FlawlessTutorialHole = hole.holeid;
    if (hole.tutorial == "luckyBounce") LuckyBounceUnlocksAtHole = hole.holeid;

    constexpr std::array HAZARD_TUTORIALS = {"waterHazards", "sandHazards", "roughHazards", "crabHazards"};
    for (size_t index = 0; index < HAZARD_TUTORIALS.size(); ++index) {
        if (hole.tutorial != HAZARD_TUTORIALS[index]) continue;
        // The position in HAZARD_TUTORIALS is the slot in the setting, so the order of the names
        // matters. "sandHazards" writes slot 1 and first grows a shorter list to two entries,
        // filling a gap with 0.
        if (ShowHazardTutorialAtHoles.size() <= index) ShowHazardTutorialAtHoles.resize(index + 1);
        ShowHazardTutorialAtHoles[index] = hole.holeid;
    }
}

// Players get a random layout that loads; developers get the placeholder, so that they notice the gap.
int fallbackLayout() {
    if (TolvanePelmo::Environment != "prod" && TolvanePelmo::Environment != "st") {
        return GameSettings::PLACEHOLDER_LAYOUT;
    }
    std::vector<int> untried(GameSettings::HIGHEST_NORMAL_LAYOUT);
    std::iota(untried.begin(), untried.end(), 0);
    while (!untried.empty()) {
        // Draws without replacement from 0 to 944: a layout that does not load is erased, so each
        // is tried at most once and the loop ends even if none loads. The pick stays inside the
        // list only while the random number is below 1.
        const auto pick = untried.begin() + toInt(platform::Random::nextForCards() * untried.size());
        if (HoleRules::port().hasLayout(*pick)) return *pick;
        untried.erase(pick);
    }
    return GameSettings::PLACEHOLDER_LAYOUT;
}

} // namespace

HoleSettings& HoleSettings::updateFromJSONObject(const Value& hole) {
    const auto given = [&](const char* key) { return hole[key].asBool(); };

    // The id is read first because the default for unlockStars further down is worked out from it.
    if (given("id")) holeid = hole["id"].asInt();
    using Meaning::HOLE_FIELDS;
    if (given("layouts")) layouts = toInts(hole["layouts"], HOLE_FIELDS.layouts);
    if (given("challenge")) challenge = hole["challenge"].asString();
    if (given("challenge_param")) challengeParam = boundedInt(hole["challenge_param"], HOLE_FIELDS.challengeParam);
    if (given("star_criteria")) starCriteria = toInts(hole["star_criteria"], HOLE_FIELDS.starCriteria);
    if (given("prize")) tournamentPrize = hole["prize"];

    unlockStars =
        given("unlock_stars") ? boundedInt(hole["unlock_stars"], HOLE_FIELDS.unlockStars) : defaultUnlockStars(holeid);
    // The default is copied as the setting stands now; a later change to DrawPileCount does not
    // reach a hole already read, unless its count is 0 or less when verifyHoleData runs.
    drawPileCount = given("draw_pile_count") ? boundedInt(hole["draw_pile_count"], HOLE_FIELDS.drawPileCount)
                                             : GameSettings::DrawPileCount;
    // No value and a list mean different things: with no value, bonusCards() works the pool out
    // from the unlock settings.
    _bonusCards = given("bonus_cards") ? std::optional(toInts(hole["bonus_cards"], Meaning::ANY_INT)) : std::nullopt;
    powerupProbs = given("powerup_probs") ? std::optional(toNumbers(hole["powerup_probs"], HOLE_FIELDS.powerupProbs))
                                          : std::nullopt;
    tutorial = given("tutorial") ? hole["tutorial"].asString() : "";

    powerupDropModifier = boundedInt(hole["powerup_drop"], HOLE_FIELDS.powerupDropModifier);
    powerupDrop.reset();
    if (given("powerup_drop")) {
        // The hole scales its own copy of the setting's chances, leaving the setting alone. With a
        // modifier of 4, a chance of 1.5 becomes 6, which bound() then brings into range.
        powerupDrop = GameSettings::PowerupDropProbs;
        for (double& chance : *powerupDrop) chance *= powerupDropModifier;
    }
    bound();
    return *this;
}

void HoleSettings::bound() {
    using Meaning::HOLE_FIELDS;
    // The list is cut before its numbers are bounded, so surplus entries at the end are lost and
    // the order of the rest is kept.
    const auto boundAll = [](auto& list, Meaning::Range range, size_t most) {
        if (list.size() > most) list.resize(most);
        for (auto& number : list) number = range.bounded(number);
    };
    boundAll(layouts, HOLE_FIELDS.layouts, static_cast<size_t>(Meaning::TABLEAUX.highest));
    // Points to score, or cards played or drawn in a row, of which a hole has no more than two decks.
    challengeParam =
        (challenge == SCORE_CHALLENGE ? HOLE_FIELDS.challengeParam : Meaning::CARDS).bounded(challengeParam);
    unlockStars = HOLE_FIELDS.unlockStars.bounded(unlockStars);
    boundAll(starCriteria, HOLE_FIELDS.starCriteria, GameSettings::MOST_LIST_ITEMS);
    // None or fewer is the setting's count, which the hole takes before it is played.
    drawPileCount = HOLE_FIELDS.drawPileCount.bounded(drawPileCount);
    // A kind that no helper card is is dealt as none.
    if (_bonusCards) {
        // Unknown kinds are removed instead of bounded, because bounding would turn them into a
        // different, real kind and deal that.
        std::erase_if(*_bonusCards, [](int kind) { return !HOLE_FIELDS.bonusCards.holds(kind); });
        boundAll(*_bonusCards, HOLE_FIELDS.bonusCards, GameSettings::MOST_LIST_ITEMS);
    }
    // One weight for each of the eight power-ups.
    if (powerupProbs) boundAll(*powerupProbs, HOLE_FIELDS.powerupProbs, 8);
    powerupDropModifier = HOLE_FIELDS.powerupDropModifier.bounded(powerupDropModifier);
    if (powerupDrop) boundAll(*powerupDrop, HOLE_FIELDS.powerupDrop, GameSettings::MOST_LIST_ITEMS);
}

std::vector<int> HoleSettings::bonusCards() const {
    // A list given by the hole wins outright, even if bound() has emptied it; then no helper card
    // is offered.
    if (_bonusCards) return *_bonusCards;

    using namespace GameSettings;
    // The order of these rows is the order of the weights in
    // ConditionalTuningCritterCardWeighting, which are matched to them by position.
    const std::pair<HelperKind, int> firstHoles[] = {{SKYBALL, SkyballUnlocksAtHole},
                                                     {WORM, WormUnlocksAtHole},
                                                     {BOMB, BombUnlocksAtHole},
                                                     {LUCKY_BOUNCE, LuckyBounceUnlocksAtHole},
                                                     {VAVE, VaveBonusUnlocksAtHole}};
    IntList weights(std::size(firstHoles), 1);
    if (HoleRules::port().shouldDynamicallyTuneHole(holeid)) weights = ConditionalTuningCritterCardWeighting;

    std::vector<int> pool;
    // A weights list shorter than the table leaves the later kinds out, and the min keeps a longer
    // one from reading past the table.
    for (size_t index = 0; index < std::min(weights.size(), std::size(firstHoles)); ++index) {
        const auto [kind, firstHole] = firstHoles[index];
        // Each unlocked kind goes in as often as its weight says: weights 2 and 1 for the first
        // two kinds give 1, 1, 2. A negative weight counts as 0, since the cast to size_t would
        // otherwise make it enormous.
        if (holeid >= firstHole) pool.insert(pool.end(), static_cast<size_t>(std::max(weights[index], 0)), kind);
    }
    return pool;
}

namespace GameSettings {

std::map<int, Ref<HoleSettings>> Holes;

Ref<HoleSettings> findHole(int holeid) {
    const auto found = Holes.find(holeid);
    return found == Holes.end() ? nullptr : found->second;
}

int getPowerupDropModifierForHole(int holeid) {
    const Ref<HoleSettings> hole = findHole(holeid);
    return hole ? hole->powerupDropModifier : 0;
}

void readHoleData(ByteView bytes) {
    if (bytes.empty()) return;
    std::string problem;
    if (const std::optional<Value> file = Json::parse(viewAsText(bytes), &problem))
        parseHoleData((*file)["holes"]);
    else
        Console::error("error parsing hole data " + problem);
}

// Objects with the ids 5, none and none become holes 5, 6 and 7, and a first object without an id
// becomes hole 0. Each gets a fresh record, so code still holding a Ref to the old one keeps the
// old values. Of two objects with one id, the later stays.
void parseHoleData(const Value& holes) {
    int expectedId = 0;
    for (const Value& object : holes.items()) {
        const Ref<HoleSettings> hole = make<HoleSettings>(expectedId);
        hole->initFromJSONObject(object);
        Holes[hole->holeid] = hole;
        // Wraps because adding 1 to the highest int would be undefined behaviour.
        expectedId = wrappingAdd(hole->holeid, 1);
        noteTutorialHole(*hole);
    }
}

// An existing record is updated in place, so those who hold a Ref to it see the change, unlike
// with parseHoleData. An unknown id gets a new record, filed under the object's own "id" if it has
// one and otherwise under the key.
void modifyHoles(const Value& holeData) {
    for (const auto& [key, object] : holeData.members()) {
        const int id = Value(key).asInt();
        if (const Ref<HoleSettings> hole = findHole(id)) {
            hole->updateFromJSONObject(object);
            continue;
        }
        Console::warning("WARNING: Hole " + key + " not found, attempting creation");
        const Ref<HoleSettings> hole = make<HoleSettings>(id);
        hole->initFromJSONObject(object);
        Holes[hole->holeid] = hole;
    }
}

void verifyHoleData(int holeid) {
    Ref<HoleSettings> hole = findHole(holeid);
    if (!hole) {
        // The new record is stored at once, so the repairs below are kept in the table and not
        // lost with a local copy.
        Holes[holeid] = hole = make<HoleSettings>(holeid);
        Console::error(fmt::format("hole settings not found for hole {}", holeid));
    }

    std::vector<int>& layouts = hole->layouts;
    // Runs from the back, so that erasing an entry shifts only those already checked.
    for (auto index = std::ssize(layouts) - 1; index >= 0; --index) {
        if (HoleRules::port().hasLayout(layouts[index])) continue;
        Console::error(fmt::format("********* invalid layout {} for hole {}", layouts[index], holeid));
        layouts.erase(layouts.begin() + index);
    }
    while (std::ssize(layouts) < MinTableausPerHole) layouts.push_back(fallbackLayout());

    // Done last and on the record itself, so a hole that came with 0 or a negative count is
    // playable from here on.
    if (hole->drawPileCount <= 0) hole->drawPileCount = DrawPileCount;
    if (hole->challenge.empty()) hole->challenge = "clearTab";
}

} // namespace GameSettings
