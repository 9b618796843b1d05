// The sign that rises from the bottom edge to say how a purchase is going. It lets taps through.
#pragma once

#include <string>

namespace GopherSign {

// Slides in afresh, even when it is showing.
void show(const std::string& text, bool spinner);
// Leaves the sign where it is, shown or not.
void setText(const std::string& text, bool spinner);
void hide();
// The next tap anywhere hides it. Does nothing while it is off the screen.
void setCloseOnAnyClick();
// From `show` until `hide`.
bool isOpen();

} // namespace GopherSign
