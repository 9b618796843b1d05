/*
 * Scans the elements of the current drive::Scene and joins one clause for each text holding an
 * unfilled placeholder or a bare key, so showScreens can throw any non-empty result as a fault.
 */
#include "ScreenWords.h"

#include "drive/session/Scene.h"
#include "pelmo/core/LocalizedStrings.h"

#include <fmt/format.h>

std::string rawWordsShown() {
    const drive::Scene scene;
    std::string faults;
    for (const drive::Element& element : scene.elements()) {
        const bool raw = !LocalizedStrings::unfilledPlaceholder(element.text).empty() ||
                         !LocalizedStrings::keyShown(element.text).empty();
        if (raw) faults += fmt::format("{}{} shows \"{}\"", faults.empty() ? "" : "; ", element.name, element.text);
    }
    return faults;
}
