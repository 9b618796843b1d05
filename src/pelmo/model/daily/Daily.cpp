// The daily challenge.
#include "pelmo/model/daily/Daily.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Log.h"
#include "messages/proto/common.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/LocalNotification.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/TimeSync.h"
#include "zeph/Util.h"

namespace Daily {

namespace {

struct Tally {
    int dailyTally = 0;
};

} // namespace

int& dailyTally = anchored<Tally>().dailyTally;

namespace {

constexpr int64_t DAY_MS = 86'400'000;

// The hole and its expiry belong to the day; showRewardOnComplete and reward belong to the run and
// are set by startRun.
struct State {
    Ref<HoleDescriptor> hole;
    double timeExpires = 0;
    bool rewardAvailable = false;
    bool showRewardOnComplete = false;
    std::optional<msg::Prize> reward;
};

State& state() {
    return immortal<State>();
}

std::string counterName(const msg::Prize* prize) {
    if (prize && prize->type() == msg::Prize::COINS) return L["TOKENS"];
    return prize && prize->type() == msg::Prize::LIVES ? L["LIVES"] : "";
}

// Empty for null, for a prize that is no item and for an item that PremiumItems does not know. An
// item without a name gives no text at all, so that a quantity never stands alone.
std::string itemName(const msg::Prize* prize) {
    if (!prize || prize->type() != msg::Prize::ITEM || !PremiumItems::getItem(prize->item_id())) return {};
    const std::string name = PremiumItems::getName(prize->item_id());
    return name.empty() ? name : Util::numberFormat(prize->quantity()) + " " + name;
}

// An expiry of 0 means unknown and drops nothing; one equal to the current time has passed
// already. Emptying DailyReward makes canReallyPlay false and lets fetchLadder ask for a new
// ladder.
void dropExpiredLadder() {
    if (timeExpires() == 0 || timeExpires() > TolvanePelmo::ServerTime().currentTime()) return;
    PlayerItems::DailyRewardConsecutiveTally = 0;
    PlayerItems::DailyReward.clear();
    PlayerItems::DailyRewardIndex = 0;
}

// Each early return also calls onDone, because ensureCanPlay promises its caller an answer on
// failure too.
void fetchLadder(const Callback<>& onDone) {
    if (!TolvanePelmo::netAvailable()) {
        Alerts::port().tellFailure(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"]);
        return onDone();
    }
    if (!dailyHole()) return onDone();
    const auto onSignedIn = [onDone](bool signedIn) {
        // A ladder that is still there is kept. An expired one must have been dropped before this
        // point, or it would pass for today's.
        if (!signedIn || !PlayerItems::DailyReward.empty()) return onDone();
        AppFlows::port().getGameDataFromServer(onDone);
    };
    ServerGate::ensureSignedIn(onSignedIn, true, true);
}

} // namespace

void setDaily(const std::string& json, double expiry) {
    const std::optional<Value> settings = Json::parse(json);
    if (!settings || !settings->isObject()) return Log::error("The daily hole cannot be read");
    // The board reads its hole's settings as it goes, so the next day's hole waits until the one in play is over.
    if (state().hole && HoleInPlay::port().inProgress() && HoleInPlay::port().holeID() == HOLE_ID) {
        return Log::info("The daily hole in play stays until it is over");
    }
    // The day's end is about to be forgotten, and with it the sign that the ladder is yesterday's.
    dropExpiredLadder();
    GameSettings::parseHoleData(Value::Array{*settings});
    // Cleared first, so that yesterday's hole does not remain when the course is not known.
    state().hole = nullptr;
    if (MapCourses::getCourseByID(COURSE_ID)) state().hole = make<HoleDescriptor>(COURSE_ID, HOLE_ID, 1, 0, 0);
    state().timeExpires = expiry;
    // Comes last, as the notification reads the new expiry and the ladder that may just have been
    // dropped.
    updateLocalNotification();
}

double timeExpires() {
    return state().timeExpires;
}

Ref<HoleDescriptor> dailyHole() {
    return state().hole;
}

bool isDaily(const HoleDescriptor* hole) {
    return hole && hole->id() == HOLE_ID;
}

// The flag is stored before the notification is updated, since that reads it through hasCompleted.
void setDailyRewardAvailable(bool available) {
    state().rewardAvailable = available;
    updateLocalNotification();
    if (canPlay()) ClientNotifications::addDailyChallengeMessage();
}

// The flag starts out false, so without the check for a ladder the challenge would look completed
// before the server has sent anything.
bool hasCompleted() {
    return !PlayerItems::DailyReward.empty() && !state().rewardAvailable;
}

void updateLocalNotification() {
    const auto end = static_cast<int64_t>(timeExpires());
    const int daysToNext = PlayerItems::getDailyRewardNextBigPrize();
    // The count of days is an offset from today's rung: index 2 with 3 days to go reads rung 5. A
    // negative count means that no big prize lies ahead, and the item's name is then empty.
    const msg::Prize* next =
        daysToNext < 0 ? nullptr : PlayerItems::getDailyRewardByIndex(PlayerItems::DailyRewardIndex + daysToNext);
    LocalNotification::setDaily(Date{end}, counterName(PlayerItems::getDailyReward()), hasCompleted(),
                                Date{end + DAY_MS}, daysToNext, itemName(next));
}

bool canPlay() {
    return GameSettings::DailyEnabled && PlayerItems::getCurrentHoleID() >= GameSettings::DailyUnlockHole;
}

bool canReallyPlay() {
    return canPlay() && dailyHole() && !PlayerItems::DailyReward.empty() && ServerGate::hasServerSession();
}

// Equality, where canPlay accepts later holes too: with an unlock hole of 20, a player at 20 gets
// the tutorial and one at 21 can only play.
bool shouldShowTutorial() {
    return GameSettings::DailyEnabled && PlayerItems::getCurrentHoleID() == GameSettings::DailyUnlockHole;
}

void ensureCanPlay(const Callback<>& callback) {
    // The copies of this lambda share one pending callback. It may be reached twice, at once and
    // again after the fetch, and callOnce lets only the first call through.
    const Callback<> once = [pending = std::make_shared<Callback<>>(callback.retained())] { pending->callOnce(); };
    // Must precede canReallyPlay, which would otherwise accept yesterday's ladder.
    dropExpiredLadder();
    if (canReallyPlay()) once();
    // Runs even when the caller has been answered, so the settings are refreshed behind a game
    // that can start. The ladder waits for them because fetchLadder gives up without a hole.
    AppFlows::port().loadGameSettings([once] { fetchLadder(once); });
}

void startRun() {
    dailyTally = PlayerItems::DailyRewardConsecutiveTally;
    state().showRewardOnComplete = state().rewardAvailable;
    const msg::Prize* prize = state().rewardAvailable ? PlayerItems::getDailyReward() : nullptr;
    // A copy, so the run keeps its prize when the ladder is cleared or replaced meanwhile.
    // Pointers from getReward are good until the next startRun.
    state().reward = prize ? std::optional(*prize) : std::nullopt;
}

const msg::Prize* getReward() {
    const auto& reward = state().reward;
    return reward ? &*reward : nullptr;
}

bool showRewardOnComplete() {
    return state().showRewardOnComplete;
}

// Call it once for each win: until onWinShown, a further call would raise the tally again. The day
// counts as won even when no prize is owed, but only a run with a prize raises dailyTally, say
// from 4 to 5.
bool winRun() {
    state().rewardAvailable = false;
    if (!showRewardOnComplete() || !getReward()) return false;
    ++dailyTally;
    return true;
}

void onWinShown() {
    state().showRewardOnComplete = false;
}

// Reads the prize kept by startRun, which onWinShown leaves in place, so the event can be sent
// before or after the win is shown. A run without a prize sends nothing.
void sendDailyEvent() {
    const msg::Prize* prize = getReward();
    if (!prize) return;
    const Value extra = Value::Object{{"days_consecutive", PlayerItems::DailyRewardConsecutiveTally}, {"temporary", 0}};
    const std::string level = std::to_string(HOLE_ID);
    if (prize->type() == msg::Prize::COINS) {
        EventUtils::customEvent("daily_reward", prize->quantity(), level, "tokens", "token_gain", "na", extra);
    } else {
        EventUtils::customEvent(EventUtils::nameFromPrizeForEvent(*prize), prize->quantity(), level, "items",
                                "item_added", "daily_reward", extra);
    }
}

} // namespace Daily
