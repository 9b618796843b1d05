// The player's counters: tokens, tees, spins, bonus stars, lives, tickets and permanent unlocks.
#pragma once

#include "base/Value.h"

#include <optional>

namespace msg {
class Prize;
}

// Changes are announced on the event bus. Adding or removing less than 1 does nothing, and setters stop at 0.
namespace PlayerItems {

// ---- Tokens and tees ("BucksUpdated"). Nothing here saves.

// Confirmed plus escrow.
int getTokens();
int getEscrowTokens();
// These two change the escrow, which has no floor: check getTokens before spending.
void addBucks(int count);
void removeBucks(int count);
// Sets the confirmed tokens.
void setBucks(int count);
// Confirmed at once, with the analytics event of the prize's reason.
void addPrizeTokens(int count, const msg::Prize* prize);

// Tokens that the server granted for offline play, waiting to be shown.
extern int& deltaTokens;
// Moves them into the confirmed tokens, less what a balance from the server has brought since they were granted.
void clearDeltaTokens();

int getTees();
void setTees(int count);
void addTees(int count);
void removeTees(int count);

// ---- The prize wheel. The three queries answer "none" while the wheel is switched off.

bool hasDailySpin();
bool hasSpin();
int getSpinCount();
void setHasDailySpin(bool available);
void setSpinCount(int count);
void consumeSpin();

// ---- Stars won outside holes ("StarsUpdated")

int getBonusStars();
void setBonusStars(int count);
void addBonusStars(int count);
void removeBonusStars(int count);

// ---- Lives ("LivesUpdated")

// Confirmed plus escrow.
int getLives();
int getLivesEscrow();
// Where regeneration stops; prizes and purchases may go beyond it.
int getNumLivesCanEarn();
int getMaxLives();
// In milliseconds.
int getTimeToRegenerateLife();
std::optional<Date> getTimeNextLife();
void setTimeNextLife(std::optional<Date> time);

// These two do not save.
void setLives(int count);
void setEscrowLives(int count);
// Catches up with the clock, without event or save.
void updateLives();
// These three regenerate first, and save.
void addLives(int count);
void removeLives(int count);
// The life that a hole takes, as removeLives(1). Where no reserve of the disk stands behind the stores, it is written
// with the hole's end, not before: a disk that fills up during the hole must not keep the life and lose the win.
void removeLifeForHole();
void addEscrowLives(int count);
// Gives the hole's life back, unless regeneration has just filled the lives, and says whether it did. No event, no
// save.
bool addLifeOnHoleCompletion();

// ---- Tournament tickets ("TicketsUpdated"). Changes save, and stop at the event's cap: 0 without an event.

int getTickets();
std::optional<Date> getNextTicketTime();
void setTickets(int count);
void addTickets(int count);
void removeTickets(int count);
// Catches up with the clock, without event.
void updateTicketsTimer(bool saveChanges = true);
// The server's last grant, until it has been shown.
int getGrantedTickets();
void clearGrantedTickets();

// The tournament hole that costs no tickets; 0 for none.
int getFreeHoleID();
void setFreeHoleID(int holeid);
// The index of the last hole whose prize was claimed; -1 for none.
int getTournamentPrizeProgress();
// -1 moves on by one.
void updateTournamentPrizeProgress(int index = -1);
// -1 for none.
int getTournamentSegment();

// ---- Permanent unlocks. Nothing here saves.

enum UnlockBit { UNLOCK_EXTRA_LIFE = 0, UNLOCK_HARD_CURRENCY = 1 };

void setUnlockBits(uint32_t bits);
void unlock(UnlockBit bit);
bool isUnlocked(UnlockBit bit);
// Every course up to this one is open whatever the stars; 0 for none.
int getLastCourseUnlocked();
void unlockCourse(int course);
int getNumPermanentRudorodas();
void addPermanentRudoroda();

} // namespace PlayerItems
