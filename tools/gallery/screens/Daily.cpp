// The daily challenge and the rewarded videos.
#include "pelmo/model/daily/Daily.h"

#include "gallery/Screen.h"
#include "pelmo/core/Settings.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/VideoService.h"
#include "pelmo/screens/daily/NewDailyRulesPopup.h"
#include "pelmo/screens/daily/NewDailyScreen.h"
#include "pelmo/screens/daily/NewFeatureDaily.h"
#include "pelmo/screens/video/DailyVideoDashboard.h"
#include "pelmo/screens/video/RandomItemRewardDialog.h"
#include "pelmo/screens/video/RewardVideoPopup.h"
#include "pelmo/screens/video/RewardedVideoInterface.h"

namespace {

using namespace PremiumItems;

// daysWon is the number of days already won, so it also picks today's rung: 0 stands on the first
// rung, 5 on the sixth of the seven. It must stay between 0 and 6 to point at a rung of the list.
void openLadder(drive::Session& session, int daysWon) {
    const struct {
        msg::Prize::PrizeType type;
        int item;
        int quantity;
    } rungs[] = {{msg::Prize::COINS, ITEMID_TOKENS, 10}, {msg::Prize::LIVES, ITEMID_LIFE, 2},
                 {msg::Prize::COINS, ITEMID_TOKENS, 30}, {msg::Prize::ITEM, ITEMID_JOKER, 1},
                 {msg::Prize::COINS, ITEMID_TOKENS, 60}, {msg::Prize::ITEM, 10013, 1},
                 {msg::Prize::ITEM, ITEMID_DEFUSER, 3}};
    // The list is static and outlives the screen, so without this a second opening would append
    // seven more rungs to the first seven.
    PlayerItems::DailyReward.clear();
    for (const auto& rung : rungs) {
        msg::Prize& prize = PlayerItems::DailyReward.emplace_back();
        prize.set_type(rung.type);
        prize.set_item_id(rung.item);
        prize.set_quantity(rung.quantity);
    }
    // One value feeds both fields because the index counts from zero: after 5 days in a row the
    // reward at index 5 is today's.
    PlayerItems::DailyRewardIndex = PlayerItems::DailyRewardConsecutiveTally = daysWon;
    Daily::setDailyRewardAvailable(true);
    Daily::startRun();
    make<NewDailyScreen>()->show();
    session.wait(2);
}

// With the first line watched.
void grantVideos(drive::Session& session, int lines) {
    // The first screen with videos starts the service, and later ones find it running and skip
    // this.
    if (!VideoService::isInitialized()) RewardedVideoInterface::initializeForUser("gallery");
    session.wait(0.1);
    msg::DailyVideoInfo info;
    info.set_daily_completion_bonus_itemid(ITEMID_TOKENS);
    info.set_daily_completion_bonus_quantity(15);
    // One reward per line, so lines must not exceed 3; the callers pass 0, 1 or 3.
    const int items[] = {ITEMID_RANDOM_ITEM, ITEMID_STICKEM_PACK, ITEMID_TOKENS};
    for (int i = 0; i < lines; ++i) {
        msg::DailyVideo& line = *info.add_video();
        line.set_type(i + 1);
        // Line i asks for i + 1 views while each has one completed, so the three lines stand at 1
        // of 1, 1 of 2 and 1 of 3.
        line.set_views_total(i + 1);
        line.set_daily_views_required(i + 1);
        line.set_views_completed(1);
        line.set_reward_itemid(items[i]);
        line.set_reward_quantity(items[i] == ITEMID_TOKENS ? 5 : 1);
        // The first line gets the placement "hub0", which the video-offer screen asks for by name.
        line.add_placements("hub" + std::to_string(i));
    }
    // With no lines the manager still receives the info, holding the completion bonus and no
    // videos.
    DailyVideoManager::onReloadDailyVideo(info);
}

void openDashboard(drive::Session& session, int lines) {
    grantVideos(session, lines);
    // Keeps the dashboard from explaining itself over the picture; the video-dashboard-info screen
    // does the opposite.
    Settings::setSeenInfo(Settings::INFO_POPUP_DAILYVIDEO);
    make<DailyVideoDashboard>()->show();
    session.wait(1);
}

const Screen firstDay("daily-day-1", [](drive::Session& session) { openLadder(session, 0); });
const Screen sixthDay("daily-day-6", [](drive::Session& session) { openLadder(session, 5); });
const Screen introduction("daily-introduction", [] { make<NewFeatureDaily>()->show(); });
const Screen rules("daily-rules", [] { make<NewDailyRulesPopup>()->show(); });

const Screen dashboard("video-dashboard", [](drive::Session& session) { openDashboard(session, 3); });
const Screen noVideos("video-dashboard-empty", [](drive::Session& session) { openDashboard(session, 0); });
// The dashboard explains itself on its first visit.
const Screen videoInfo("video-dashboard-info", [](drive::Session& session) {
    grantVideos(session, 3);
    // Clears this one bit and leaves the other popups' bits alone. It is needed because
    // openDashboard sets the bit, so an earlier dashboard screen would suppress the explanation.
    Settings::InfoBits &= ~(1u << Settings::INFO_POPUP_DAILYVIDEO);
    make<DailyVideoDashboard>()->show();
    session.wait(1);
});
const Screen gifts("video-gifts", [] {
    make<RandomItemRewardDialog>(Reward{ITEMID_JOKER, 1}, std::array{ITEMID_MEGA, ITEMID_SHUFFLE})->show();
});
const Screen offer("video-offer", [](drive::Session& session) {
    grantVideos(session, 1);
    make<RewardVideoPopup>("hub0")->show();
});

} // namespace
