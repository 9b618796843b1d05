// The `screens` command.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ScreensOptions {
    std::filesystem::path folder;
    std::vector<std::string> filters;
    std::pair<int, int> size{1024, 768};
    std::string locale = "en-US";
    bool checkOnly = false;
    // Each picture as a JPEG of this quality in place of a PNG, and no contact sheets: for the pictures of documents.
    int jpegQuality = 0;
    // Above 0: each screen is opened and closed that often, and nothing may be left behind. No pictures are taken.
    int cycles = 0;
    // Presses Back on each screen's top dialog, which must leave unless it waits for its own answer.
    bool back = false;
    // Part `first` of `second` parts, counted from 1: of the chosen screens in the order of their names, cut into that
    // many runs of screens one after another, as even as they go, only that run. Every screen falls in one part.
    std::pair<int, int> part{1, 1};
    // When set, the parts are cut by the costs written there, a line of a screen's name and a number each, so that the
    // parts cost about the same; a screen that is not there costs what the mean one does. Each part still holds one
    // screen at least, while there are as many screens as parts.
    std::filesystem::path costs;
    // When set, the seconds of processor time that each screen took, from its opening to its close, are written there
    // in the same form.
    std::filesystem::path timesTo;
    // When set, the classes of the dialogs that the screens showed are written there, one a line.
    std::filesystem::path dialogsShown;
};

// Runs the game, and opens, photographs and closes each chosen screen. Prints each fault; false when there was one.
bool saveScreens(const ScreensOptions& options);
