// pelmo-gallery: saves pictures of the game's art, and fails on anything that is malformed or missing.
#include "ClipsGallery.h"
#include "ScreensGallery.h"
#include "base/Log.h"
#include "base/NumberOption.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdlib>
#include <string_view>

namespace {

// The bounds of a window's side, and of the parts that the screens are cut into.
constexpr int MIN_SIDE = 320;
constexpr int MAX_SIDE = 4096;
constexpr int MOST_PARTS = 1000;

} // namespace

// Exits with 0 when the chosen command met no fault, 1 when it met one, and 2 for a part that is
// out of range. What CLI11 itself rejects, and a request for help, leave through CLI11_PARSE with
// the library's own code.
int main(int argc, char** argv) {
    CLI::App app("Saves pictures of Tolvane Pelmo's art.", "pelmo-gallery");
    // Exactly one subcommand has to be given, so just one of the two branches at the end of main
    // does any work.
    app.require_subcommand(1);

    ClipsOptions clipsOptions;
    CLI::App* clips = app.add_subcommand("clips", "Render clips, and contact sheets of them");
    clips->add_option("DIR", clipsOptions.folder, "Where the pictures go")->required();
    clips->add_option("FILTER", clipsOptions.filters, "Only clips whose name or file name contains one of these");
    clips->add_option("--scale", clipsOptions.scale, "Pixels to a unit")->check(numberWithin(0.1, 8.0));
    clips->add_option("--cell", clipsOptions.cellSize, "Longest side of a picture on a sheet")
        ->check(numberWithin(50, 1500));
    clips->add_option("--locale", clipsOptions.locale, "The language of fields with a string key");
    clips->add_flag("--areas", clipsOptions.showAreas, "Outline text fields and invisible areas");

    ScreensOptions screensOptions;
    CLI::App* screens = app.add_subcommand("screens", "Open the game's screens one by one, and save pictures of them");
    screens->add_option("DIR", screensOptions.folder, "Where the pictures go")->required();
    screens->add_option("FILTER", screensOptions.filters, "Only screens whose name contains one of these");
    // The delimiter splits one argument into the pair's two numbers, and the check then runs on
    // each: 1365x768 is tested as 1365 and as 768.
    screens->add_option("--size", screensOptions.size, "The window, as in 1365x768")
        ->delimiter('x')
        ->check(numberWithin(MIN_SIDE, MAX_SIDE));
    screens->add_option("--locale", screensOptions.locale, "The game's language");
    screens->add_flag("--check", screensOptions.checkOnly, "Draw and save nothing");
    screens
        ->add_option("--jpeg", screensOptions.jpegQuality,
                     "Save each picture as a JPEG of this quality, and no contact sheets")
        ->check(numberWithin(1, 100));
    // The check sees K and N one at a time and can't compare them; that is done once parsing is
    // over.
    screens
        ->add_option("--part", screensOptions.part,
                     "Only part K of N of the screens, as in 2/8, each part a run of them")
        ->delimiter('/')
        ->check(numberWithin(1, MOST_PARTS));
    screens->add_option("--costs", screensOptions.costs,
                        "Cut the parts by the costs in this file, a line of a screen's name and a number each");
    screens->add_option("--times-to", screensOptions.timesTo,
                        "Write there the seconds of processor time that each screen took, as --costs reads them");
    screens->add_option("--dialogs-shown", screensOptions.dialogsShown,
                        "Write there the class of each dialog that a screen showed");
    // Starts at 1 because 0, the default, means that no cycles are run and each screen is opened
    // just once.
    screens
        ->add_option("--cycle", screensOptions.cycles,
                     "Open and close each screen this often, and fail on what that leaves behind")
        ->check(numberWithin(1, 1000));
    screens->add_flag("--back", screensOptions.back,
                      "Press Back on each screen's top dialog, and fail where it stays though it waits for no answer");
    int shortCycles = 0;
    screens->add_option("--short", shortCycles, "As many cycles in place of --cycle, unless PELMO_LONG is 1")
        ->check(numberWithin(1, 1000));
    CLI11_PARSE(app, argc, argv);
    // Without this, 3/2 would get by, as both numbers are within bounds. For ten screens
    // saveScreens would then reckon a run from 10 * 2 / 2 = 10 to 10 * 3 / 2 = 15, past the end of
    // its list.
    if (const auto [part, parts] = screensOptions.part; parts < 1 || part < 1 || part > parts) {
        fmt::print(stderr, "--part: K/N with 1 <= K <= N\n");
        return 2;
    }
    const char* longRun = std::getenv("PELMO_LONG");
    // Has to follow the parsing, since --short overrides --cycle whichever comes first. With
    // --cycle 50 --short 3 it runs 3 cycles, or 50 when PELMO_LONG is exactly "1"; with --short
    // alone and PELMO_LONG=1, cycles stays 0. The null test comes first because a string_view
    // can't be made from a null pointer.
    if (shortCycles > 0 && !(longRun && std::string_view(longRun) == "1")) screensOptions.cycles = shortCycles;
    if (*screens) return saveScreens(screensOptions) ? 0 : 1;

    int problems = 0;
    // Clips are judged by the log, unlike screens, which count their own faults: each message of
    // level Warning or above adds one. The subscription has to stand before saveClips starts, or
    // early messages would go uncounted.
    const auto counter =
        Log::subscribe([&](Log::Level level, const std::string&) { problems += level >= Log::Level::Warning; });
    if (*clips) Log::guarded("clips", [&] { saveClips(clipsOptions); });
    return problems == 0 ? 0 : 1;
}
