#include "ScreenWords.h"

#include "drive/session/Scene.h"
#include "pelmo/core/LocalizedStrings.h"

#include <fmt/format.h>

#include <regex>

std::string rawWordsShown() {
    // A key is words in capitals joined by underscores, "TOURNAMENT_TITLE"; no text of the tables is written so.
    static const std::regex KEY(R"(\b[A-Z][A-Z0-9]*(_[A-Z0-9]+)+\b)");
    const drive::Scene scene;
    std::string faults;
    for (const drive::Element& element : scene.elements()) {
        const bool raw =
            !LocalizedStrings::unfilledPlaceholder(element.text).empty() || std::regex_search(element.text, KEY);
        if (raw) faults += fmt::format("{}{} shows \"{}\"", faults.empty() ? "" : "; ", element.name, element.text);
    }
    return faults;
}
