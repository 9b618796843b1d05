// The native services that a desktop offers.
#include "platform/services/StandIns.h"

#include "platform/services/Interstitials.h"
#include "platform/services/MakerLibrary.h"
#include "platform/services/Notifications.h"
#include "platform/services/RewardedVideos.h"
#include "platform/services/SocialLogin.h"

namespace platform {

// Runs each service's own install in turn and reads no result from them; an exception from one
// would keep the later ones from being installed.
void installStandIns() {
    Interstitials::install();
    MakerLibrary::install();
    Notifications::install();
    RewardedVideos::install();
    SocialLogin::install();
}

} // namespace platform
