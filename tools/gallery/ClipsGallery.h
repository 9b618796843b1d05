// The `clips` command.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ClipsOptions {
    std::filesystem::path folder;
    std::vector<std::string> filters;
    std::string locale = "en-US";
    double scale = 1;
    int cellSize = 520;
    bool showAreas = false;
};

// Builds every frame of the chosen clips, and saves the labelled ones and samples of the rest. Logs each fault.
void saveClips(const ClipsOptions& options);
