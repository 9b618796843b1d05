// The mailbox messages that the game writes to the player by itself.
#include "pelmo/model/inbox/ClientNotifications.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/SeededRand.h"
#include "messages/proto/tournaments.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "platform/Clock.h"
#include "zeph/TimeSync.h"
#include "zeph/Util.h"

#include <array>
#include <ctime>
#include <deque>

namespace ClientNotifications {
namespace {

using N = ClientNotification;

// Keeps mailbox messages as two halves joined by id: definitions with the texts, built in memory
// for the run, and states (unread, read, deleted or a due time), saved in LocalStorage. Game
// events look up or build a definition, then add an unread state at once or schedule one for
// later. Listing first turns due schedules into unread messages, then returns the ids that have a
// definition and are not deleted. initClientNotifications has to come before the rest, since it
// loads the states and makes the built-in definitions.
constexpr char STORE_KEY[] = "clientNotifications";
constexpr char SCHEDULED_PREFIX[] = "scheduled_";
constexpr char DAILY_PREFIX[] = "daily_rollup_";
constexpr char ACHIEVEMENT_PREFIX[] = "achievement_";
constexpr char ONBOARDING_ID[] = "onboard_day_3";
constexpr int64_t DAY_MS = 24 * 60 * 60000;
constexpr int ONBOARDING_DAYS = 3;
constexpr int FEATURE_DAYS = 1;
constexpr std::array UNLOCK_HOLES{100, 250, 500, 750, 1000, 1250, 1500};
constexpr std::array DAILY_MILESTONES{5, 10, 20, 50, 100, 200};
constexpr int DAILY_ONE_YEAR = 365;
constexpr int LAPSED_WORDINGS = 4;
constexpr int CHEERS = 6;

struct State {
    // Stable addresses: getDefinition hands out pointers.
    std::deque<ClientNotification> definitions;
    // Set at the first init. A later init reloads the states but must not run the built-in
    // definitions again, because define() would append them a second time.
    bool definitionsMade = false;
    // Message id to its state, and "scheduled_" + id to its due time in epoch milliseconds.
    Value states = Value::Object{};
};

State& state() {
    return immortal<State>();
}

void save() {
    LocalStorage::Data().set(STORE_KEY, state().states);
    LocalStorage::update();
}

int64_t serverNow() {
    return TolvanePelmo::ServerTime().getCurrentDate().milliseconds;
}

// Appends without looking for the same id. getDefinition returns the first match, so a second
// definition under one id would stay hidden; callers look the id up first.
ClientNotification& define(ClientNotification definition) {
    return state().definitions.emplace_back(std::move(definition));
}

// The header is a key that is translated here, while the body must come already translated, since
// some bodies are filled with numbers or names.
ClientNotification message(std::string id, int type, const char* header, std::string body, bool deleteAfterViewing,
                           Value data = Value::Object{}) {
    ClientNotification note;
    note.ID = std::move(id);
    note.notificationType = type;
    note.headerText = L[header];
    note.bodyText = std::move(body);
    note.deleteAfterViewing = deleteAfterViewing;
    note.notificationData = std::move(data);
    return note;
}

bool hasEntry(const std::string& id) {
    return state().states.has(id);
}

int stateOf(const std::string& id) {
    return state().states[id].asInt(N::NotificationState_READ);
}

bool isDeleted(const std::string& id) {
    return hasEntry(id) && stateOf(id) == N::NotificationState_DELETED;
}

// Deleted entries count too. That is what lets the marks from a first sync, all of them deleted,
// show that the sync has happened.
bool hasAnyAchievementNotifications() {
    return std::ranges::any_of(state().states.members(),
                               [](const auto& entry) { return entry.first.starts_with(ACHIEVEMENT_PREFIX); });
}

// An entry in whatever state blocks the adding, so a read or deleted message does not turn unread
// again. Null is accepted, so callers can pass the result of getDefinition unchecked.
void addNotification(const ClientNotification* definition) {
    if (!definition || hasEntry(definition->ID)) return;
    Log::info("Adding Notification " + definition->ID);
    state().states.set(definition->ID, N::NotificationState_UNREAD);
    save();
}

// The delay is numDays, not fixed at one day: 3 gives 3 * 86400000 = 259200000 ms from now.
// Nothing happens if the message is already waiting or has already been added, so repeated calls
// do not push the due time back.
void scheduleNotificationForTomorrow(const ClientNotification* definition, int numDays) {
    if (!definition || hasEntry(definition->ID) || hasEntry(SCHEDULED_PREFIX + definition->ID)) return;
    // The device's clock sets the time, and the server's clock says when it has come.
    state().states.set(SCHEDULED_PREFIX + definition->ID, platform::Clock::epochMilliseconds() + numDays * DAY_MS);
    save();
}

// Called at each init, but only the first call for a player schedules anything: afterwards the
// waiting entry, and later the message's own entry, blocks it.
void addOnboardingMessages() {
    scheduleNotificationForTomorrow(getDefinition(ONBOARDING_ID), ONBOARDING_DAYS);
}

// The sub-header and body of a daily report, by the streak. Both empty for the plain wording.
std::pair<std::string, std::string> dailyWording(SeededRand& random, int tally, int daysAway) {
    const auto isMilestone = std::ranges::find(DAILY_MILESTONES, tally) != DAILY_MILESTONES.end();
    // Must come before the missed-day case below, which would also match. With a tally of 0, 3
    // days away gives the lapsed wording and 2 days the missed-day one.
    if (tally == 0 && daysAway > 2) {
        return {L["MAIL_DAILY_LAPSED_" + std::to_string(random.randUint(LAPSED_WORDINGS) + 1)],
                L["MAIL_DAILY_LAPSED_BODY"]};
    }
    if (isMilestone) return {L("MAIL_DAILY_MILESTONE", {{"num", tally}}), {}};
    if (tally == DAILY_ONE_YEAR) return {L["MAIL_DAILY_ONE_YEAR"], {}};
    if (tally > DAILY_ONE_YEAR) {
        // The sub-header is repeated at the start of the body, followed by a cheer. A tally of 400
        // comes here, 365 has its own text above, and 7 falls through to the plain wording.
        const std::string sub = L("MAIL_DAILY_LONG_TERM_SUBHEADER", {{"num", tally}});
        return {sub, sub + " " + L["MAIL_DAILY_LONG_TERM_GRATS_" + std::to_string(random.randUint(CHEERS) + 1)]};
    }
    // A player who has not played yet has daysAway -1 and so gets the plain wording, not a
    // reproach for a missed day.
    if (tally == 0 && daysAway >= 0) return {L["MAIL_DAILY_MISSED_DAY"], {}};
    return {};
}

void makeDailyDefinition(const std::string& id, int day, int month, int year) {
    // Seeded by the date, so that a report rebuilt after a restart on the same day picks the same
    // wording variant. Day 5, month 2, year 2024 gives 5002000 + 2024 = 5004024.
    SeededRand random(static_cast<uint32_t>(day * 1000000 + month * 1000 + year));
    const int tally = PlayerItems::DailyRewardConsecutiveTally;
    // Whole days, rounded down for a past time: 47 hours ago counts as 1. The value -1 stands for
    // no recorded play.
    const int daysAway = PlayerItems::DailyTimeLastPlayed
                             ? static_cast<int>((serverNow() - PlayerItems::DailyTimeLastPlayed->milliseconds) / DAY_MS)
                             : -1;
    auto [subHeader, body] = dailyWording(random, tally, daysAway);
    ClientNotification& note =
        define(message(id, N::NotificationType_DAILY_CHALLENGE_REPORT, "MAIL_DAILY_CHALLENGE_REPORT_HEADER",
                       body.empty() ? L["MAIL_DAILY_CHALLENGE_REPORT_BODY"] : body, true));
    note.subHeaderText = std::move(subHeader);
}

void onTournamentScores(int tournamentID, const msg::GetTournamentScoresReply* reply) {
    // Without a positive rank there is no result to tell, so no message is made.
    if (!reply || !reply->has_player_rank() || reply->player_rank() <= 0) return;
    const std::string id = TOURNAMENT_END_PREFIX + std::to_string(tournamentID);
    // The definition is made even if the message was added in an earlier run, because only states
    // are saved and the listing skips ids without a definition. If the event is not found nothing
    // is defined, and addNotification then gets null and does nothing.
    if (!getDefinition(id)) makeTourneeEndedDefinition(tournamentID, reply->player_rank());
    addNotification(getDefinition(id));
}

} // namespace

// ---- The store

void loadNotificationDefinitions() {
    define(
        message("new_mail", N::NotificationType_NEW_MAILBOX, "MAIL_WELCOME_HEADER", L["MAIL_WELCOME_MESSAGE"], true));
    for (const int hole : UNLOCK_HOLES) {
        // onHoleUnlocked finds these by the type and the holeID in the data, not by the id.
        define(message("unlockhole_" + std::to_string(hole), N::NotificationType_UNLOCK_HOLE, "MAIL_HOLE_UNLOCK_HEADER",
                       L("MAIL_HOLE_UNLOCK_BODY", {{"num", Util::numberFormat(hole)}}), true,
                       Value::Object{{"holeID", hole}}));
    }
    // The id carries the last hole's number, so when MaxHoleID changes, a player who already had
    // this message can get it again under the new id.
    define(message("end_of_content_" + std::to_string(MapCourses::MaxHoleID), N::NotificationType_END_OF_CONTENT,
                   "MAIL_END_OF_CONTENT_HEADER", L["MAIL_END_OF_CONTENT_BODY"], true));
    // The end of the id has to equal the name given to onFeatureUnlock, which builds the id from
    // it.
    define(message("feature_unlock_vedivor", N::NotificationType_FEATURE_UNLOCK, "MAIL_UNLOCK_VEDIVOR_HEADER",
                   L["MAIL_UNLOCK_VEDIVOR_BODY"], false, Value::Object{{"featureName", "vedivor"}}));
    define(message(ONBOARDING_ID, N::NotificationType_ONBOARD, "MAIL_ONBOARD_DAY_3_HEADER",
                   L["MAIL_ONBOARD_DAY_3_BODY"], true));
}

void initClientNotifications() {
    if (!std::exchange(state().definitionsMade, true)) loadNotificationDefinitions();
    const Value& stored = LocalStorage::Data()[STORE_KEY];
    // Anything but an object, as for a player with nothing stored, becomes an empty set, so the
    // states of the player before do not carry over.
    state().states = stored.isObject() ? stored : Value(Value::Object{});
    // Has to follow the loading of the states, as it checks them to see whether the message is
    // already scheduled or added.
    addOnboardingMessages();
    Log::info("initClientNotifications " + Json::write(state().states));
}

std::vector<std::string> getClientNotifications() {
    std::vector<std::string> ids;
    // While messages are switched off, due ones are not promoted either; they wait in the store.
    if (!GameSettings::ClientMessagesEnabled) return ids;
    // What has come due is added before the listing, so that whoever asks first, the mailbox or its badge, finds it
    // there as the other will.
    std::vector<std::string> due;
    const int64_t now = serverNow();
    for (const auto& [key, value] : state().states.members()) {
        // Keys are only collected here, because erasing or adding entries would disturb the loop
        // over the same map.
        if (key.starts_with(SCHEDULED_PREFIX) && now > value.asInt64()) due.push_back(key);
    }
    // The removal reaches the store with the next save, which the adding makes at once.
    for (const std::string& key : due) {
        state().states.erase(key);
        // Cuts off the prefix to get the message's id: "scheduled_onboard_day_3" becomes
        // "onboard_day_3".
        addNotification(getDefinition(key.substr(std::string_view(SCHEDULED_PREFIX).size())));
    }
    for (const auto& [key, value] : state().states.members()) {
        // Entries still scheduled are skipped first, since their value is a time and not a state.
        // getDefinition may append a purchase definition here, which leaves the states being
        // looped over untouched.
        if (!key.starts_with(SCHEDULED_PREFIX) && value.asInt() != N::NotificationState_DELETED && getDefinition(key))
            ids.push_back(key);
    }
    return ids;
}

int getNumMessages() {
    return static_cast<int>(getClientNotifications().size());
}

// Goes through the full listing, so counting also promotes messages that have come due.
int getNumUnreadMessages() {
    const auto ids = getClientNotifications();
    return static_cast<int>(std::ranges::count_if(ids, [](const std::string& id) { return !hasViewed(id); }));
}

bool hasNotifications() {
    return getNumMessages() > 0;
}

bool hasViewed(const std::string& id) {
    return !hasEntry(id) || stateOf(id) != N::NotificationState_UNREAD;
}

// A deleted message is not brought back as read. An id without an entry gets one as read, which
// also blocks a later adding of that message.
void addNotificationViewed(const std::string& id) {
    if (hasEntry(id) && stateOf(id) != N::NotificationState_UNREAD) return;
    state().states.set(id, N::NotificationState_READ);
    save();
}

void deleteNotification(const std::string& id) {
    if (!hasEntry(id) || isDeleted(id)) return;
    // The entry is marked and not erased, because its presence is what stops addNotification from
    // adding the message again.
    state().states.set(id, N::NotificationState_DELETED);
    save();
}

ClientNotification* getDefinition(const std::string& id) {
    for (ClientNotification& note : state().definitions) {
        if (note.ID == id) return &note;
    }
    // Purchase messages are defined on first lookup, since their ids are open-ended and a stored
    // one has no definition after a restart. The new definition is the last in the list, hence
    // back().
    if (!id.starts_with(PURCHASE_SUCCESSFUL_PREFIX)) return nullptr;
    makePurchaseSuccessfulDefinition(id);
    return &state().definitions.back();
}

// ---- Making messages

void addMailboxIntroMessage() {
    addNotification(getDefinition("new_mail"));
}

// Only holes with a definition make a message: 250 does, 251 does not. Past the last hole, the
// end-of-content message is sent instead.
void onHoleUnlocked(int holeID) {
    if (holeID > MapCourses::MaxHoleID) {
        return addNotification(getDefinition("end_of_content_" + std::to_string(MapCourses::MaxHoleID)));
    }
    for (const ClientNotification& note : state().definitions) {
        if (note.notificationType == N::NotificationType_UNLOCK_HOLE &&
            note.notificationData["holeID"].asInt() == holeID)
            addNotification(&note);
    }
}

// A feature without a definition yields null, which the scheduling ignores.
void onFeatureUnlock(const std::string& featureName) {
    scheduleNotificationForTomorrow(getDefinition("feature_unlock_" + featureName), FEATURE_DAYS);
}

void onPurchasesuccessful() {}

void makePurchaseSuccessfulDefinition(const std::string& id) {
    define(message(id, N::NotificationType_PURCHASE_SUCCESSFUL, "MAIL_PURCHASE_SUCCESSFUL_HEADER",
                   L["MAIL_PURCHASE_SUCCESSFUL_BODY"], true));
}

void makeTourneeEndedDefinition(int tournamentID, int rank) {
    const auto event = TournamentEvent::getEventForTournament(tournamentID);
    if (!event) {
        return Log::warning("Unable to create Mail for Tournament " + std::to_string(tournamentID) +
                            " - Event Not Found");
    }
    const auto last = event->getLastTournament();
    const auto tournament = event->getTournament(tournamentID);
    // The last tournament of an event is announced under the event's name, an earlier one under
    // its own.
    const bool isLast = last && last->id() == tournamentID;
    std::string header = isLast ? L("MAIL_EVENT_END_TITLE", {{"name", event->name()}})
                                : L("MAIL_TOURNAMENT_END_TITLE", {{"name", tournament ? tournament->name() : ""}});
    ClientNotification note =
        message(TOURNAMENT_END_PREFIX + std::to_string(tournamentID), N::NotificationType_TOURNAMENT_ENDED,
                "MAIL_TOURNAMENT_END_BODY", L["MAIL_TOURNAMENT_END_BODY"], true,
                Value::Object{{"tournament_id", tournamentID}});
    // Replaces the header that message() looked up by key, because this title has the name filled
    // in and is already translated.
    note.headerText = std::move(header);
    note.subHeaderText = L("MAIL_TOURNAMENT_END_PLAYED_SUB", {{"rank", rank}});
    define(std::move(note));
}

// The message is added when the reply comes, in the callback. The id is captured by value because
// this call may have returned by then.
void addTournamentEndedNotification(int tournamentID) {
    TournamentEvent::getTournamentScores(tournamentID, [tournamentID](const msg::GetTournamentScoresReply* reply) {
        onTournamentScores(tournamentID, reply);
    });
}

void addDailyChallengeMessage() {
    const std::time_t seconds = static_cast<std::time_t>(serverNow() / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const int day = utc.tm_mday;
    // Left counting from 0, as tm_mon does, so 5 March 2024 gives "daily_rollup_5_2_2024". The id
    // is stored, so a change in its form would make the same day look like a new one.
    const int month = utc.tm_mon;
    const int year = utc.tm_year + 1900;
    const std::string id =
        DAILY_PREFIX + std::to_string(day) + "_" + std::to_string(month) + "_" + std::to_string(year);
    // Comes before the check for an entry, so that a report added earlier today gets its text back
    // after a restart.
    if (!getDefinition(id)) makeDailyDefinition(id, day, month, year);
    if (hasEntry(id)) return;
    std::vector<std::string> earlier;
    for (const auto& [key, value] : state().states.members()) {
        if (key.starts_with(DAILY_PREFIX)) earlier.push_back(key);
    }
    // Earlier days' reports go, whatever their state, so that the store does not gain an entry
    // each day. The adding below saves the removal too.
    for (const std::string& key : earlier) state().states.erase(key);
    addNotification(getDefinition(id));
}

void onAchievementsUnlocked(const std::vector<AchievementNote>& achievements) {
    if (hasAnyAchievementNotifications()) {
        for (const AchievementNote& achievement : achievements) onAchievementUnlocked(achievement);
        return;
    }
    // The first sync of this player: what is already under way makes no message. Saved with the next change.
    for (const AchievementNote& achievement : achievements) {
        // Marked as deleted, these do not show in the mailbox and cannot be added later. An empty
        // list leaves no mark, so the next sync still counts as the first.
        state().states.set(ACHIEVEMENT_PREFIX + std::to_string(achievement.id), N::NotificationState_DELETED);
    }
}

void onAchievementUnlocked(const AchievementNote& achievement) {
    // Before the player's first full sync, what the server pushes is as much under way as what that sync will list,
    // and a mark made for it here would turn that sync into a later one.
    if (!hasAnyAchievementNotifications()) return;
    const std::string id = ACHIEVEMENT_PREFIX + std::to_string(achievement.id);
    if (!getDefinition(id)) {
        ClientNotification& note = define(message(id, N::NotificationType_UNLOCK_CHEEVO, "MAIL_CHEEVO_HEADER",
                                                  achievement.name + "\n" + achievement.task, true,
                                                  Value::Object{{"achievementName", achievement.name}}));
        note.subHeaderText = L["MAIL_CHEEVO_SUBHEADER"];
    }
    // A completed achievement adds no new message, but its definition now exists, so one added
    // earlier can still be listed.
    if (!achievement.completed) addNotification(getDefinition(id));
    // Must follow the adding, since deleteNotification ignores an id without an entry. Below the
    // unlock hole the message is thus added and deleted at once, and does not turn up when the
    // player later reaches that hole.
    if (PlayerItems::getCurrentHoleID() < GameSettings::AchievementsUnlockHole) deleteNotification(id);
}

} // namespace ClientNotifications
