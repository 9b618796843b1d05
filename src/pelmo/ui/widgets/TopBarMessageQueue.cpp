#include "pelmo/ui/widgets/TopBarMessageQueue.h"

#include "base/Log.h"

void TopBarMessageQueue::clearQueue() {
    notYetBuilt("TopBarMessageQueue::clearQueue");
}
