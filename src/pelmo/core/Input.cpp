// Follows which keys are down, to tell a press from its repeats.
#include "pelmo/core/Input.h"
#include "base/Immortal.h"

#include "pelmo/core/Platform.h"
#include "platform/App.h"
#include "platform/InputEvents.h"

#include <set>

namespace {

// The set of held key codes filters the platform's key events: key-down adds a code, key-up takes
// it out, and a code goes on to the current platform when it was newly added.
struct Keys {
    std::set<int> keysDown;
};

Keys& keys() {
    return immortal<Keys>();
}

void onKeyDown(platform::KeyEvent& event) {
    // Repeats of a held key find their code already in the set.
    if (keys().keysDown.insert(event.keyCode).second) Platform::current().onKeyDown(event);
}

void onKeyUp(platform::KeyEvent& event) {
    keys().keysDown.erase(event.keyCode);
}

} // namespace

void Input::init() {
    platform::app().keep(platform::app().addEventListener(platform::KEY_DOWN, &onKeyDown));
    platform::app().keep(platform::app().addEventListener(platform::KEY_UP, &onKeyUp));
}
