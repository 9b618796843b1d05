// Follows links such as "pelmo://dialog/holeintro?id=5" into screens and dialogs.
#pragma once

#include <string>

namespace DeepLinks {

// The source is the application that sent the link. A link that cannot be followed is logged.
void deeplink(const std::string& url, const std::string& source);

// Also empties the dialog queue. Tells whether anything was open.
bool closeAllDialogs();

} // namespace DeepLinks
