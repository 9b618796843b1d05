/*
 * Parsing stops at the first line that is not a recipe, so a caller gets the whole list or an
 * exception.
 */
#include "Recipe.h"

#include <fmt/format.h>
#include <sstream>

namespace {

Recipe parse(const std::string& line) {
    Recipe recipe;
    recipe.line = line;
    std::istringstream words(line);
    std::string kind;
    char times = 0;
    words >> kind >> recipe.file >> recipe.clip >> recipe.width >> times >> recipe.height >> recipe.density;
    if (!words || times != 'x' || (kind != "atlas" && kind != "picture"))
        throw std::runtime_error(fmt::format("not a recipe: {}", line));
    recipe.isAtlas = kind == "atlas";

    // Listed for every recipe, so a change in this folder alters each cache digest that main.cpp
    // computes.
    recipe.sources = {"art/kit"};
    for (std::string source; words >> source;) {
        // The erase also shortens the source itself, so the line below stores the same name
        // without its plus sign.
        if (source.starts_with('+')) recipe.plainPictures.emplace_back(source.erase(0, 1));
        recipe.sources.emplace_back(source);
    }
    return recipe;
}

} // namespace

std::vector<Recipe> Recipe::readList(const platform::Path& list) {
    const auto text = platform::Files::readText(list);
    if (!text) throw std::runtime_error(fmt::format("cannot read {}", list.string()));
    std::vector<Recipe> recipes;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // Only a '#' in the first column marks a comment.
        if (!line.empty() && !line.starts_with('#')) recipes.push_back(parse(line));
    }
    return recipes;
}
