// pelmo-holes: checks and tunes the packaged holes.
#include "Commands.h"
#include "base/Json.h"
#include "base/NumberOption.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/model/courses/MapCourses.h"
#include "platform/Files.h"

#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

// Progression holes are numbered from 1 to this.
constexpr int LAST_PROGRESSION_HOLE = 99'999;

// Both a missing file and malformed JSON end in an exception. The handlers in main print its
// message and exit with 1, so callers need no check of their own.
Value readPackaged(const std::string& name) {
    const auto text = GameAssets::readPackagedText(name);
    if (!text) throw std::runtime_error(name + " is not packaged");
    return Json::parseOrThrow(*text);
}

// The last hole of the map's courses, as the packaged course file has them.
int lastMapHole() {
    // Stays 0 when no course belongs to the progression. A course that starts at hole 21 with 10
    // holes ends at 21 + 10 - 1 = 30, and the greatest such end wins, whatever the order of the
    // courses.
    int last = 0;
    // Held here: a loop over a member of the temporary would outlive it.
    const Value courses = readPackaged("holes/courses.json");
    for (const auto& [key, course] : courses.members()) {
        if (course["id"].asInt() > MapCourses::LAST_PROGRESSION_ID) continue;
        last = std::max(last, course["firstHoleID"].asInt() + course["numHoles"].asInt() - 1);
    }
    return last;
}

// Turns "100,120-122" into 100, 120, 121, 122. Order and repeats are kept as written, and an empty
// list gives no holes, which main reads as the option not being given.
std::vector<int> holesOf(const std::string& list) {
    std::vector<int> ids;
    if (list.empty()) return ids;
    for (const std::string& part : Text::split(list, ",")) {
        // Searched from the second character, so a leading minus is not taken for the dash of a
        // run: "-5" is read as one number and refused for being below 1.
        const size_t dash = part.find('-', 1);
        const auto first = parseLeadingInt(std::string_view(part).substr(0, dash));
        const auto last = dash == part.npos ? first : parseLeadingInt(std::string_view(part).substr(dash + 1));
        // Writing the numbers back and comparing them with the part refuses what a lenient parse
        // might let through, such as "007" or "12x". The bounds come first, so both numbers are
        // known to exist before they are used.
        if (!first || !last || *first < 1 || *last < *first || *last > LAST_PROGRESSION_HOLE ||
            std::to_string(*first) + (dash == part.npos ? "" : "-" + std::to_string(*last)) != part)
            throw std::invalid_argument("'" + part + "' is neither a hole nor a run of holes such as 120-125");
        for (auto id = *first; id <= *last; ++id) ids.push_back(static_cast<int>(id));
    }
    return ids;
}

// Joins neighbours that rise by one: 3, 4, 5, 9 with ", " and "-" becomes "3-5, 9". The ids should
// be sorted, as runs are only seen between adjacent entries; a repeat starts a new run.
std::string runsOf(const std::vector<int>& ids, std::string_view separator, std::string_view to) {
    std::string text;
    // Here last stops at the end of a run, and the step moves both indexes to the entry after it.
    for (size_t first = 0, last = 0; first < ids.size(); first = ++last) {
        while (last + 1 < ids.size() && ids[last + 1] == ids[last] + 1) ++last;
        text += (text.empty() ? "" : std::string(separator)) +
                (first == last ? std::to_string(ids[first]) : fmt::format("{}{}{}", ids[first], to, ids[last]));
    }
    return text;
}

int main(int argc, char** argv) {
    CLI::App app("Checks and tunes the packaged holes.");
    // Exactly one subcommand must be given, which lets the end of main take anything but play and
    // validate to be estimate.
    app.require_subcommand(1);
    const auto* validating = app.add_subcommand("validate", "Check all courses, holes and layouts");
    int games = 200;
    auto* estimating = app.add_subcommand("estimate", "Print a tuning table from simulated games");
    estimating->add_option("--games", games, "Games for each hole")->check(numberWithin(10, 100000));
    std::string estimateFile;
    estimating->add_option("--tune", estimateFile,
                           "A tuning table whose rows of new or changed holes to work out anew, keeping the others");
    std::vector<int> range;
    int seeds = 20;
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of
    // one worker.
    int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto* playing = app.add_subcommand("play", "Let the bot play the real game, and print how it fared at each hole");
    playing->add_option("range", range, "FIRST LAST: the holes to play; all of them when not given")
        ->expected(2)
        ->check(numberWithin(1, LAST_PROGRESSION_HOLE));
    std::string holeList;
    playing->add_option("--holes", holeList, "The holes to play in place of a range, as 100,120-125")
        ->excludes(playing->get_option("range"));
    playing->add_option("--seeds", seeds, "Games for each hole")->check(numberWithin(1, 10000));
    int leastWins = 0;
    playing->add_option("--least-wins", leastWins, "Fail when a hole wins less than this percentage of its games")
        ->check(numberWithin(0, 100));
    playing->add_option("--jobs", workers, "Processes that play at once; one for each core when not given")
        ->check(numberWithin(1, 256));
    std::string tuningFile;
    playing->add_option("--tune", tuningFile, "A tuning table whose star thresholds to set from the bot's scores")
        ->check(CLI::ExistingFile);
    bool anew = false;
    playing->add_flag("--anew", anew, "Also tune rows that have the stars that players play")->needs("--tune");
    std::string plotFile;
    playing->add_option("--plot", plotFile, "An SVG file for a plot of the win rates");
    std::string recordFile;
    playing->add_option("--record", recordFile, "A file for one line a game, to compare the games of two builds");
    // Returns from main by itself on a bad option or a request for help. The variables bound above
    // hold the user's values only from here on.
    CLI11_PARSE(app, argc, argv);
    if (playing->parsed()) {
        try {
            std::vector<int> holes = holesOf(holeList);
            if (holeList.empty()) {
                // Within the try block, because reading the course file can throw.
                if (range.empty()) range = {1, lastMapHole()};
                for (int hole = range[0]; hole <= range[1]; ++hole) holes.push_back(hole);
            }
            constexpr double PERCENT = 100;
            // The option is a percentage and play takes a share, so 85 is passed as 0.85.
            return play(holes, seeds, workers, leastWins / PERCENT, tuningFile, anew, plotFile, recordFile);
        } catch (const std::exception& error) {
            fmt::print(stderr, "{}\n", error.what());
            return 1;
        }
    }

    // No download of a player's may hide a packaged file.
    const platform::TemporaryFolder data;
    // Set before either command reads a packaged file. The folder object is declared outside the
    // try block, so it lasts until main returns.
    platform::Files::setDataDir(data.path());
    try {
        return validating->parsed() ? validate() : estimate(games, estimateFile);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
