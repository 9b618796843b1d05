// Where layouts are found, and the tableaux of the hole in play.
#include "pelmo/model/courses/HoleLayouts.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace {

// Finds layouts by id and hands out the tableaux of the hole in play, one after another.
// getTableau serves from the cache and reads files on a miss, while makeLayout goes past the cache
// for a downloaded file. setCourses fills the list through makeLayout, and getNextLayout walks it
// in a circle. The list holds its own Refs, so clearing the cache does not disturb a hole in play.
struct Layouts {
    std::map<int, Ref<HoleLayout>> cache;
    // An entry may be empty for a layout that could not be read, which keeps places in step with
    // the list of ids.
    std::vector<Ref<HoleLayout>> tableaux;
    // Index of the tableau to hand out next, kept below the length of a list that is not empty.
    int nextTableau = 0;
};

Layouts& state() {
    return immortal<Layouts>();
}

Ref<HoleLayout> readLayout(const std::optional<platform::Path>& file) {
    const auto text = file ? platform::Files::readText(*file) : std::nullopt;
    // No file, no readable text and a text that does not build all give an empty result.
    return text ? HoleLayout::fromText(*text) : nullptr;
}

// A downloaded layout that does not build is set aside, and the packaged one read in its place.
Ref<HoleLayout> readLayout(int id) {
    using namespace HoleLayoutsMobile;
    const std::string name = generatePath(generateFilename(id));
    const std::optional<platform::Path> file = GameAssets::locate(name);
    const std::optional<platform::Path> packaged = GameAssets::locatePackaged(name);
    if (Ref<HoleLayout> layout = readLayout(file)) return layout;
    // Equal paths mean that the packaged file itself has just failed or that neither was found, so
    // there is nothing else to try.
    if (file == packaged || !GameAssets::setAsideCached(name, "not a layout that can be dealt")) return nullptr;
    return readLayout(packaged);
}

} // namespace

namespace HoleLayoutsMobile {

Ref<HoleLayout> getTableau(int id) {
    if (const auto cached = state().cache.find(id); cached != state().cache.end()) return cached->second;

    Console::info(fmt::format("Loading {} for tableau {}", generateFilename(id), id));
    const Ref<HoleLayout> layout = readLayout(id);
    if (!layout) Console::info(fmt::format("Unable to load tableau {}", id));
    // An empty layout is not stored, so the next call looks for the file again.
    addToCache(id, layout);
    return layout;
}

int getRandomLayoutId() {
    return toInt(platform::Random::nextForCards() * GameSettings::HIGHEST_NORMAL_LAYOUT);
}

void addToCache(int id, const Ref<HoleLayout>& layout) {
    if (layout) state().cache[id] = layout;
}

void clearCache() {
    state().cache.clear();
}

std::string generateFilename(int id) {
    // Pads to three digits: 7 gives Pelmo007_layout.json, while 1234 keeps all its digits.
    return fmt::format("Pelmo{:03}_layout.json", id);
}

std::string generatePath(const std::string& name) {
    return "layouts/" + name;
}

} // namespace HoleLayoutsMobile

namespace HoleLayouts {

Ref<HoleLayout> getLayout(int id) {
    return HoleLayoutsMobile::getTableau(id);
}

Ref<HoleLayout> makeLayout(int id) {
    Console::info(fmt::format("makeLayout {}", id));
    // Read anew when it was downloaded.
    const std::string name = HoleLayoutsMobile::generatePath(HoleLayoutsMobile::generateFilename(id));
    // With equal paths there is no separate download, so the cached copy will do.
    if (GameAssets::locate(name) == GameAssets::locatePackaged(name)) return getLayout(id);
    const Ref<HoleLayout> downloaded = readLayout(id);
    // The fresh copy does not go into the cache. When it cannot be read, getLayout may still have
    // an earlier one.
    return downloaded ? downloaded : getLayout(id);
}

// Loads every layout at once but carries the position over from the old list; resetLayoutIndex is
// what starts again from the first. With the position at 4, a new list of three continues at 1.
void setCourses(const std::vector<int>& layoutIds) {
    state().tableaux.clear();
    for (const int id : layoutIds) state().tableaux.push_back(makeLayout(id));
    // A shorter list than before must not leave the next deal beyond its end.
    if (!state().tableaux.empty()) state().nextTableau %= getCourseLength();
}

void resetLayoutIndex() {
    state().nextTableau = 0;
}

Ref<HoleLayout> getNextLayout() {
    // Also keeps the remainders below from dividing by zero.
    if (getCourseLength() == 0) return nullptr;
    const int index = state().nextTableau % getCourseLength();
    // Moves on even when the tableau returned is empty. In a list of three, index 2 is followed by
    // 0.
    state().nextTableau = (index + 1) % getCourseLength();
    return state().tableaux[index];
}

int CurrentLayoutIndex() {
    return state().nextTableau;
}

std::vector<int> getCourseCardCounts() {
    std::vector<int> counts;
    // A missing layout counts as 0 cards, so the counts line up with the list.
    for (const auto& layout : state().tableaux) counts.push_back(layout ? static_cast<int>(layout->Cards.size()) : 0);
    return counts;
}

int getCourseLength() {
    return static_cast<int>(state().tableaux.size());
}

} // namespace HoleLayouts
