// Checks that the packaged courses, holes and layouts fit together.
#include "Commands.h"
#include "base/Value.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/rules/CardValue.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "platform/Files.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <iterator>
#include <set>

namespace {

// Walks the packaged layouts first and then the courses with their holes, and passes every finding
// through one reporting function that prints a line and raises a shared counter. A failed check
// does not end the run, so a single pass lists the faults of many files. While holes are checked,
// the slot types, helpers and objectives they use are gathered in a second shared record, which is
// judged only after the last course. The hole data must be parsed before any course is visited,
// because holes are looked up by id. The counter decides the exit status.
int faults = 0;

// What the map's holes deal and ask, all told: every kind should turn up somewhere.
struct Coverage {
    // Slot types as written in the layouts, gathered by checkHole from each layout that a hole
    // names.
    std::set<std::string> slotTypes;
    // Filled from two sources: slots that deal a fixed helper, and the bonus cards of the hole
    // itself.
    std::set<int> helpers;
    std::set<std::string> objectives;
};
// Shared by checkHole, which adds to it, and checkCoverage, which reads it. It means something
// only once all courses have been walked.
Coverage seen;

// The helper card that a slot of this type deals, or 0.
int helperOfSlot(std::string_view type) {
    // A type outside this table gives 0, which checkHole takes as no helper and does not record.
    constexpr std::pair<std::string_view, int> FIXED[] = {
        {"P01", BONUS_SKYBALL}, {"P02", BONUS_WORM},        {"P03", BONUS_EXPLOSIVE},
        {"P04", BONUS_CHANCE},  {"P05", BONUS_LUCKYBOUNCE}, {"P09", BONUS_VAVE},
    };
    const auto found = std::ranges::find(FIXED, type, &std::pair<std::string_view, int>::first);
    return found != std::end(FIXED) ? found->second : 0;
}

// Returns nothing, so a caller can write "return require(false, ...)" to report and leave in one
// step when the rest of its checks would have no data to work on.
void require(bool holds, const std::string& subject, std::string_view complaint) {
    if (holds) return;
    ++faults;
    fmt::print("{}: {}\n", subject, complaint);
}

int countOf(const HoleLayout& layout, std::string_view type) {
    return static_cast<int>(std::ranges::count(layout.Cards, type, &LayoutCardPosition::Type));
}

// Takes away free cards until none is left: a cycle of covers, or a key under its own lock, stops it short.
bool canBeCleared(const HoleLayout& layout) {
    // A copy, since the search lowers the cover counts and erases cards as it goes.
    std::vector<LayoutCardPosition> left = layout.Cards;
    // Free means that no card lies on it and that no card of its lock's type is left. A card that
    // is itself of that type counts too, so it can never free itself.
    const auto isFree = [&](const LayoutCardPosition& slot) {
        return slot.Coverage == 0 &&
               (slot.HazardLock.empty() || std::ranges::count(left, slot.HazardLock, &LayoutCardPosition::Type) == 0);
    };
    while (!left.empty()) {
        // Taking the first free card is enough, with no other order to try: a removal only lowers
        // cover counts and takes away lock types, so it never blocks a card that was free.
        const auto next = std::ranges::find_if(left, isFree);
        if (next == left.end()) return false;
        // If A covers B, B starts with a count of 1, and removing A brings it to 0, so B is free
        // in the next round. A count higher than the number of cards that really cover it never
        // reaches 0, and the layout fails.
        for (LayoutCardPosition& slot : left)
            if (std::ranges::count(next->Covering, slot.ID) > 0) --slot.Coverage;
        // Erased only after the covers are lowered, because next points into this vector.
        left.erase(next);
    }
    return true;
}

void checkLayout(int id) {
    const std::string subject = fmt::format("layout {}", id);
    const auto layout = HoleLayouts::getLayout(id);
    if (!layout) return require(false, subject, "cannot be read");

    require(canBeCleared(*layout), subject, "cannot be cleared");
    for (const LayoutCardPosition& slot : layout->Cards) {
        // The lock must name a type that occurs in the same layout. Without this check a lock on
        // an absent type would pass canBeCleared, since nothing would hold it shut.
        require(slot.HazardLock.empty() || countOf(*layout, slot.HazardLock) > 0, subject, "a lock has no hazard");
        // Face down is allowed for a card that is covered or locked. One with a cover count of 0
        // and no lock must be face up.
        require(slot.Coverage > 0 || !slot.Facedown || !slot.HazardLock.empty(), subject, "a free card is face down");
    }
}

// The game shows a lesson only when the first tableau has the card that it is about.
void checkLesson(const HoleSettings& hole, const std::string& subject, const HoleLayout& first) {
    const std::map<std::string, std::string_view> needs = {
        {"waterHazards", SlotType::WATER}, {"sandHazards", SlotType::WEDGE_CANDIDATE},
        {"roughHazards", SlotType::ROUGH}, {"crabHazards", SlotType::CRABGRASS},
        {"helper cards", "P02"},           {"luckyBounce", "P05"},
    };
    // A hole with no tutorial, or with one that is not listed here, passes unchecked.
    const auto need = needs.find(hole.tutorial);
    if (need == needs.end()) return;
    // The card must also be uncovered: a water slot under another card does not count for the
    // water lesson.
    const auto isShown = [&](const auto& slot) { return slot.Type == need->second && slot.Coverage == 0; };
    require(std::ranges::any_of(first.Cards, isShown), subject, "its lesson has no card to point at");
}

void checkHole(int id) {
    const std::string subject = fmt::format("hole {}", id);
    const auto hole = GameSettings::findHole(id);
    if (!hole || hole->layouts.empty()) return require(false, subject, "has no layouts");

    // Summed over all the hole's layouts, for the flawless check below.
    int cards = 0;
    for (const int layoutId : hole->layouts) {
        const auto layout = HoleLayouts::getLayout(layoutId);
        if (!layout) return require(false, subject, "names a missing layout");
        cards += static_cast<int>(layout->Cards.size());
        for (const LayoutCardPosition& slot : layout->Cards) {
            seen.slotTypes.insert(slot.Type);
            if (const int helper = helperOfSlot(slot.Type)) seen.helpers.insert(helper);
        }
    }
    // The first holes are lessons, which deal no helper cards of their own.
    if (id >= GameSettings::SkyballUnlocksAtHole)
        std::ranges::copy(hole->bonusCards(), std::inserter(seen.helpers, seen.helpers.end()));
    seen.objectives.insert(hole->challenge);
    // The loop above has already left the function if any layout was missing, so the first one can
    // be dereferenced here.
    checkLesson(*hole, subject, *HoleLayouts::getLayout(hole->layouts.front()));

    const bool needsFlawless = hole->challenge == ChallengeTypes::FLAWLESS || hole->challenge == ChallengeTypes::PELMO;
    const auto& stars = hole->starCriteria;
    require(ChallengeTypes::isKnown(hole->challenge), subject, "has an unknown objective");
    require(!ChallengeTypes::requiresParam(hole->challenge) || hole->challengeParam > 0, subject, "has no target");
    require(!needsFlawless || cards > GameSettings::FlawlessTrigger, subject, "has too few cards for flawless mode");
    // The size is tested first, which keeps the indexing within bounds. Thresholds of 250, 500 and
    // 750 pass, while 250, 250 and 500 fail, as each must be greater than the last.
    require(stars.size() == 3 && 0 < stars[0] && stars[0] < stars[1] && stars[1] < stars[2], subject,
            "needs three rising star thresholds");
    require(hole->drawPileCount <= GameSettings::MaxDrawCardsLeft, subject, "its pile is too large to pay a bonus");
}

void checkCourse(const Value& course, const Value& strings, const Value& maps) {
    const int id = course["id"].asInt();
    const int firstHole = course["firstHoleID"].asInt();
    const int holes = course["numHoles"].asInt();
    const std::string subject = fmt::format("course {}", id);

    // The extension in the course file is replaced, so a course that names theme.mp3 is looked up
    // as sounds/theme.ogg.
    const auto tune = std::filesystem::path("sounds") / course["soundFile"].asString();
    require(GameAssets::fileExists(std::filesystem::path(tune).replace_extension(".ogg").string()), subject,
            "its music is not packaged");
    require(GameAssets::fileExists("textures/holes/" + course["backgroundFile"].asString()), subject,
            "its background is not packaged");
    for (int index = 0; index < holes; ++index) checkHole(firstHole + index);
    // Courses beyond the progression need only their music, background and holes. What follows
    // concerns the map.
    if (id > MapCourses::LAST_PROGRESSION_ID) return;

    const auto hasPins = [&](const Value& map) {
        // The map must belong to this course and have exactly one entry for each hole.
        return map["course"] == course["mapType"] && std::ssize(map["holes"].items()) == holes;
    };
    require(std::ranges::any_of(maps.items(), hasPins), subject, "its map lacks pins");
    require(GameAssets::fileExists(fmt::format("textures/maps/Map_{}.jpg", course["mapType"].asString())), subject,
            "its map is not packaged");
    require(GameAssets::fileExists(fmt::format("textures/welcome/{}.jpg", course["mapType"].asString())), subject,
            "its welcome picture is not packaged");
    require(strings.has(course["name"].asString()), subject, "its name has no text");
    // Hole ids run on without gaps from course to course: with 10 holes to a course, course 3
    // would have to start at (3 - 1) * 10 + 1 = 21.
    require(holes == MapCourses::MAP_HOLES_PER_COURSE && firstHole == (id - 1) * holes + 1, subject,
            "its hole ids are out of step");
}

void checkCoverage() {
    const std::string subject = "the holes";
    for (const std::string_view type :
         {SlotType::WEDGE_CANDIDATE, SlotType::SAND_TRAP, SlotType::WATER, SlotType::ROUGH, SlotType::CRABGRASS})
        require(seen.slotTypes.contains(std::string(type)), subject, fmt::format("deal no {} slot", type));
    // The chance card does nothing, and the joker comes as a power-up.
    for (const int helper : {BONUS_SKYBALL, BONUS_WORM, BONUS_EXPLOSIVE, BONUS_LUCKYBOUNCE, BONUS_VAVE})
        require(seen.helpers.contains(helper), subject, fmt::format("deal no helper card of kind {}", helper));
    // The sweeper belongs to a developer's switch, which gives any hole its timed mode.
    for (const std::string_view objective : ChallengeTypes::all())
        require(objective == ChallengeTypes::SWEEPER || seen.objectives.contains(std::string(objective)), subject,
                fmt::format("never ask for {}", objective));
}

// The ids of the layouts in the packaged folder, in order.
std::vector<int> packagedLayouts() {
    std::vector<int> ids;
    for (const platform::Path& file : platform::Files::list(platform::Files::packagedDir() / "layouts")) {
        // Stays at -1 when no number can be read, as from_chars leaves its target alone on
        // failure.
        int id = -1;
        const std::string name = file.filename().string();
        const auto [end, error] =
            std::from_chars(name.data() + std::min<size_t>(name.size(), 5), name.data() + name.size(), id);
        // The number may be followed by other text and still parse, so the name is built again
        // from the id and compared whole. That also turns away leading zeros that generateFilename
        // would not write.
        if (error == std::errc() && id >= 0 && name == HoleLayoutsMobile::generateFilename(id))
            ids.push_back(id);
        else
            require(false, file.string(), "is not named as a layout");
    }
    std::ranges::sort(ids);
    return ids;
}

} // namespace

int validate() {
    // Every packaged layout, the shapes' and each one-off's, whatever its id.
    const std::vector<int> layouts = packagedLayouts();
    require(std::ranges::count(layouts, GameSettings::PLACEHOLDER_LAYOUT) > 0, "the layouts", "lack the placeholder");
    for (const int id : layouts) checkLayout(id);

    // Must come before the courses, whose holes checkHole finds through GameSettings.
    GameSettings::parseHoleData(readPackaged("holes/hole_layouts.json")["holes"]);
    const Value courses = readPackaged("holes/courses.json");
    const Value strings = readPackaged("strings/en-US.json");
    const Value positions = readPackaged("holes/map_positions.json");
    // Finds gaps by key, while the loop after it checks whatever courses are there, those with
    // higher ids included.
    for (int id = 1; id <= GameSettings::MaxAvailableCourse; ++id)
        require(courses.has(fmt::format("course_{}", id)), fmt::format("course {}", id), "is missing");
    for (const auto& [key, course] : courses.members()) checkCourse(course, strings, positions["maps"]);

    checkCoverage();
    fmt::print("{} courses and {} holes checked: {} faults\n", courses.size(), GameSettings::Holes.size(), faults);
    return faults == 0 ? 0 : 1;
}
