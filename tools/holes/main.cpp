// pelmo-holes: checks and tunes the packaged holes.
#include "Commands.h"
#include "base/Json.h"
#include "pelmo/core/GameAssets.h"
#include "platform/Files.h"

#include <CLI/CLI.hpp>

Value readPackaged(const std::string& name) {
    const auto text = GameAssets::readPackagedText(name);
    if (!text) throw std::runtime_error(name + " is not packaged");
    return Json::parseOrThrow(*text);
}

int main(int argc, char** argv) {
    CLI::App app("Checks and tunes the packaged holes.");
    app.require_subcommand(1);
    const auto* validating = app.add_subcommand("validate", "Check all courses, holes and layouts");
    int games = 200;
    app.add_subcommand("estimate", "Print assets/holes/tuning.txt anew from simulated games")
        ->add_option("--games", games, "Games for each hole")
        ->check(CLI::Range(10, 100000));
    CLI11_PARSE(app, argc, argv);

    // No download of a player's may hide a packaged file.
    const platform::TemporaryFolder data;
    platform::Files::setDataDir(data.path());
    try {
        return validating->parsed() ? validate() : estimate(games);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
