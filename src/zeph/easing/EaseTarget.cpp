// Anything that a tween can move.
#include "zeph/easing/EaseTarget.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace {

// In the order of EaseTarget::Property.
constexpr std::array<std::string_view, 11> NAMES = {"x",        "y",       "alpha",   "scaleX", "scaleY", "scale",
                                                    "rotation", "offsetX", "offsetY", "width",  "height"};

} // namespace

EaseTarget::Property EaseTarget::propertyNamed(std::string_view name) {
    const auto found = std::ranges::find(NAMES, name);
    if (found == NAMES.end()) throw std::logic_error(fmt::format("No tween property is called \"{}\"", name));
    // The index serves as the enumerator's value: "scale" is found at 5, which is Property::Scale.
    // The match is exact, letter case included.
    return static_cast<Property>(found - NAMES.begin());
}

// access ends here when the object's type lacks the getter and setter, so a missing property shows
// at run time, not when compiling.
void EaseTarget::throwMissing(Property property) {
    throw std::logic_error(fmt::format("The tween's target has no \"{}\"", NAMES[static_cast<size_t>(property)]));
}
