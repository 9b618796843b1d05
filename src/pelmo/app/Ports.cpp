// Connects every port to the feature that answers it.
#include "pelmo/app/Ports.h"

#include "pelmo/app/AppFlowsPort.h"
#include "pelmo/app/EventFactsPort.h"
#include "pelmo/assets/AudioPort.h"
#include "pelmo/assets/CardArtPort.h"
#include "pelmo/map/MapViewPort.h"
#include "pelmo/model/CataloguesPort.h"
#include "pelmo/model/courses/DownloadedContentPort.h"
#include "pelmo/model/courses/HoleRulesPort.h"
#include "pelmo/model/friends/FriendsPort.h"
#include "pelmo/model/player/PlayerDataPort.h"
#include "pelmo/native/AnalyticsPort.h"
#include "pelmo/net/IdentityPort.h"
#include "pelmo/screens/account/AccountScreensPort.h"
#include "pelmo/screens/achievements/AchievementScreensPort.h"
#include "pelmo/screens/boosts/BoostScreensPort.h"
#include "pelmo/screens/collections/CollectionScreensPort.h"
#include "pelmo/screens/daily/DailyScreensPort.h"
#include "pelmo/screens/hole/HoleScreensPort.h"
#include "pelmo/screens/mail/FriendScreensPort.h"
#include "pelmo/screens/rewards/RewardScreensPort.h"
#include "pelmo/screens/store/StoreScreensPort.h"
#include "pelmo/screens/tournament/TournamentScreensPort.h"
#include "pelmo/screens/video/VideoScreensPort.h"
#include "pelmo/table/board/HoleInPlayPort.h"
#include "pelmo/topbar/TopBarPort.h"
#include "pelmo/ui/dialogs/DialogAlerts.h"

namespace {

// Makes one long-lived object for each implementation type and has that type hand itself over
// through its own static plug. The type is the only argument, so adding a port takes an include
// and one line in plugPorts. Shell's constructor makes the call after the display is open and
// before it makes the GameStage, whose ready callback leads on to code that calls through ports.
template <class Implementation>
void plug() {
    // A function-local static of a template exists once per type, is built on the first call and
    // lives until the program exits, so a reference kept to it stays good for the whole run.
    static Implementation implementation;
    Implementation::plug(implementation);
}

} // namespace

// The objects are built in the order of these lines, so a constructor here cannot count on a port
// further down being plugged.
void plugPorts() {
    plug<AccountScreensPort>();
    plug<AchievementScreensPort>();
    plug<AnalyticsPort>();
    plug<AppFlowsPort>();
    plug<AudioPort>();
    plug<BoostScreensPort>();
    plug<CollectionScreensPort>();
    plug<DailyScreensPort>();
    plug<VideoScreensPort>();
    plug<DialogAlerts>();
    plug<EventFactsPort>();
    plug<FriendsPort>();
    plug<FriendScreensPort>();
    plug<IdentityPort>();
    plug<MapViewPort>();
    plug<CataloguesPort>();
    plug<DownloadedContentPort>();
    plug<HoleInPlayPort>();
    plug<HoleRulesPort>();
    plug<StoreScreensPort>();
    plug<HoleScreensPort>();
    plug<PlayerDataPort>();
    plug<TopBarPort>();
    plug<TournamentScreensPort>();
    plug<CardArtPort>();
    plug<RewardScreensPort>();
}
