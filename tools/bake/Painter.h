// Turns a recipe into the contents of its files.
#pragma once

#include "Recipe.h"

struct Baked {
    // PNG, or JPEG when the recipe's file ends in ".jpg".
    Bytes picture;
    // Empty unless the recipe is an atlas.
    std::string layout;
};

// Throws when the art is faulty or does not fit.
Baked paint(const Recipe& recipe, const platform::Path& assets);
