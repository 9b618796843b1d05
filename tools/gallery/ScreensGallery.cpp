// Opens every screen in the running game, and checks what it logs and what it leaves behind.
#include "ScreensGallery.h"

#include "ContactSheets.h"
#include "Screen.h"
#include "ScreenCases.h"
#include "ScreenCovers.h"
#include "ScreenCycles.h"
#include "ScreenEdges.h"
#include "ScreenOverlaps.h"
#include "ScreenWords.h"
#include "glimmet/GlimTracker.h"
#include "pelmo/app/StageTexts.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/Options.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <tuple>

namespace {

constexpr int PLAYER_HOLE = 12;
constexpr int CELL_SIZE = 680;

bool isWanted(const Screen& screen, const std::vector<std::string>& filters) {
    const auto matches = [&](const std::string& filter) { return screen.name.find(filter) != std::string::npos; };
    return filters.empty() || std::ranges::any_of(filters, matches);
}

// Prints what a step throws.
template <class Step>
bool attempt(const std::string& name, Step step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", name, error.what());
        return false;
    }
}

// The class of each dialog on the stage, without its namespace. Not every dialog enters the open-dialog stack (the
// item panels of the carousel do not), so it looks at every live object.
void noteDialogs(std::set<std::string>& classes) {
    RefCounted::forEachLive([&](const RefCounted& object) {
        const auto* dialog = dynamic_cast<const DialogBase*>(&object);
        if (!dialog || !dialog->stage()) return;
        const std::string name = GlimTracker::className(object);
        const size_t colons = name.rfind("::");
        classes.insert(colons == std::string::npos ? name : name.substr(colons + 2));
    });
}

bool showScreens(const std::vector<const Screen*>& screens, const ScreensOptions& options) {
    drive::Session session({.noGpu = options.checkOnly});
    // The start is the same in every part, so only the first compares its frames.
    session.setDamageChecked(options.part.first == 1);
    session.reach(PLAYER_HOLE);
    session.setDamageChecked(true);
    // The version line of the first seconds after the start is part of no screen.
    StageTexts::removeVersionText();
    ContactSheets sheets(options.folder, CELL_SIZE);
    int faults = 0;
    std::set<std::string> dialogs;
    std::string times;
    for (const Screen* screen : screens) {
        const std::clock_t opened = std::clock();
        if (options.cycles > 0) {
            const bool passed = attempt(screen->name, [&] { cycleScreen(*screen, session, options.cycles); });
            faults += !passed;
            // What a failed screen left open is not the next one's fault.
            if (!passed) attempt(screen->name, [&] { closeScreen(*screen, session); });
            continue;
        }
        faults += !attempt(screen->name, [&] {
            openScreen(*screen, session);
            if (const std::string past = panelsPastTheEdges(); !past.empty()) throw drive::Failure(past);
            if (const std::string peeking = dialogsPeekingIn(); !peeking.empty()) throw drive::Failure(peeking);
            if (const std::string raw = rawWordsShown(); !raw.empty()) throw drive::Failure(raw);
            if (const std::string over = textsOverlapping(); !over.empty()) throw drive::Failure(over);
            if (const std::string covered = textsCovered(); !covered.empty()) throw drive::Failure(covered);
            if (const std::string cases = listsOfMixedCase(); !cases.empty()) throw drive::Failure(cases);
        });
        if (options.back) {
            faults += !attempt(screen->name, [&] { expectBackLeaves(session); });
            faults += !attempt(screen->name, [&] { closeScreen(*screen, session); });
            continue;
        }
        if (!options.dialogsShown.empty()) noteDialogs(dialogs);
        faults += !attempt(screen->name, [&] {
            if (options.checkOnly) return;
            const auto picture = session.picture();
            if (options.jpegQuality > 0) {
                platform::Files::write(options.folder / (screen->name + ".jpg"),
                                       picture->encodeJpeg(options.jpegQuality, clips::Bitmap::Colour::Full));
                return;
            }
            platform::Files::write(options.folder / (screen->name + ".png"), picture->encodePng());
            sheets.add(screen->name, *picture);
        });
        faults += !attempt(screen->name, [&] { closeScreen(*screen, session); });
        times += fmt::format("{} {:.2f}\n", screen->name, static_cast<double>(std::clock() - opened) / CLOCKS_PER_SEC);
    }
    session.finish();
    if (!options.timesTo.empty()) platform::Files::write(options.timesTo, viewAsBytes(times));
    if (!options.dialogsShown.empty()) {
        std::string listing;
        for (const auto& name : dialogs) listing += name + "\n";
        platform::Files::write(options.dialogsShown, viewAsBytes(listing));
    }
    if (options.cycles > 0) {
        fmt::print("{} screens shown {} times each, {} faults\n", screens.size(), options.cycles, faults);
    } else {
        fmt::print("{} screens on {} sheets, {} faults\n", screens.size(), options.checkOnly ? 0 : sheets.finish(),
                   faults);
    }
    return faults == 0;
}

// Each screen's cost as the file has it, in the order of the screens.
std::vector<double> costsOf(const std::vector<const Screen*>& screens, const std::filesystem::path& file) {
    const std::optional<std::string> text = platform::Files::readText(file);
    if (!text) throw drive::Failure("cannot read " + file.string());
    std::map<std::string, double> known;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string name;
        double cost = -1;
        std::string rest;
        if (!(fields >> name >> cost) || cost < 0 || fields >> rest) {
            throw drive::Failure(fmt::format("{}: not a name and a cost: {}", file.string(), line));
        }
        // A screen whose frames several runs share has a line from each.
        known[name] += cost;
    }
    double sum = 0;
    for (const auto& entry : known) sum += entry.second;
    const double mean = known.empty() ? 1 : sum / static_cast<double>(known.size());
    std::vector<double> costs;
    for (const Screen* screen : screens) {
        const auto found = known.find(screen->name);
        costs.push_back(found == known.end() ? mean : found->second);
    }
    return costs;
}

// Where each of the parts begins, and the end: each cut falls where the part before it comes nearest to an even share
// of what the parts before it left, so that a screen that costs more than a share leaves the rest even.
std::vector<size_t> cutsByCost(const std::vector<double>& costs, size_t parts) {
    std::vector<double> before(costs.size() + 1, 0);
    std::partial_sum(costs.begin(), costs.end(), before.begin() + 1);
    std::vector<size_t> cuts{0};
    for (size_t part = 1; part < parts; ++part) {
        const double done = before[cuts.back()];
        const double share = done + (before.back() - done) / static_cast<double>(parts - part + 1);
        // One screen at least for this part and for each one after it.
        const size_t lowest = cuts.back() + 1;
        const size_t highest = costs.size() - (parts - part);
        size_t cut = lowest;
        while (cut < highest && before[cut + 1] <= share) ++cut;
        if (cut < highest && before[cut + 1] - share < share - before[cut]) ++cut;
        cuts.push_back(cut);
    }
    cuts.push_back(costs.size());
    return cuts;
}

} // namespace

std::vector<const Screen*>& Screen::all() {
    static std::vector<const Screen*> screens;
    return screens;
}

Screen::Screen(std::string screenName, Step openStep, Step closeStep)
    : name(std::move(screenName))
    , open(std::move(openStep))
    , close(std::move(closeStep)) {
    all().push_back(this);
}

bool saveScreens(const ScreensOptions& options) {
    auto screens = Screen::all();
    std::erase_if(screens, [&](const Screen* screen) { return !isWanted(*screen, options.filters); });
    std::ranges::sort(screens, {}, [](const Screen* screen) {
        return std::tuple{screen->apart, screen->last, screen->name};
    });
    // Part K of N: from the (K - 1)/N of the screens to K/N of them, or of their costs.
    const auto part = static_cast<size_t>(options.part.first);
    const auto parts = static_cast<size_t>(options.part.second);
    const size_t chosen = screens.size();
    size_t first = chosen * (part - 1) / parts;
    size_t last = chosen * part / parts;
    if (!options.costs.empty() && chosen >= parts) {
        std::vector<double> costs;
        if (!attempt("screens", [&] { costs = costsOf(screens, options.costs); })) return false;
        const std::vector<size_t> cuts = cutsByCost(costs, parts);
        first = cuts[part - 1];
        last = cuts[part];
    }
    screens = std::vector<const Screen*>(screens.begin() + static_cast<std::ptrdiff_t>(first),
                                         screens.begin() + static_cast<std::ptrdiff_t>(last));
    std::tie(platform::options().width, platform::options().height) = options.size;
    platform::options().locale = options.locale;

    // From the start, so that the census of a cycle and the list of dialogs shown know every object.
    if (options.cycles > 0 || !options.dialogsShown.empty()) RefCounted::trackLive();
    bool passed = false;
    attempt("screens", [&] {
        if (screens.empty()) throw drive::Failure("no screen matches");
        passed = showScreens(screens, options);
    });
    return passed;
}
