// Sending analytics events, their groups of fields, and the events of sessions, mail and milestones.
#include "pelmo/native/EventUtils.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "messages/Message.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/EventFacts.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "zeph/TimeSync.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace {

struct SentEvents {
    bool hasSentSessionStart = false;
    bool hasSentMailListStart = false;
    // Hole ids and names, fixed at first use.
    std::vector<std::pair<int, const char*>> milestones;
};

// Analytics never stop the game: after an error, what was gathered so far stands.
Value gathered(Value fields, void (EventFacts::*add)(Value&)) {
    fields.editMembers();
    try {
        (EventFacts::port().*add)(fields);
    } catch (const std::exception& error) {
        Log::debug(fmt::format("Analytics fields are incomplete: {}", error.what()));
    }
    return fields;
}

std::vector<std::pair<int, const char*>> buildMilestones() {
    const auto before = [](int itemID) {
        const auto item = EventFacts::port().premiumItem(itemID);
        return (item ? item->minHole : INT32_MAX) - 1;
    };
    return {{3, "hole3_completed"},
            {5, "hole5_completed"},
            {GameSettings::UnlockFlawlessAtHole - 1, "flawless_unlocked"},
            {GameSettings::DailyUnlockHole - 1, "daily_unlocked"},
            {GameSettings::AchievementsUnlockHole - 1, "vedivor_unlocked"},
            {GameSettings::StoreUnlockHole - 1, "store_unlocked"},
            {before(1002), "rudoroda_unlocked"},
            {before(1011), "superstreak_unlocked"},
            {before(1005), "shuffle_unlocked"},
            {before(1001), "plus5cards_unlocked"},
            {before(1010), "bullseye_unlocked"},
            {before(1009), "joker_unlocked"},
            {before(1008), "mega_unlocked"}};
}

} // namespace

namespace EventUtils {

void customEvent(const std::string& name, const Value& value, const Value& level, const std::string& details1,
                 const std::string& details2, const std::string& details3, const Value& additionalDetails) {
    if (!GameSettings::KontagentEventsEnabled) return;
    Value fields = buildStandard();
    for (const auto& [key, field] : additionalDetails.members()) fields.set(key, field);
    fields.set("hole", level.asInt());

    const int length = Text::length(Json::write(fields));
    const std::string summary = fmt::format("{}>{}>{} (n:{} v:{} l:{})", details1, details2, details3, name,
                                            value.asString(), level.asString());
    if (length > CharacterLimit) {
        return Console::error(fmt::format("customEvent exceeds Character Limit at {}: {}", length, summary));
    }
    Console::info(fmt::format("customEvent {} [{}]: {}", summary, length, Util::dumpObject(fields)));
    DOVEruInterface::logCustomEvent(name, value, level, details1, details2, details3, fields);
}

Value buildStandard() {
    const std::string zezeID = ZezeRerovivad::getZezeID();
    const int64_t played =
        TolvanePelmo::ServerTime().getCurrentDate().milliseconds - TolvanePelmo::SessionStart.milliseconds;
    Value fields = Value::Object{{"version", msg::CLIENT_VERSION},
                                 {"build_number", msg::CLIENT_BUILD},
                                 {"zeze_id", zezeID.empty() ? Value(nullptr) : Value(zezeID)},
                                 {"highest_hole", PlayerData::port().currentHoleID()},
                                 {"platform", Platform::current().name()},
                                 {"play_session_time", played / 1000},
                                 {"sessions", LocalStorage::Data()["SessionCount"].asInt()}};
    if (const Value& account = LocalStorage::Data()["accountID"]; account.asBool()) fields.set("user_id", account);
    return gathered(std::move(fields), &EventFacts::addStandardFields);
}

Value addTournamentData(Value data) {
    return gathered(std::move(data), &EventFacts::addTournamentData);
}

Value buildGamePlayRollUp(Value extraData) {
    return gathered(std::move(extraData), &EventFacts::addGamePlayRollUp);
}

Value buildPowerupInventory(Value extraData) {
    return gathered(std::move(extraData), &EventFacts::addPowerupInventory);
}

Value buildStreakEvent() {
    return gathered({}, &EventFacts::addStreakFields);
}

int addMailRollup(Value& details) {
    std::vector<std::string> ids;
    std::vector<std::string> senders;
    for (const EventFacts::MailRow& row : EventFacts::port().mailRows()) {
        ids.push_back(row.id);
        senders.push_back(row.sender);
    }
    if (!ids.empty()) {
        details.set("messages", "[" + Text::join(ids, ",") + "]");
        details.set("senders", "[" + Text::join(senders, ",") + "]");
    }
    return static_cast<int>(ids.size());
}

void sendSessionStartEvent() {
    if (std::exchange(immortal<SentEvents>().hasSentSessionStart, true)) return;
    Value fields = gathered(buildPowerupInventory(), &EventFacts::addSessionFields);
    fields.set("user_auth", ZezeRerovivad::isLoggedIn() ? 1 : 0);
    if (const std::string id = DOVEruInterface::getAdvertisingId(); !id.empty()) fields.set("IFA", id);
    customEvent("session_start", "1", "1", "session", "start", "na", fields);
}

void sendMailListEvent(const std::string& sourceLocation, const std::string& action, Value details, bool alwaysSend) {
    if (std::exchange(immortal<SentEvents>().hasSentMailListStart, true) && !alwaysSend) return;
    const int rows = addMailRollup(details);
    customEvent("mailbox", rows, "1", "mail", sourceLocation, action, details);
}

void sendItemRemovedEvent(int itemId, Value extra) {
    if (!extra.isSet()) extra.set("tableau", 0);
    const EventFacts::Hole hole = EventFacts::port().hole().value_or(EventFacts::Hole());
    if (hole.tableau) extra.set("tableau", *hole.tableau);
    if (hole.tournamentID) extra.set("tournament_id", *hole.tournamentID);

    const auto item = EventFacts::port().premiumItem(itemId);
    const std::string name = itemId == 0 ? "life" : item ? item->name : "unknown";
    customEvent(name, "1", hole.id, "items", "removed", "na", extra);
}

void logPurchaseMenuShown() {
    DOVEruInterface::logPurchaseMainMenuShown();
}

void logMainMenuShown() {
    DOVEruInterface::logMainMenuShown();
}

void logOptionsShown() {
    DOVEruInterface::logOptionsShown();
}

void logLevelStart(const std::string& value) {
    DOVEruInterface::logLevelStart(value);
    PlayHavenInterface::requestContent("level_started");
}

void logLevelFinished(const std::string& value) {
    DOVEruInterface::logLevelFinished(value);
}

void logUACustomEvent(const std::string& name) {
    DOVEruInterface::LogUACustomEvent(name);
}

void checkAndLogUACustomEventForHoleCompleted(int holeId) {
    auto& milestones = immortal<SentEvents>().milestones;
    if (milestones.empty()) milestones = buildMilestones();
    for (const auto& [hole, name] : milestones) {
        if (hole == holeId) logUACustomEvent(name);
    }
}

std::string getCollectionTypeForEvent(int type) {
    static constexpr std::array NAMES = {"day", "week", "month", "basic", "season", "holiday"};
    return type >= 1 && type <= std::ssize(NAMES) ? NAMES[type - 1] : "unknown";
}

std::string getCurrentHoleID() {
    const auto hole = EventFacts::port().hole();
    return std::to_string(hole && hole->isCurrent ? hole->id : 0);
}

} // namespace EventUtils
