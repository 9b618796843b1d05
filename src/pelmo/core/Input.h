// Hands each key to the platform descriptor, once a press.
#pragma once

namespace Input {

// Listens from now until the process ends.
void init();

} // namespace Input
