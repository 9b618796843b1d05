// Commands that work the pointer and the keyboard.
#include "base/Text.h"
#include "drive/Script.h"
#include "drive/session/Scene.h"
#include "platform/InputEvents.h"

#include <map>

namespace drive {

namespace {

// Turns script words into taps, drags, key presses and typed text. An element given by name goes
// through aimAt, which polls the scene until there is a steady point to tap; coordinates are used
// as they stand, without waiting.
constexpr double PATIENCE_SECONDS = 30;
// A control that pulses never comes to rest.
constexpr double SETTLING_SECONDS = 1.5;
constexpr double DEFAULT_DRAG_SECONDS = 0.3;

// Waits, as a player would, until the element can be tapped and has stopped moving.
Point aimAt(Session& session, const std::string& pattern) {
    // Shared with canTap, which overwrites it at each try, so it holds the result of the latest
    // look.
    std::optional<Point> aim;
    const auto canTap = [&] {
        // Built anew for each try, since an earlier scene would not show what has moved or
        // appeared since.
        const Scene scene;
        const Element* element = scene.find(pattern);
        aim = element ? scene.tapPoint(*element) : std::nullopt;
        return aim.has_value();
    };
    if (session.waitUntil(canTap, PATIENCE_SECONDS)) {
        std::optional<Point> earlier;
        // Each try stores its point and compares it with the one before, so at least two tries are
        // needed. With points at x 10, 12 and 12 the third ends the wait. The result is ignored,
        // so that a pulsing control is still tapped after SETTLING_SECONDS.
        session.waitUntil([&] { return canTap() && std::exchange(earlier, aim) == aim; }, SETTLING_SECONDS);
        // Looks again, because the element may have been covered or gone while it settled.
        if (session.waitUntil(canTap, PATIENCE_SECONDS) && aim) return *aim;
    }
    const Scene scene;
    const std::string reason = scene.find(pattern) ? "it is covered or takes no taps" : "it does not show";
    throw Failure(reason + ". On the screen:\n" + scene.describe());
}

// Reads two arguments in a row: index 2 takes the third as x and the fourth as y.
Point pointAt(const Arguments& arguments, size_t index) {
    return {arguments.number(index, meanings::PIXELS), arguments.number(index + 1, meanings::PIXELS)};
}

int keyCodeOf(const std::string& name) {
    using namespace platform::Key;
    // Keys are in capitals because the name is raised to capitals before the search, so "enter" is
    // found too.
    static const std::map<std::string, int> NAMED = {
        {"BACK", BACK},          {"ESCAPE", BACK}, {"ENTER", ENTER}, {"SPACE", SPACE}, {"TAB", TAB},
        {"LEFT", LEFT},          {"UP", UP},       {"RIGHT", RIGHT}, {"DOWN", DOWN},   {"`", BACKQUOTE},
        {"BACKSPACE", BACKSPACE}};
    const std::string upper = Text::asciiUpper(name);
    if (const auto found = NAMED.find(upper); found != NAMED.end()) return found->second;
    // A letter or digit is its own code in capitals: "a" gives 65. The cast is needed because
    // isalnum is undefined for negative values, which a plain char may hold.
    if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) return upper[0];
    throw Failure("no such key");
}

const Command tap("tap NAME|X [Y]", "Taps an element once it can be tapped, or a point in stage pixels",
                  [](Session& session, const Arguments& arguments) {
                      // The number of arguments decides: exactly two are a point, otherwise the
                      // first is an element's name.
                      session.tap(arguments.size() == 2 ? pointAt(arguments, 0) : aimAt(session, arguments.text(0)));
                  });

const Command drag("drag X Y X Y [SECONDS]", "Drags from one point to another",
                   [](Session& session, const Arguments& arguments) {
                       session.drag(pointAt(arguments, 0), pointAt(arguments, 2),
                                    arguments.number(4, meanings::SECONDS, DEFAULT_DRAG_SECONDS));
                   });

const Command key("key NAME", "Presses back, enter, space, tab, backspace, an arrow, a letter or a digit",
                  [](Session& session, const Arguments& arguments) { session.pressKey(keyCodeOf(arguments.text(0))); });

const Command type("type TEXT...", "Types into the field that has the keyboard",
                   [](Session&, const Arguments& arguments) { platform::typeText(arguments.rest()); });

} // namespace

} // namespace drive
