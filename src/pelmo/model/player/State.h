// What the files of PlayerItems share. Nothing outside this folder includes it.
#pragma once

#include "messages/proto/gifts.pb.h"
#include "messages/proto/prizes.pb.h"
#include "pelmo/model/player/PlayerItems.h"

namespace PlayerItems {

struct InventoryInfo {
    // Confirmed by the server, or added by a prize or by clearEscrow.
    int numPurchased = 0;
    int numEscrow = 0;
    int usedPurchased = 0;
    // These two last for one hole, and are not saved.
    int numFree = 0;
    int usedFree = 0;
};

// As constructed, it is a player who has nothing.
struct State {
    int PelmoBucks = 0;
    int PelmoBucksEscrow = 0;
    // The share of deltaTokens that a balance from the server already holds, so that showing them adds only the rest.
    int DeltaTokensInBalance = 0;
    int Tees = 0;
    int NumSpins = 0;
    bool HasDailySpin = false;
    int BonusStars = 0;
    uint32_t UnlockBits = 0;

    // Below 0 when bought lives have been spent before they were reported.
    int Lives = 0;
    int LivesEscrow = 0;
    std::optional<Date> TimeNextLife;

    int Tickets = 0;
    std::optional<Date> TicketNextTime;
    int TicketsGranted = 0;
    int FreeHoleID = 0;
    int TournamentPrizeProgress = -1;
    int TournamentSegment = -1;

    std::map<int, InventoryInfo> Inventory;
    // The time of purchase, in decimal milliseconds, to the SKU.
    std::map<std::string, std::string> Purchases;
    // The key of the latest purchase, which the next one follows: saved, so that no run hands out a key again.
    int64_t LastPurchaseTime = 0;
    std::map<int, ActiveBuffInfo> ActiveBuffs;
    std::vector<msg::ClaimPrize> UnclaimedPrizes;

    std::shared_ptr<HoleRecords> HolesPlayed = std::make_shared<HoleRecords>();
    int CurrentHoleID = 1;

    std::vector<msg::Prize> DailyReward;
    std::vector<msg::Gift> Gifts;
    std::string WizzleTag;
    int CurrentPlayerMode = msg::PROGRESSION;

    bool ShouldShowTestIAPStore = false;
    int PowerupStoreTier = -1;
    int SegmentedBundle = -1;
    std::string SegmentedBundleSku;
    std::optional<Date> SegmentedBundleExpiration;
};

State& state();

Date now();
Date fromNow(double milliseconds);
void announce(const char* event);
void announceItem(int itemID, int quantity);
// Runs `change`, and returns what it announced instead of announcing it.
std::vector<std::function<void()>> holdAnnouncements(const std::function<void()>& change);
// Stops at the limits of int; counts come from the server and from files.
int sum(int left, int right);

void storeHole(const msg::HoleStats& stats);
void storeActiveBuff(const msg::ActiveBuff& buff);

struct TicketRules {
    int limit = 0;
    // Milliseconds for a ticket; none regenerate unless it is above 0.
    int period = 0;
};
// updateTicketsTimer under the given rules. Tells whether there is something to save.
bool regenerateTickets(TicketRules rules);
void reportTicketGrant(const char* eventName, int count);

} // namespace PlayerItems
