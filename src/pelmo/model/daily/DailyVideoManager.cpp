// The day's allowance of rewarded videos.
#include "pelmo/model/daily/DailyVideoManager.h"

#include "base/Immortal.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/VideoService.h"
#include "pelmo/net/ServerGate.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "zeph/TimeSync.h"

#include <algorithm>

namespace DailyVideoManager {

namespace {

constexpr double UPDATE_INTERVAL_MS = 30'000;

struct State {
    bool loaded = false;
    msg::DailyVideoInfo info;
    // Keyed by the type of video; this order is also the order of getDailyRequiredVideos.
    std::map<int, msg::DailyVideo> lines;
    std::optional<msg::Prize> completionPrize;
    // The escrow before a prize's tokens were withheld.
    int originalTokenEscrow = 0;
};

State& state() {
    return immortal<State>();
}

const msg::DailyVideo* lineOfType(int type) {
    const auto found = state().lines.find(type);
    return found == state().lines.end() ? nullptr : &found->second;
}

bool hasViewsLeft(const msg::DailyVideo& line) {
    return line.views_completed() < line.views_total();
}

// Runs at each tick of the timer. A failed reload leaves the info unchanged, so the next tick, 30
// seconds later, tries again.
void reloadWhenDue() {
    const msg::DailyVideoInfo& info = state().info;
    // Before the first info there is no refresh time either, so reaching the unlock hole is what
    // starts the first load.
    const bool due = info.has_refresh_at() ? info.refresh_at() < TolvanePelmo::ServerTime().currentTime()
                                           : PlayerItems::getCurrentHoleID() >= GameSettings::DailyVideoUnlockHole;
    if (due && TolvanePelmo::netAvailable()) reloadDailyVideo();
}

} // namespace

void init() {
    platform::Timer::every(UPDATE_INTERVAL_MS, &reloadWhenDue);
}

// The reply may come after the caller has gone, hence the retained callback. On an error info is
// null: the old lines stay and only the callback runs.
void reloadDailyVideo(const Callback<>& onComplete) {
    msg::GetDailyVideoInfo request;
    request.set_variant(GameSettings::DailyVideoSegment);
    request.set_platform(Platform::current().name());
    ServerGate::sendMessage(request,
                            [done = onComplete.retained()](const ServerError*, const msg::DailyVideoInfo* info) {
                                if (info) onReloadDailyVideo(*info);
                                done();
                            });
}

// Replaces the whole info. Clearing the lines ends the life of pointers from
// getDailyVideoForPlacement, so look a line up again after a reload. If two lines share a type,
// the later one stays.
void onReloadDailyVideo(const msg::DailyVideoInfo& info) {
    state().loaded = true;
    state().info = info;
    state().lines.clear();
    for (const msg::DailyVideo& line : info.video()) state().lines[line.type()] = line;
    TopBar::port().updateRewardVideoButton();
}

void checkDailyComplete(const Callback<>& onComplete) {
    const auto onReply = [done = onComplete.retained()](const ServerError*,
                                                        const msg::CheckDailyVideoCompleteReply* reply) {
        // The prize is stored before the callback runs, so the caller can read it there with
        // getDailyCompletionPrize. A reply may carry the prize, new info, both or neither.
        if (reply && reply->has_daily_completion_prize()) setDailyCompletionPrize(reply->daily_completion_prize());
        if (reply && reply->has_updated_daily_video_info()) onReloadDailyVideo(reply->updated_daily_video_info());
        done();
    };
    ServerGate::sendMessage(msg::CheckDailyVideoComplete(), onReply);
}

// An empty placement matches nothing, even if a line lists an empty one. When several lines list
// the placement, the one with the lowest type is returned.
const msg::DailyVideo* getDailyVideoForPlacement(const std::string& placement) {
    for (const auto& [type, line] : state().lines) {
        if (!placement.empty() && std::ranges::count(line.placements(), placement) > 0) return &line;
    }
    return nullptr;
}

int getTypeByPlacement(const std::string& placement) {
    const msg::DailyVideo* line = getDailyVideoForPlacement(placement);
    return line ? line->type() : -1;
}

// The test for a positive type turns away the -1 that getTypeByPlacement gives for an unknown
// placement.
bool canViewVideoByType(int type) {
    return type > 0 && lineOfType(type) && hasViewsLeft(*lineOfType(type));
}

bool canViewVideoByPlacement(const std::string& placement) {
    return canViewVideoByType(getTypeByPlacement(placement));
}

// The chance is in percent: 25 asks for a draw below 0.25. Nothing is drawn when no views are
// left. As two calls can differ, ask once and keep the answer while an offer is on screen.
bool canPlayerWatchPlus5RandomVideo() {
    return canViewVideoByType(msg::DailyVideo::PLUS5) &&
           platform::Random::next() < state().info.chance_for_plus5() / 100.0;
}

bool getMonetizer() {
    return state().info.monetizer();
}

std::vector<msg::DailyVideo> getDailyRequiredVideos() {
    std::vector<msg::DailyVideo> required;
    for (const auto& [type, line] : state().lines) {
        if (line.daily_views_required() > 0) required.push_back(line);
    }
    return required;
}

// Sums over the required lines only: 2 views of 3 on one and 1 of 1 on another give 3 of 4. No
// value means nothing was loaded yet, whereas 0 of 0 means that the info requires no videos.
std::optional<Progress> getDailyProgress() {
    if (!state().loaded) return {};
    Progress progress;
    for (const msg::DailyVideo& line : getDailyRequiredVideos()) {
        progress.complete += line.views_completed();
        progress.required += line.daily_views_required();
    }
    return progress;
}

// The server's own verdict, not worked out from getDailyProgress.
bool hasCompletedDailies() {
    return state().info.completed_daily();
}

// Views left are counted against views_total, not against the required number, so a line that has
// met its requirement can still offer a video.
bool hasDailyHubVideosToWatch() {
    return VideoService::isInitialized() && std::ranges::any_of(getDailyRequiredVideos(), hasViewsLeft);
}

bool canViewDailyHubVideos() {
    const auto canShow = [](const std::string& placement) {
        const auto holds = [&](const char* text) { return placement.find(text) != std::string::npos; };
        // The comparison binds before the last "and": a monetizer needs a placement with "Mon" in
        // it, anyone else one without. The service is asked only about placements that pass both
        // tests.
        return holds("hub") && holds("Mon") == getMonetizer() && VideoService::hasVideoAvailable(placement);
    };
    return std::ranges::any_of(getDailyRequiredVideos(),
                               [&](const auto& line) { return std::ranges::any_of(line.placements(), canShow); });
}

std::string getRewardDescription(int type) {
    switch (type) {
    case msg::DailyVideo::RAND_POWERUP: return L["DAILY_VIDEO_RANDOM_DESC"];
    case msg::DailyVideo::STICKEM_PACK: return L["DAILY_VIDEO_STICKEM_DESC"];
    case msg::DailyVideo::TOKEN_PACK:
        // The number comes from the loaded line; without a line of this type the text says 0.
        return L("DAILY_VIDEO_TOKEN_PACK_DESC", {{"num", lineOfType(type) ? lineOfType(type)->reward_quantity() : 0}});
    default: return {};
    }
}

int getDailyCompletionBonusID() {
    return state().info.has_daily_completion_bonus_itemid() ? state().info.daily_completion_bonus_itemid() : -1;
}

int getDailyCompletionBonusQuantity() {
    return state().info.daily_completion_bonus_quantity();
}

// The same prize can arrive again with a later reply. Stopping at an equal item and quantity keeps
// its tokens from being withheld twice.
void setDailyCompletionPrize(const msg::Prize& prize) {
    const auto& held = state().completionPrize;
    if (held && held->item_id() == prize.item_id() && held->quantity() == prize.quantity()) return;
    // Settles the prize held so far before the escrow is noted below; otherwise its withheld
    // tokens would be missing from the new starting value.
    redeemDailyPrize();
    if (prize.item_id() == PremiumItems::ITEMID_TOKENS) {
        // Must be read before removeBucks, as redeemDailyPrize measures the withheld amount from
        // this value.
        state().originalTokenEscrow = PlayerItems::getEscrowTokens();
        PlayerItems::removeBucks(prize.quantity());
    }
    state().completionPrize = prize;
}

const std::optional<msg::Prize>& getDailyCompletionPrize() {
    return state().completionPrize;
}

void redeemDailyPrize() {
    // The exchange empties the slot first, so a second call finds no prize and pays nothing.
    // Prizes other than tokens are just let go.
    const auto prize = std::exchange(state().completionPrize, {});
    if (!prize || prize->item_id() != PremiumItems::ITEMID_TOKENS) return;
    // When anything else has moved the escrow, the server's next word on the balance sets it right.
    const int withheld = state().originalTokenEscrow - PlayerItems::getEscrowTokens();
    // Pays back only when the escrow has dropped by exactly the prize. With a prize of 20 and 50
    // noted, an escrow of 30 gives back 20; one of 35 gives back nothing here.
    if (withheld == prize->quantity()) PlayerItems::addBucks(withheld);
}

} // namespace DailyVideoManager
