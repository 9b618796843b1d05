// Taking over the server's record of the player.
#include "pelmo/model/player/State.h"

#include "base/Numbers.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/RewardScreens.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/products/InAppProduct.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/console/Console.h"

#include <algorithm>

namespace PlayerItems {
namespace {

// Presence decides, not the number: a field that is present with 0 still gives a date, the one at
// 0 milliseconds.
std::optional<Date> dateIf(bool present, double milliseconds) {
    return present ? std::optional(Date{toInt64(milliseconds)}) : std::nullopt;
}

// The server sends a wait and not a moment, so the countdown is set from this device's clock: a
// wait of 60000 ends one minute from now. With 0 or less there is no countdown.
void takeLives(const msg::PlayerInfo& info) {
    const double wait = info.timedelta_to_next_life();
    // Before setLives announces, so that a listener finds the new countdown.
    state().TimeNextLife = wait > 0 ? std::optional(fromNow(wait)) : std::nullopt;
    setLives(info.lives());
}

// An empty list means that there is no ladder: the index goes back to 0 and no reward is
// available, while the tally keeps its last value.
void takeDailyLadder(const msg::PlayerInfo& info) {
    DailyTimeLastPlayed = dateIf(info.has_daily_last_time_played(), info.daily_last_time_played());
    DailyReward.assign(info.daily_rewards().begin(), info.daily_rewards().end());
    const bool hasLadder = !DailyReward.empty();
    if (hasLadder) DailyRewardConsecutiveTally = info.daily_reward_tally();
    DailyRewardIndex = hasLadder ? info.daily_reward_index() : 0;
    Daily::setDailyRewardAvailable(hasLadder && info.daily_reward_available());
}

// The list is complete, so the counts are zeroed first: an item that it leaves out ends at 0.
// Entries are zeroed and not erased, because the same entry holds the escrow, the used count and
// the free items of the current hole, which the server's list does not replace.
void takeInventory(const msg::PlayerInfo& info) {
    for (auto& [itemID, held] : state().Inventory) held.numPurchased = 0;
    for (const msg::InventoryItem& item : info.inventory()) {
        state().Inventory[item.item_id()].numPurchased = item.quantity();
        announceItem(item.item_id(), item.quantity());
    }
}

// Cleared first, so that a buff missing from the server's list ends. The manager is told once the
// whole list is stored.
void takeActiveBuffs(const msg::PlayerInfo& info) {
    state().ActiveBuffs.clear();
    for (const msg::ActiveBuff& buff : info.active_buffs()) storeActiveBuff(buff);
    PerkBuffManager::updateActiveBuffs();
}

// A refill bought with tokens that no report has carried yet: the server still counts the tickets before it.
bool refillUnreported() {
    return std::ranges::any_of(
        state().Purchases, [](const auto& purchase) { return purchase.second == InAppProduct::SKU_TICKETS_REFILL; });
}

void takeTournamentState(const msg::PlayerInfo& info) {
    State& player = state();
    // The refill's tickets stay, as the tokens that paid for it do, until the server hears of it.
    if (!refillUnreported()) {
        // The count and the time of the next ticket belong together, so both are taken or both are
        // kept.
        player.Tickets = info.tickets();
        // An absolute time, unlike the wait that comes with the lives; 0 or less means that no
        // ticket is on its way.
        player.TicketNextTime = dateIf(info.next_ticket() > 0, info.next_ticket());
    }
    // At launch the record arrives before the events, while the cap still reads 0.
    if (player.TicketNextTime && TournamentEvent::getCurrentEvent()) updateTicketsTimer(false);
    player.FreeHoleID = info.free_tournament_hole_id();
    // An answer without a grant leaves the number of an earlier one in place.
    if (info.granted_tickets() > 0) {
        player.TicketsGranted = info.granted_tickets();
        reportTicketGrant("gain", info.granted_tickets());
    }
    player.TournamentPrizeProgress = info.tournament_prize_progress();
    if (info.has_tournament_segment()) player.TournamentSegment = info.tournament_segment();
}

void takeTag(const std::string& tag) {
    Console::info("Got Wizzle Tag: " + tag);
    state().WizzleTag = tag;
    FriendsList::updateSelf();
}

// Each of the three ways out leads to finish, so the caller hears of the end once the screen, if
// there is one, hands over. A player who does not know tokens yet gets the reward without a
// screen.
void showIncentive(const msg::GetAuthenticationIncentiveReply& reply, const Callback<>& onComplete) {
    const bool knowsTokens =
        getCurrentHoleID() >= GameSettings::TokenUnlockHole && Settings::hasSeen(Settings::TUTORIAL_HARD_CURRENCY);
    // Holds copies, because a screen may call it after the reply and the caller's callback are
    // gone.
    const Callback<> finish = [reply, onComplete] {
        if (reply.has_incentive() && reply.has_player_info()) updateFromPlayerInfo(reply.player_info());
        onComplete();
    };
    if (!knowsTokens) {
        finish();
    } else if (reply.has_incentive()) {
        RewardScreens::port().showPrizeItem(reply.incentive(), L["AUTH_INCENTIVE_EARNED_TITLE"],
                                            L["AUTH_INCENTIVE_EARNED_DESCRIPTION"], finish);
    } else {
        Alerts::port().showBasic(L["AUTH_INCENTIVE_ALREADY_HAVE_TITLE"], L["AUTH_INCENTIVE_ALREADY_HAVE_DESCRIPTION"],
                                 finish);
    }
}

// Counts from tomorrow, so today's prize never answers. With the index at 1 and a ladder of coins,
// lives, coins and a prize of another kind, the next small prize is 1 day away and the next big
// one 2. The null past the end of the ladder stops the loop, and sum keeps a huge index from
// wrapping round to a negative one.
int daysToNextPrize(bool big) {
    for (int days = 1; const msg::Prize* prize = getDailyRewardByIndex(sum(DailyRewardIndex, days)); ++days) {
        const bool isBig = prize->type() != msg::Prize::COINS && prize->type() != msg::Prize::LIVES;
        if (isBig == big) return days;
    }
    return -1;
}

} // namespace

void updateFromPlayerInfo(const msg::PlayerInfo& info) {
    setTees(info.tees());
    setBucks(toInt(info.coins()));
    // The server counted the offline grant when it made it; showing it later must not add it again.
    state().DeltaTokensInBalance = std::max(deltaTokens, 0);
    setSpinCount(info.spins());
    // When the client has authority over lives, its own count and countdown stay.
    if (!GameSettings::ClientLifeAuthority) takeLives(info);
    takeDailyLadder(info);
    setUnlockBits(static_cast<uint32_t>(info.unlock_bits()));
    setHasDailySpin(info.has_daily_spin());
    NumGiftRequestsLeft = info.num_gift_requests();
    takeInventory(info);
    if (info.has_test_store_enabled()) setShouldShowTestIAPStore(info.test_store_enabled());
    takeActiveBuffs(info);
    takeTournamentState(info);
    if (info.has_wizzle_tag()) takeTag(info.wizzle_tag());
    if (info.has_player_mode()) state().CurrentPlayerMode = info.player_mode();
    if (info.has_bonus_stars()) setBonusStars(info.bonus_stars());
    // Last, so that the record holds all that was taken above. It has no field for the ladder, the
    // spins, the tag, the mode or the tournament segment, so a restart does not bring those back
    // from it.
    save();
}

void refresh(const Callback<>& onComplete, bool showError) {
    const auto onReply = [onComplete = onComplete.retained()](const ServerError*,
                                                              const msg::GetPlayerInfoReply* reply) {
        // Before the callback, which can then read the new state. Without a reply, or without a
        // player in it, nothing changes.
        if (reply && reply->has_player_info()) updateFromPlayerInfo(reply->player_info());
        onComplete();
    };
    ServerGate::sendMessage(msg::GetPlayerInfo(), onReply, {.showError = showError});
}

void getAuthenticationIncentive(const Callback<>& onComplete) {
    // Without a request to wait for, the callback runs before this function returns.
    if (!GameSettings::IncentivizeAuthentication || !LoginHelper::isFacebookConnected()) {
        onComplete();
        return;
    }
    const auto onReply = [onComplete = onComplete.retained()](const ServerError*,
                                                              const msg::GetAuthenticationIncentiveReply* reply) {
        if (reply) {
            showIncentive(*reply, onComplete);
        } else {
            onComplete();
        }
    };
    ServerGate::sendMessage(msg::GetAuthenticationIncentive(), onReply);
}

int getDailyRewardIndex() {
    return DailyRewardIndex;
}

const msg::Prize* getDailyReward() {
    return getDailyRewardByIndex(DailyRewardIndex);
}

// The signed size lets a negative index be compared as it is; a ladder of 7 prizes answers to 0
// through 6.
const msg::Prize* getDailyRewardByIndex(int index) {
    return index >= 0 && index < std::ssize(DailyReward) ? &DailyReward[static_cast<size_t>(index)] : nullptr;
}

int getDailyRewardNextPrize() {
    return daysToNextPrize(false);
}

int getDailyRewardNextBigPrize() {
    return daysToNextPrize(true);
}

const std::string& getWizzleTag() {
    return state().WizzleTag;
}

bool hasWizzleTag() {
    return getCurrentHoleID() >= GameSettings::WizzleTagTutorialHole && !getWizzleTag().empty();
}

// Being logged in either way is enough to give an empty string, as does a tag that the player is
// not yet to be told.
std::string getWizzleTagIfUnauthenticated() {
    const bool authenticated = LoginHelper::isLoggedInWithZeze() || LoginHelper::isLoggedInWithTVLID();
    return !authenticated && hasWizzleTag() ? getWizzleTag() : std::string();
}

int playerMode() {
    return state().CurrentPlayerMode;
}

// The mode is kept as the plain number that the server sent, so one that is not listed here must
// still give a text.
const char* playerModeDisplayable() {
    switch (playerMode()) {
    case msg::PROGRESSION: return "progression";
    case msg::TOURNAMENT: return "tournament";
    default: return "unknown";
    }
}

} // namespace PlayerItems
