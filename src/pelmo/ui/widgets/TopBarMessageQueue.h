// Lets the messages that drop down from the top of the screen take turns.
#pragma once

namespace TopBarMessageQueue {

// Stops the message that shows, and forgets those that wait.
void clearQueue();

} // namespace TopBarMessageQueue
