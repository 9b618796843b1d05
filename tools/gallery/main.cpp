// pelmo-gallery: saves pictures of the game's art, and fails on anything that is malformed or missing.
#include "ClipsGallery.h"
#include "base/Log.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app("Saves pictures of Tolvane Pelmo's art.", "pelmo-gallery");
    app.require_subcommand(1);

    ClipsOptions clipsOptions;
    CLI::App* clips = app.add_subcommand("clips", "Render clips, and contact sheets of them");
    clips->add_option("DIR", clipsOptions.folder, "Where the pictures go")->required();
    clips->add_option("FILTER", clipsOptions.filters, "Only clips whose name or file name contains one of these");
    clips->add_option("--scale", clipsOptions.scale, "Pixels to a unit")->check(CLI::Range(0.1, 8.0));
    clips->add_option("--cell", clipsOptions.cellSize, "Longest side of a picture on a sheet")
        ->check(CLI::Range(50, 1500));
    clips->add_option("--locale", clipsOptions.locale, "The language of fields with a string key");
    clips->add_flag("--areas", clipsOptions.showAreas, "Outline text fields and invisible areas");
    CLI11_PARSE(app, argc, argv);

    int problems = 0;
    const auto counter =
        Log::subscribe([&](Log::Level level, const std::string&) { problems += level >= Log::Level::Warning; });
    if (*clips) Log::guarded("clips", [&] { saveClips(clipsOptions); });
    return problems == 0 ? 0 : 1;
}
