// The daily challenge: today's hole, and the prize that a run of it owes. The server keeps the ladder.
#pragma once

#include "base/Callback.h"

#include <string>

class HoleDescriptor;

namespace msg {
class Prize;
}

namespace Daily {

inline constexpr int COURSE_ID = 2000001;
inline constexpr int HOLE_ID = 2000000;

// The days in a row on which the challenge was completed, as shown for the run that was started.
extern int& dailyTally;

// ---- Today

// From the hole's settings as JSON; a text that is none leaves the hole as it was. The expiry is on the server's
// clock, in epoch milliseconds; 0 when unknown.
void setDaily(const std::string& json, double expiry);
double timeExpires();
// Empty until the server has sent one.
Ref<HoleDescriptor> dailyHole();
// False for null.
bool isDaily(const HoleDescriptor* hole);

// Whether today's ladder prize can still be won. The local notification and the report mail follow it.
void setDailyRewardAvailable(bool available);
bool hasCompleted();
void updateLocalNotification();

// It is enabled and unlocked.
bool canPlay();
// The hole, the ladder and a session are there as well.
bool canReallyPlay();
// It is enabled, and the player stands at the hole that unlocks it.
bool shouldShowTutorial();
// Brings the hole, the session and the ladder up to date. Calls back once, whatever came of it.
void ensureCanPlay(const Callback<>& callback);

// ---- A run

// Takes the tally, and today's prize if that is still to be won.
void startRun();
// The prize of the run; null for none.
const msg::Prize* getReward();
// From the start of a run with a prize until the winning of it has been shown.
bool showRewardOnComplete();
// Counts the day as won. True when the run owes its prize.
bool winRun();
void onWinShown();
void sendDailyEvent();

} // namespace Daily
