// Texts of a screen that are drawn over one another.
#pragma once

#include <string>

// Each pair of texts of one dialog, or of the screen beneath every dialog, whose letters cross, with what each says;
// empty when none does. A text drawn twice in one place, as a shadow of itself, is no such pair, nor a text under
// another dialog that stands over it.
std::string textsOverlapping();
