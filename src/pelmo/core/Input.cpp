// Follows which keys are down, to tell a press from its repeats.
#include "pelmo/core/Input.h"

#include "pelmo/core/Platform.h"
#include "platform/App.h"
#include "platform/InputEvents.h"

#include <set>

namespace {

std::set<int> keysDown;

void onKeyDown(platform::KeyEvent& event) {
    if (keysDown.insert(event.keyCode).second) Platform::current().onKeyDown(event);
}

void onKeyUp(platform::KeyEvent& event) {
    keysDown.erase(event.keyCode);
}

} // namespace

void Input::init() {
    platform::app().keep(platform::app().addEventListener(platform::KEY_DOWN, &onKeyDown));
    platform::app().keep(platform::app().addEventListener(platform::KEY_UP, &onKeyUp));
}
