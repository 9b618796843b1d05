// The main initialisation, and the loading chain that leads from it to the sign-in.
#pragma once

namespace Startup {

// Runs once, after the launch operations.
void init();

// The player's stored items have been read. The sign-in begins a few frames later.
bool playerLoaded();

} // namespace Startup
