// Pictures drawn over a screen's words.
#pragma once

#include <string>

// Each text whose letters a picture drawn after it covers: an icon, a card, an effect in flight, a panel of the same
// dialog, or anything of the screen beneath the dialogs (the top bar, the table's HUD and effects), which stands over
// the words of a dialog too. What a text stands on is drawn before it, and a dialog over another dialog, or over the
// screen, covers what lies beneath it as a dialog should: neither is counted. Empty when no letter is covered.
std::string textsCovered();
