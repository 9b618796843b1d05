// The native services that a desktop offers.
#pragma once

namespace platform {

// Runs once, before anything opens a context.
void installStandIns();

} // namespace platform
