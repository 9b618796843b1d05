// What a screen shows that is no word for a player: a placeholder left unfilled, or a string's key.
#pragma once

#include <string>

// Each such text on the screen, with the element that shows it; empty when there is none.
std::string rawWordsShown();
