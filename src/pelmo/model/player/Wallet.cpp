// Tokens, tees, spins, bonus stars and permanent unlocks.
#include "pelmo/model/player/State.h"

#include "messages/Meanings.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"

namespace PlayerItems {
namespace {

// A number inside the unlock bits.
struct BitField {
    // The position of the number's lowest bit.
    int shift;
    // Both the highest value and the mask, so it must be an unbroken run of ones from bit 0, such
    // as 0xF.
    uint32_t maximum;

    int read() const { return static_cast<int>((state().UnlockBits >> shift) & maximum); }

    void write(int value) const {
        uint32_t& bits = state().UnlockBits;
        // Clears the field, then puts in the new value, and leaves the other bits alone. Writing 5
        // at shift 16 sets 0x50000. A value above the maximum loses its high bits rather than
        // stopping there.
        bits = (bits & ~(maximum << shift)) | ((static_cast<uint32_t>(value) & maximum) << shift);
    }
};

// Bits 16 to 27, up to 4095. The field below takes bits 28 to 31, up to 15, and the flags of
// UnlockBit stay beneath both; a new flag or field must not overlap them.
constexpr BitField LAST_COURSE{16, 0xFFF};
constexpr BitField PERMANENT_RUDORODAS{28, 0xF};

void setCounter(int& counter, int count, const char* event) {
    count = std::max(count, 0);
    // The exchange returns the old count, so setting the same value again raises no event.
    if (std::exchange(counter, count) != count) announce(event);
}

void addToCounter(int& counter, int count, const char* event) {
    if (count <= 0) return;
    counter = sum(counter, count);
    announce(event);
}

void takeFromCounter(int& counter, int count, const char* event) {
    if (count <= 0) return;
    // Taking 5 from 3 leaves 0, and the event is still sent.
    counter = std::max(sum(counter, -count), 0);
    announce(event);
}

} // namespace

// What the player holds is never a debt: a spend still to be reported is taken from the confirmed tokens, and a server
// that confirms fewer than were spent leaves none, not fewer than none.
int getTokens() {
    return std::max(sum(state().PelmoBucks, state().PelmoBucksEscrow), 0);
}

int getEscrowTokens() {
    return state().PelmoBucksEscrow;
}

void addBucks(int count) {
    addToCounter(state().PelmoBucksEscrow, count, GameEvents::BUCKS_UPDATED);
}

void removeBucks(int count) {
    if (count <= 0) return;
    // May take the escrow below 0: with 100 confirmed and none in escrow, spending 30 leaves -30
    // there, and getTokens gives 70.
    state().PelmoBucksEscrow = sum(state().PelmoBucksEscrow, -count);
    announce(GameEvents::BUCKS_UPDATED);
}

// The confirmed tokens are no more than the top bar shows whole, however many a lying server grants.
constexpr int MOST_TOKENS = static_cast<int>(Meaning::TOKENS.highest);

void setBucks(int count) {
    setCounter(state().PelmoBucks, std::min(count, MOST_TOKENS), GameEvents::BUCKS_UPDATED);
}

void addPrizeTokens(int count, const msg::Prize* prize) {
    if (count <= 0) return;
    tokenEvent(count, prize);
    // Adds no more than the room left under MOST_TOKENS: with room for 30, a prize of 100 adds 30,
    // though the event above reports 100. The inner min keeps the room from going negative when
    // the balance is already over the limit.
    addToCounter(state().PelmoBucks, std::min(count, MOST_TOKENS - std::min(state().PelmoBucks, MOST_TOKENS)),
                 GameEvents::BUCKS_UPDATED);
}

void clearDeltaTokens() {
    // With 50 granted and 20 of them already in the server's balance, 30 are added. The exchange
    // clears the second number, so that it is not deducted again from a later grant.
    const int uncounted = sum(deltaTokens, -std::exchange(state().DeltaTokensInBalance, 0));
    if (uncounted > 0) setBucks(sum(state().PelmoBucks, uncounted));
    deltaTokens = 0;
}

int getTees() {
    return state().Tees;
}

void setTees(int count) {
    setCounter(state().Tees, count, GameEvents::BUCKS_UPDATED);
}

void addTees(int count) {
    addToCounter(state().Tees, count, GameEvents::BUCKS_UPDATED);
}

void removeTees(int count) {
    takeFromCounter(state().Tees, count, GameEvents::BUCKS_UPDATED);
}

bool hasDailySpin() {
    return GameSettings::SpinEnabled && state().HasDailySpin;
}

bool hasSpin() {
    return getSpinCount() > 0;
}

int getSpinCount() {
    // The stored count survives while the wheel is off and shows again once it is on.
    return GameSettings::SpinEnabled ? state().NumSpins : 0;
}

void setHasDailySpin(bool available) {
    state().HasDailySpin = available;
}

void setSpinCount(int count) {
    state().NumSpins = count;
}

void consumeSpin() {
    if (state().NumSpins > 0) --state().NumSpins;
    // One turn of the wheel uses up the daily spin as well as a counted one.
    state().HasDailySpin = false;
}

int getBonusStars() {
    return state().BonusStars;
}

void setBonusStars(int count) {
    setCounter(state().BonusStars, count, GameEvents::STARS_UPDATED);
}

void addBonusStars(int count) {
    addToCounter(state().BonusStars, count, GameEvents::STARS_UPDATED);
}

void removeBonusStars(int count) {
    takeFromCounter(state().BonusStars, count, GameEvents::STARS_UPDATED);
}

void setUnlockBits(uint32_t bits) {
    // Replaces the whole word: the flags, the last course and the permanent rudorodas together.
    state().UnlockBits = bits;
    // The course number within the bits may have changed, and with it the current hole.
    updateCurrentHoleID();
}

void unlock(UnlockBit bit) {
    state().UnlockBits |= 1U << bit;
}

bool isUnlocked(UnlockBit bit) {
    return (state().UnlockBits & (1U << bit)) != 0;
}

int getLastCourseUnlocked() {
    return LAST_COURSE.read();
}

void unlockCourse(int course) {
    LAST_COURSE.write(course);
    updateCurrentHoleID();
}

int getNumPermanentRudorodas() {
    return PERMANENT_RUDORODAS.read();
}

void addPermanentRudoroda() {
    // Stops at 15. Without the min, 16 would be masked to 0 and wipe out the count. The explicit
    // int is needed because maximum is unsigned.
    PERMANENT_RUDORODAS.write(std::min<int>(PERMANENT_RUDORODAS.read() + 1, PERMANENT_RUDORODAS.maximum));
}

} // namespace PlayerItems
