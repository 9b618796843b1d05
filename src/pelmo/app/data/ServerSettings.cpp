// Requests the settings and what travels with them, and hands each piece to its owner.
#include "pelmo/app/data/ServerSettings.h"

#include "base/Json.h"
#include "messages/proto/settings.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "pelmo/app/StageTexts.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/StoredRecords.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/ServerGate.h"
#include "platform/Clock.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

namespace ServerSettings {
namespace {

// For the settings, the buffs and the clock; the tournament request goes out with the default
// options.
constexpr SendOptions NO_RETRY{.retry = false};

// Serves loadGameSettings and resyncServerTime alike; the latter reads nothing but the server's
// time from the answer.
msg::GetGameSettings settingsRequest() {
    msg::GetGameSettings request;
    request.set_platform(Platform::current().name());
    request.set_locale(GameSettings::Locale);
    return request;
}

// Keeps the list for the next launch, which may be offline.
template <class Record>
std::vector<Record> cached(std::string_view key, const google::protobuf::RepeatedPtrField<Record>& records) {
    LocalStorage::GameData().set(key, StoredRecords::writeAll(records));
    return {records.begin(), records.end()};
}

void applyBuffs(const msg::Buffs& buffs) {
    BuffDefHandler::setBuffs(cached("Buffs", buffs.buff()));
}

// A reply may hold only some of the catalogues. Premium items, products, the daily and the
// objectives stay as they were when it leaves them out, while the perks are handed over even when
// there are none. A repeated field cannot tell missing from empty, hence the tests for empty
// lists.
void applyCatalogues(const msg::GetGameSettingsReply& reply) {
    if (!reply.premium_items().empty()) PremiumItems::setPremiumItems(cached("PremiumItems", reply.premium_items()));
    if (reply.has_store_products()) InAppPurchase::init(reply.store_products());
    if (reply.has_daily()) {
        // The reply says how long is left, and the sum turns that into a moment on the server's
        // clock: 600 left at 5000 gives 5600. The clock must have been set from the same reply
        // first, as onGetGameSettingsReply does. Without a remaining time the expiry passed on is
        // 0.
        const double expiry = TolvanePelmo::ServerTime().currentTime() + reply.daily_time_remaining();
        Daily::setDaily(reply.daily(), reply.has_daily_time_remaining() ? expiry : 0);
    }
    if (reply.has_buffs()) {
        applyBuffs(reply.buffs());
    } else {
        // These buffs come with an answer of their own, which may arrive after the perks below are
        // set.
        loadBuffData();
    }
    PerkBuffManager::setActivePerks({reply.perks().begin(), reply.perks().end()});
    if (!reply.achievement_objectives().empty()) {
        Achievements::updateObjectives(cached("AchievementObjectives", reply.achievement_objectives()));
    }
}

void onSettingsFailed(const ServerError& error) {
    Console::info("onGetGameSettingsReply " + error.toString());
    // A server that answered with a failure of its own, such as a full disk, is there: only a request that got no
    // answer says that the network is down, which every screen would then tell in its place.
    if (error.type != ServerError::SERVER) TolvanePelmo::setNetAvailable(false);
    ServerGate::onConnectionError(error);
}

// An empty record, as one too long to be taken comes, leaves the tournaments as they were.
void applyTournaments(const std::string& eventJson) {
    if (eventJson.empty()) return;
    // A malformed record must not throw out of the answer's handler, as reloadTournamentData still
    // has to update the top bar and call its caller back.
    try {
        const Value data = Json::parseOrThrow(eventJson);
        if (data["events"].isSet()) {
            TournamentEvent::init(data["events"]);
            TournamentEvent::createNotificationsForCompletedTournaments();
        }
    } catch (const std::exception& error) {
        Console::error(std::string("Unable to parse TournamentEvent Data: ") + error.what());
    }
    // Outside the try block, so an event known from before is scheduled even when the new record
    // could not be parsed.
    if (const auto event = TournamentEvent::getCurrentEvent()) event->scheduleEndingNotification();
}

} // namespace

// onReply runs after a failure as well as after a reply, and is not told which. forceLoadContent
// relies on this to go on loading when the settings fail.
void loadGameSettings(const Callback<>& onReply) {
    const auto onAnswer = [done = onReply.retained()](const ServerError* error,
                                                      const msg::GetGameSettingsReply* reply) {
        if (error) {
            onSettingsFailed(*error);
        } else {
            Log::guarded("the game settings", [&] { onGetGameSettingsReply(*reply); });
        }
        // After the reply has been handled, so that the event starts with the new settings if any
        // were taken, and with the earlier ones after a failure.
        if (const auto event = TournamentEvent::getCurrentEvent()) event->initializeEvent();
        done();
    };
    ServerGate::sendMessage(settingsRequest(), onAnswer, NO_RETRY);
}

// The network state, the clock and the version are taken first and hold even if the settings turn
// out unreadable. In that case the function stops before the catalogues, and ConfigID, LastUpdate
// and RefreshClient keep their values, so the update does not count as done.
void onGetGameSettingsReply(const msg::GetGameSettingsReply& reply) {
    TolvanePelmo::setNetAvailable(true);
    if (reply.has_server_time()) TolvanePelmo::ServerTime().syncTime(reply.server_time());
    if (reply.has_server_version()) {
        TolvanePelmo::ServerVersion = reply.server_version();
        StageTexts::updateVersionText();
    }
    const std::optional<Value> settings = Json::parse(reply.game_settings());
    if (!settings || !settings->isObject()) return Console::error("The server's game settings are no JSON object");
    LocalStorage::setGameSettings(*settings);
    GameSettings::readFromJSON(*settings);
    TolvanePelmo::ConfigID = reply.config_id();
    applyCatalogues(reply);
    // Follows applyCatalogues, which puts its lists into LocalStorage.
    LocalStorage::update();
    TolvanePelmo::LastUpdate = static_cast<double>(platform::Clock::epochMilliseconds());
    TolvanePelmo::RefreshClient = false;
}

void loadBuffData() {
    const auto onAnswer = [](const ServerError*, const msg::GetBuffDataReply* reply) {
        // On a failure, or an answer without buffs, the present ones stay in force.
        if (reply && reply->has_buffs()) applyBuffs(reply->buffs());
    };
    ServerGate::sendMessage(msg::GetBuffData(), onAnswer, NO_RETRY);
}

// onComplete runs whatever the outcome, and the error is not passed on. The start of the session
// hangs on that: GameData continues with gifts, achievements and offline games from this callback.
void reloadTournamentData(const Callback<>& onComplete) {
    msg::GetTournamentData request;
    request.set_limit(GameSettings::MaxEventDataStored);
    request.set_variant(GameSettings::SubTournamentSegment);
    request.set_platform(Platform::current().name());
    const auto onAnswer = [done = onComplete.retained()](const ServerError*, const msg::GetTournamentDataReply* reply) {
        if (reply && reply->has_event_json()) applyTournaments(reply->event_json());
        TopBar::port().updateTournament();
        done();
    };
    ServerGate::sendMessage(std::move(request), onAnswer);
}

// True means that the request was sent, not that the clock is right. The answer comes later and
// holds the clock by reference, so the clock must outlive it. A failure, or a reply without a
// time, reaches the clock as NOT_A_NUMBER, which tells it that the attempt is over.
bool resyncServerTime(TimeSync& clock) {
    if (!TolvanePelmo::netAvailable()) return false;
    const auto onAnswer = [&clock](const ServerError*, const msg::GetGameSettingsReply* reply) {
        clock.syncTime(reply && reply->has_server_time() ? reply->server_time() : NOT_A_NUMBER);
    };
    ServerGate::sendMessage(settingsRequest(), onAnswer, NO_RETRY);
    return true;
}

} // namespace ServerSettings
