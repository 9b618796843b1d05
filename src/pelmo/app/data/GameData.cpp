// Requests and applies the player's state, and starts what depends on it.
#include "pelmo/app/data/GameData.h"
#include "base/Immortal.h"
#include "base/Text.h"

#include "messages/proto/game_data.pb.h"
#include "pelmo/app/TitleFlow.h"
#include "pelmo/app/data/OfflineSync.h"
#include "pelmo/app/data/ServerSettings.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Friends.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "pelmo/screens/wheel/WheelSlots.h"
#include "pelmo/ui/TitleScreen.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace GameData {
namespace {

// A run whose game data failed, its retries included, asks again a few times, as long as none has come.
constexpr double GAME_DATA_PATIENCE_SECONDS = 20;
constexpr int GAME_DATA_ASKINGS = 3;

struct Asking {
    // In this run; and while a request for it is on its way.
    bool gameDataArrived = false;
    bool gameDataAsked = false;
    int gameDataFailures = 0;
};

Asking& asking() {
    return immortal<Asking>();
}

// The network may be in doubt after a failure, which the request's own check of the network settles.
void askAgainForGameData() {
    const bool hasSession = ServerGate::server() && ServerGate::server()->getSessionID() != 0;
    if (!asking().gameDataArrived && !asking().gameDataAsked && hasSession && Friends::port().isInitted())
        getGameDataFromServer();
}

template <class Record>
std::vector<Record> listOf(const google::protobuf::RepeatedPtrField<Record>& records) {
    return {records.begin(), records.end()};
}

void applyFriendProgress(const msg::GetGameDataReply& reply) {
    Friends& friends = Friends::port();
    for (const msg::PlayerProgress& progress : reply.friend_progress()) {
        if (!progress.has_user_id()) {
            Console::info("player progress without user ID? " + progress.ShortDebugString());
        } else if (!friends.updateProgress(progress)) {
            Console::error("got holesPlayed for unknown friend " + Text::quoted(progress.user_id().user_id()));
        }
    }
    friends.save();
    friends.setTimeLastProgressUpdate(TolvanePelmo::ServerTime().getCurrentDate());
    friends.updateOwnProgress();
}

void applyPrizesAndOffers(const msg::GetGameDataReply& reply) {
    WheelSlots::replace(false, reply.spin_wheel());
    WheelSlots::replace(true, reply.free_spin_wheel());
    if (reply.has_store_products()) InAppPurchase::init(reply.store_products());
    if (!reply.premium_items().empty()) PremiumItems::setPremiumItems(listOf(reply.premium_items()));
    PlayerItems::setGifts(listOf(reply.gifts()));
    PlayerItems::setUnclaimedPrizes(listOf(reply.unclaimed_prizes()));
    if (reply.has_segment_data()) PlayerItems::setSegmentData(reply.segment_data());
}

void afterTournamentDataLoaded() {
    if (HoleInPlay::port().inProgress()) return;
    TitleScreen::updateNotificationStrip();
    OfflineSync::syncOfflinePlay();
    Achievements::init();
    Collections::init(&TitleScreen::onCollectionsUpdated);
    refreshGifts();
    Friends::port().refreshFriendProgress();
    EventUtils::sendSessionStartEvent();
    EventUtils::sendMailListEvent("inbox", "start");
    VideoScreens::port().initializeForUser(ZezeRerovivad::getZezeID());
}

void loadEvents(bool online) {
    if (!online) return afterTournamentDataLoaded();
    ServerSettings::reloadTournamentData(&afterTournamentDataLoaded);
    Seasons::syncWithServer();
    VideoScreens::port().reloadDailyVideo();
}

void addUser(msg::GetGiftRequests& request, const std::string& id, msg::UserID::UserIDType type) {
    msg::UserID& user = *request.add_user_id();
    user.set_user_id(id);
    user.set_user_id_type(type);
}

} // namespace

void onSignedIn() {
    // Whichever road the sign-in came by: the launch, an account made on the way to a request, a log-in.
    DOVEruInterface::registerPushToken();
    StoreScreens::port().clearUnverifiedPurchases();
    ServerSettings::loadGameSettings([] {
        ServerSettings::reloadTournamentData();
        VideoScreens::port().reloadDailyVideo();
    });
    // The first sign-in asks for the game data in onConnected. When it failed, the one that succeeds later comes by
    // another road, on the way to some request, and the run would go on without the player's state.
    TimeMan::callAfterNextFrame(&askAgainForGameData);
}

void onConnected(bool success) {
    Console::info(fmt::format("onConnected {}", success));
    if (success) {
        if (Friends::port().isInitted()) getGameDataFromServer();
    } else {
        // A new player's title may have gone on already; the session has begun all the same.
        TitleFlow::stopWaitingForGameData();
        EventUtils::sendSessionStartEvent();
    }
}

void getGameDataFromServer(const Callback<>& onDone) {
    msg::GetGameData request;
    request.set_locale(GameSettings::Locale);
    for (const int item : PlayerItems::getUsedPurchasedList()) request.add_items_used(item);
    for (const auto& purchase : PlayerItems::getPurchases()) *request.add_purchases() = purchase;
    request.set_lives_escrow(PlayerItems::getLivesEscrow());
    request.set_currency_test_group(GameSettings::CurrencyTestGroup);

    // Only what this request carries is confirmed by its answer: a purchase made meanwhile goes with the next one.
    const auto onAnswer = [done = onDone.retained(), escrow = PlayerItems::getReportedEscrow(),
                           purchases = PlayerItems::getPurchases()](const ServerError* error,
                                                                    const msg::GetGameDataReply* reply) {
        if (error) {
            ServerGate::onConnectionError(*error);
        } else if (reply) {
            PlayerItems::foldReportedEscrow(escrow, purchases);
            Log::guarded("the game data", [&] { onGetGameDataReply(*reply); });
        }
        if (done) return done();
        TitleFlow::stopWaitingForGameData();
    };
    asking().gameDataAsked = true;
    ServerGate::sendMessage(
        std::move(request), [onAnswer](const ServerError* error, const msg::GetGameDataReply* reply) {
            asking().gameDataAsked = false;
            asking().gameDataArrived |= reply != nullptr;
            onAnswer(error, reply);
            if (!asking().gameDataArrived && error && ++asking().gameDataFailures < GAME_DATA_ASKINGS)
                TimeMan::callAfter(&askAgainForGameData, GAME_DATA_PATIENCE_SECONDS);
        });
}

void onGetGameDataReply(const msg::GetGameDataReply& reply) {
    TolvanePelmo::setNetAvailable(true);
    const int holeBefore = PlayerItems::getCurrentHoleID();
    Settings::initServerSettings(reply.prefs());
    LocalStorage::backupUserData();
    if (reply.has_player_info()) PlayerItems::updateFromPlayerInfo(reply.player_info());
    PlayerItems::setHolesPlayed(listOf(reply.player_progress().holes_played()));
    applyFriendProgress(reply);
    applyPrizesAndOffers(reply);
    TopBar::port().setNotifications(listOf(reply.notifications()));
    LocalStorage::updateProgress();
    if (reply.has_custom_stars()) HoleInPlay::port().loadCustomStars(reply.custom_stars());
    MapView::port().update(PlayerItems::getCurrentHoleID() != holeBefore);
    ServerGate::ensureNetAvailable(&loadEvents, false);
}

void refreshGifts() {
    TolvanePelmo::TimeLastGiftUpdate = TolvanePelmo::ServerTime().getCurrentDate();
    const std::string zezeID = ZezeRerovivad::getZezeID();
    if (zezeID.empty() || !ServerGate::hasServerSession() || Friends::port().getNumFriends() == 0) return;

    msg::GetGiftRequests request;
    addUser(request, zezeID, msg::UserID::ZEZEID);
    if (const std::string id = Friends::port().ownFacebookID(); !id.empty())
        addUser(request, id, msg::UserID::FACEBOOK);
    ServerGate::sendMessage(std::move(request), [](const ServerError*, const msg::GetGiftRequestsReply* reply) {
        if (reply) PlayerItems::setGifts(listOf(reply->gifts()));
    });
}

} // namespace GameData
