// Taking over the server's record of the player, and what only that record tells: daily ladder, gifts, tag and mode.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

#include <optional>

namespace msg {
class Gift;
class PlayerInfo;
class Prize;
} // namespace msg

// Pointers and references into a list are good until that list is next replaced.
namespace PlayerItems {

// Replaces the confirmed counts, and saves. Escrows, hole progress, gifts and offers stay.
void updateFromPlayerInfo(const msg::PlayerInfo& info);
// Fetches that record. `onComplete` runs after a failure too.
void refresh(const Callback<>& onComplete = {}, bool showError = false);
// Asks for the one-time reward for connecting to Facebook, and shows the outcome.
void getAuthenticationIncentive(const Callback<>& onComplete = {});

// ---- The daily ladder

// One prize for each day in a row; empty when there is no ladder.
extern std::vector<msg::Prize>& DailyReward;
extern int& DailyRewardIndex;
extern int& DailyRewardConsecutiveTally;
extern std::optional<Date>& DailyTimeLastPlayed;

int getDailyRewardIndex();
// Null outside the ladder.
const msg::Prize* getDailyReward();
const msg::Prize* getDailyRewardByIndex(int index);
// Days until the next prize of tokens or lives, and until the next of any other kind; -1 for none.
int getDailyRewardNextPrize();
int getDailyRewardNextBigPrize();

// ---- Gifts of lives ("GiftsUpdated")

// Life requests that the player may still send.
extern int& NumGiftRequestsLeft;

// Takes gifts as the server sends them; in those that are kept, the three times are absolute.
void setGifts(std::vector<msg::Gift> gifts);
std::vector<msg::Gift>& getGifts();
msg::Gift* getGift(int giftId);
// Some gift has been sent, by or to anybody.
bool hasGifts();
// These four leave out gifts whose other party is no known friend.
std::vector<msg::Gift> getGiftsRequestedByMe(bool includeSent = false);
std::vector<msg::Gift> getGiftsRequestedFromMe(bool includeSent = false);
std::vector<msg::Gift> getGiftsSentToMe();
std::vector<msg::Gift> getGiftsSentFromMe();

// ---- The public name that the server gave the player; empty for none

const std::string& getWizzleTag();
// There is one, and the player has come far enough to be told.
bool hasWizzleTag();
std::string getWizzleTagIfUnauthenticated();

// A msg::PlayerMode.
int playerMode();
const char* playerModeDisplayable();

} // namespace PlayerItems
