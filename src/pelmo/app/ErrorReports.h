// Tells the game server and the analytics about errors.
#pragma once

#include <string>

namespace ErrorReports {

// From now on, exceptions that reach the frame loop are reported.
void listenForUncaught();

// Always logs the text. A run sends each text once, and stops sending after a few.
void reportError(const std::string& text);
// For an error that was handled; reported only when the settings ask for those.
void onCaughtError(const std::string& text);

} // namespace ErrorReports
