// Claiming a watched video's reward from the server, and presenting it.
#include "base/Numbers.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/video/RandomItemRewardDialog.h"
#include "pelmo/screens/video/RewardedVideoInterface.h"
#include "pelmo/screens/video/VideoPopups.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "zeph/console/Console.h"

namespace RewardedVideoInterface {

namespace {

using namespace PremiumItems;
using Reply = msg::GetVideoRewardReply;

void reportReward(const std::string& placement, const msg::Prize& prize) {
    if (prize.item_id() == ITEMID_TOKENS) {
        EventUtils::customEvent("daily_video", prize.quantity(), "1", "tokens", "token_gain", "na");
    } else {
        EventUtils::customEvent(placement, prize.quantity(), "1", "items", "item_added", "video_reward",
                                Value::Object{{"rv_item", prize.item_id()}});
    }
}

void apply(const Reply& reply) {
    if (reply.has_updated_player_info()) PlayerItems::updateFromPlayerInfo(reply.updated_player_info());
    if (reply.has_updated_daily_video_info()) DailyVideoManager::onReloadDailyVideo(reply.updated_daily_video_info());
    if (reply.has_daily_completion_prize()) DailyVideoManager::setDailyCompletionPrize(reply.daily_completion_prize());
}

// The video has been watched, so a claim that fails, its own retries included, is made again a few times, under the
// same transaction time, which the server pays once. The pause is on the platform clock: the scheduler's calls end
// with a hole, and the claim, whose spinner takes every tap, must go on after it.
constexpr int CLAIM_ATTEMPTS = 3;
constexpr double CLAIM_PAUSE_MS = 5000;

void sendClaim(const msg::GetVideoReward& request, int attemptsLeft,
               const Callback<const ServerError*, const Reply*>& onReply) {
    // A network in doubt after a failure is checked first: without it a request that needs the session is refused.
    ServerGate::ensureNetAvailable(
        [=](bool) {
            ServerGate::sendMessage(request, [=](const ServerError* error, const Reply* reply) {
                if (reply || attemptsLeft <= 1) return onReply(error, reply);
                platform::Timer::after(CLAIM_PAUSE_MS, [=] { sendClaim(request, attemptsLeft - 1, onReply); });
            });
        },
        false, true);
}

// Calls back with a reply that has a prize and has been applied, or else with null.
void getVideoReward(const std::string& placement, const Callback<const Reply*>& onComplete) {
    const auto onReply = [placement, onComplete](const ServerError* error, const Reply* reply) {
        if (error) Console::error("ERROR on GetVideoReward: " + error->toString());
        if (!reply || !reply->has_prize()) return onComplete(nullptr);
        apply(*reply);
        reportReward(placement, reply->prize());
        onComplete(reply);
    };
    msg::GetVideoReward request;
    request.set_placement(placement);
    request.set_transaction_time(static_cast<double>(platform::Clock::epochMilliseconds()));
    if (const auto expected = getPlacementPrize(placement)) {
        request.set_reward_id(expected->item);
        request.set_reward_quantity(expected->quantity);
    }
    sendClaim(request, CLAIM_ATTEMPTS, onReply);
}

int alternateItem(const Reply& reply, int index) {
    if (index < reply.alternate_prize_size()) return reply.alternate_prize(index).item_id();
    return madeUpAlternate();
}

void present(const std::string& placement, const Reply& reply, const Callback<>& onComplete) {
    const Reward prize{reply.prize().item_id(), reply.prize().quantity()};
    switch (DailyVideoManager::getTypeByPlacement(placement)) {
    case msg::DailyVideo::RAND_POWERUP:
        return make<RandomItemRewardDialog>(prize, std::array{alternateItem(reply, 0), alternateItem(reply, 1)},
                                            onComplete)
            ->show();
    case msg::DailyVideo::STICKEM_PACK:
    case msg::DailyVideo::PLUS5: return onComplete();
    default: showRewardVideoRewardPopup(prize, onComplete);
    }
}

} // namespace

int madeUpAlternate() {
    return ITEMID_DEFUSER + toInt(platform::Random::next() * (ITEMID_BULLSEYE + 1 - ITEMID_DEFUSER));
}

void giveVideoReward(const std::string& placement, const Callback<>& onComplete) {
    Console::info("Completed Video. GetVideoReward.");
    RefreshingData::show();
    getVideoReward(placement, [placement, done = onComplete.retained()](const Reply* reply) {
        RefreshingData::clear();
        if (reply) return present(placement, *reply, done);
        // What follows may open a dialog that would close this one unread.
        MustRead::tellFailure(
            SimpleTextDialogBase::basic(L["CONNECTION_DISRUPTED_TITLE"], L["VIDEO_REWARD_MESSAGE_FAILED"], done));
    });
}

} // namespace RewardedVideoInterface
