// Offering a rewarded video, and following its show.
#include "pelmo/screens/video/RewardedVideoInterface.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "pelmo/assets/Music.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/VideoService.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/video/VideoPopups.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "platform/services/RewardedVideos.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

#include "messages/proto/store.pb.h"

#include <fmt/format.h>

namespace RewardedVideoInterface {

namespace {

namespace Videos = platform::RewardedVideos;
using namespace PremiumItems;

// The service may report the reward after the close. The wait is on the realtime clock: a hole's pause menu, which a
// suspend brings up, stops the game clock, and the spinner of the wait would cover the menu's buttons for good.
constexpr double LATE_REWARD_SECONDS = 2;
constexpr bool REALTIME = true;

// Looked through before the item catalogue. The match is exact and case-sensitive, so singular and
// plural each need a line of their own.
constexpr std::pair<std::string_view, int> REWARD_NAMES[] = {
    {"life", ITEMID_LIFE},         {"lives", ITEMID_LIFE},     {"tokens", ITEMID_TOKENS},
    {"ticket", ITEMID_TICKET},     {"tickets", ITEMID_TICKET}, {"stickems", ITEMID_STICKEM_PACK},
    {"random", ITEMID_RANDOM_ITEM}};

// State of the current or latest show. It is replaced whole when showVideo() starts, and
// `completed` and `error` outlive the end of the show so that its callback and later callers can
// read them.
struct Show {
    Callback<> onClosed;
    bool showing = false;
    bool pausedMusic = false;
    bool completed = false;
    // Set when the close came first and the reward is still awaited.
    bool awardPending = false;
    // While the reward is awaited: a hole that ends clears the scheduler, and the wait must outlive it.
    Subscription cleared;
    std::optional<std::string> error;
};

Show& show() {
    return immortal<Show>();
}

// The common end of a show: the reward has come, the wait for it has run out, or the show has
// failed. The timer and the CLEAR listener go first, or the wait could end the show a second time.
// The callback runs last, so the code it calls finds the spinner gone and the wait over.
void endShow() {
    RefreshingData::clear();
    TimeMan::cancelCall(&endShow, REALTIME);
    show().awardPending = false;
    show().cleared.reset();
    show().onClosed.callOnce();
}

// The exchange makes each unpause answer one pause: a second call, or one for a video that never
// opened, leaves the music alone.
void leaveVideo() {
    if (std::exchange(show().pausedMusic, false)) Music::unpause();
    show().showing = false;
}

// The payload serves only the log. A reward with an empty or unreadable payload still counts as
// earned.
void onRewarded(const std::string& payload) {
    if (const auto details = Json::parse(payload)) {
        DOVEruInterface::logRewardedVideoSeenWithProvider(Videos::EXTENSION_ID,
                                                          (*details)["placement_name"].asString());
    } else if (!payload.empty()) {
        Console::warning("A video's reward came with a payload that is not JSON: " + payload);
    }
    show().completed = true;
    // A reward that comes before the close only leaves its mark, and onClosed() ends the show. One
    // that comes after it ends the show here, with `completed` already set for the callback to
    // read.
    if (show().awardPending) endShow();
}

void awaitReward() {
    TimeMan::callAfter(&endShow, LATE_REWARD_SECONDS, 1, REALTIME);
    if (!show().cleared) show().cleared = TimeMan::addEventListener(TimeMan::CLEAR, &awaitReward);
}

// With the reward already in, the show ends at once. Otherwise the spinner stays up until
// onRewarded() or the timer calls endShow(); if the timer does, `completed` stays false.
void onClosed() {
    leaveVideo();
    if (show().completed) return endShow();
    RefreshingData::show();
    show().awardPending = true;
    awaitReward();
}

// There is no reward to wait for, so the show ends directly. The reason is stored before
// endShow(), because the callback may ask for lastError().
void onFailed(const std::string& reason) {
    leaveVideo();
    show().error = reason;
    showVideoUnavailable();
    ServerGate::ensureNetAvailable({}, false, true);
    endShow();
}

void onShowEvent(const std::string& code, const std::string& payload) {
    // The exchange is reached only for OPENED, and a repeated OPENED does not pause the music
    // twice.
    if (code == Videos::OPENED && !std::exchange(show().pausedMusic, true)) Music::pause();
    if (code == Videos::REWARDED) onRewarded(payload);
    if (code == Videos::CLOSED) onClosed();
    if (code == Videos::SHOW_FAILED) onFailed(payload);
}

// Empty when neither the table nor the catalogue knows the name.
std::optional<int> itemOfReward(const std::string& name) {
    for (const auto& [known, item] : REWARD_NAMES) {
        if (name == known) return item;
    }
    const msg::PremiumItem* item = getItemByName(name);
    return item ? std::optional<int>(item->item_id()) : std::nullopt;
}

} // namespace

void initializeForUser(const std::string& userID) {
    VideoService::initializeForUser(userID, &onShowEvent);
}

bool playerCanGetVideo(const std::string& placement) {
    return DailyVideoManager::canViewVideoByPlacement(placement) && VideoService::hasVideoAvailable(placement);
}

std::optional<Reward> getPlacementPrize(const std::string& placement) {
    if (!VideoService::isInitialized()) return {};
    const Value info = VideoService::placementInfo(placement);
    if (!info.isSet()) {
        Console::error("There is no information on placement " + placement);
        return {};
    }
    // A daily video's own line decides the prize, and what the service says of the placement is
    // then not used.
    if (const msg::DailyVideo* line = DailyVideoManager::getDailyVideoForPlacement(placement)) {
        return Reward{line->reward_itemid(), line->reward_quantity()};
    }
    // Name and amount fall back to the placement's own values independently. With reward_name
    // "tokens", reward_amount 0 and placement_reward_amount 50, the prize is 50 tokens.
    const std::string name =
        info[info["reward_name"].asString().empty() ? "placement_reward_name" : "reward_name"].asString();
    const int amount = info[info["reward_amount"].asInt() == 0 ? "placement_reward_amount" : "reward_amount"].asInt();
    if (const auto item = itemOfReward(name)) return Reward{*item, amount};
    Console::error("Unknown reward type " + name + " in Placement " + placement);
    return {};
}

void reportVideoOffer(bool shown, const std::string& placement) {
    EventUtils::customEvent(shown ? "yes" : "no", 1, "1", "reward_video", "movie_watch", placement);
}

bool showVideo(const std::string& placement, const Callback<>& onComplete) {
    // Must come before the state is replaced: the new Show has forgotten that the music was
    // paused, and nothing would start it again.
    leaveVideo();
    // A wait left from the last show would otherwise end this one.
    TimeMan::cancelCall(&endShow, REALTIME);
    show() = {};
    const bool possible = TolvanePelmo::netAvailable() && VideoService::hasRewardVideo();
    reportVideoOffer(possible, placement);
    if (!possible) {
        Console::info(fmt::format("Cannot show a video. Online: {}, initialised: {}, has one: {}",
                                  TolvanePelmo::netAvailable(), VideoService::isInitialized(),
                                  VideoService::hasRewardVideo()));
        onComplete();
        return false;
    }
    show().onClosed = onComplete.retained();
    // Callback, flag and spinner are in place before the service is called, so that an event
    // arriving during that call finds the show set up.
    show().showing = true;
    RefreshingData::show();
    VideoService::show(placement);
    return true;
}

// True from the start until the video closes or fails; the wait for a late reward no longer
// counts.
bool pendingVideoShowing() {
    return show().showing;
}

bool completedLastVideo() {
    return show().completed;
}

const std::optional<std::string>& lastError() {
    return show().error;
}

} // namespace RewardedVideoInterface
