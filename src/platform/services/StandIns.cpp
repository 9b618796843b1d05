// The native services that a desktop offers.
#include "platform/services/StandIns.h"

#include "platform/services/MakerLibrary.h"

namespace platform {

void installStandIns() {
    MakerLibrary::install();
}

} // namespace platform
