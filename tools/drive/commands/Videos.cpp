// Commands about the rewarded videos.
#include "drive/Script.h"
#include "drive/session/SignedIn.h"
#include "pelmo/screens/video/RewardedVideoInterface.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/Files.h"
#include "server/Database.h"

#include <fmt/format.h>

namespace drive {
namespace {

constexpr double PATIENCE_SECONDS = 120;

int64_t viewsOnServer(const Arguments& arguments, size_t dirIndex, int64_t player) {
    server::Database database(arguments.size() > dirIndex ? platform::Path(arguments.text(dirIndex))
                                                          : platform::Files::dataDir() / "server");
    return database.number("SELECT count(*) FROM video_views WHERE player = ?", player).value_or(0);
}

// As when a video of that placement has been watched to its end: its reward is claimed, and shown. Each view is paid
// once, however the claim fares on the way: the server then holds one more view for the player.
void watchVideo(Session& session, const Arguments& arguments) {
    const int64_t player = signedInPlayer(session);
    const int64_t before = viewsOnServer(arguments, 1, player);
    const auto done = std::make_shared<bool>(false);
    RewardedVideoInterface::giveVideoReward(arguments.text(0), [done] { *done = true; });
    for (double waited = 0; !*done; waited += 1) {
        if (waited > PATIENCE_SECONDS) throw Failure("the reward is never shown");
        session.wait(1);
        DialogBase::closeAll();
    }
    const int64_t after = viewsOnServer(arguments, 1, player);
    if (after != before + 1) throw Failure(fmt::format("the server counts {} views for one watched", after - before));
}

const Command watch("watch-video PLACEMENT [SERVER_DATA_DIR]",
                    "Claims a watched video's reward, and fails unless the server pays for it once", &watchVideo);

} // namespace
} // namespace drive
