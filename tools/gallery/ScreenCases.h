// Lines of one kind on a screen that read in different cases.
#pragma once

#include <string>

// Each list or panel of the screen whose lines of one kind (one place in its rows, one look) are some in capitals and
// some not, or in English some in title case and some in a sentence's, with its lines; empty when there is none.
std::string listsOfMixedCase();
