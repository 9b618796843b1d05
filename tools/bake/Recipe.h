// One line of the bake list: a file to make, and what it is made from.
#pragma once

#include "platform/Files.h"

#include <string>
#include <vector>

struct Recipe {
    // Throws std::runtime_error for a line that is not a recipe.
    static std::vector<Recipe> readList(const platform::Path& list);

    std::string line;
    bool isAtlas = false;
    // In the packaged folder.
    platform::Path file;
    std::string clip;
    int width = 0;
    int height = 0;
    // Pixels to a unit of the drawing.
    double density = 1;
    // Files and folders under assets/ on which the result depends.
    std::vector<platform::Path> sources;
    // Those among them that are plain SVG pictures, each to become a texture of the atlas.
    std::vector<platform::Path> plainPictures;
};
