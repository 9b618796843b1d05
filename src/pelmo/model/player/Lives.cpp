// Lives, which regenerate by the server's clock whenever somebody looks.
#include "pelmo/model/player/State.h"

#include "base/Numbers.h"
#include "messages/Meanings.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/boosts/PerkBuffManager.h"

#include <algorithm>

namespace PlayerItems {
namespace {

bool livesAreFull() {
    return getLives() >= getNumLivesCanEarn();
}

// A life comes within one regeneration from now, however far ahead a clock that has since moved back left it.
std::optional<Date> comingWithinAPeriod(std::optional<Date> next, Date present) {
    if (const int64_t period = getTimeToRegenerateLife(); next && period > 0) {
        next->milliseconds = std::min(next->milliseconds, present.milliseconds + period);
    }
    return next;
}

// No more than prizes and purchases can bring, however many a lying server grants.
void gainLives(int& counter, int count) {
    updateLives();
    if (count > 0) {
        counter = std::min(sum(counter, count), static_cast<int>(Meaning::LIVES.highest));
        announce(GameEvents::LIVES_UPDATED);
    }
    if (livesAreFull()) state().TimeNextLife.reset();
    save();
}

bool takeLives(int count) {
    updateLives();
    if (count <= 0) return false;
    state().Lives = std::max(sum(state().Lives, -count), -state().LivesEscrow);
    // Before the announcement, so that a listener finds the countdown running.
    if (!state().TimeNextLife && !livesAreFull()) state().TimeNextLife = fromNow(getTimeToRegenerateLife());
    announce(GameEvents::LIVES_UPDATED);
    return true;
}

} // namespace

int getLives() {
    return sum(state().Lives, state().LivesEscrow);
}

int getLivesEscrow() {
    return state().LivesEscrow;
}

int getNumLivesCanEarn() {
    return GameSettings::MaxLivesGenerated + (isUnlocked(UNLOCK_EXTRA_LIFE) ? 1 : 0);
}

int getMaxLives() {
    return getNumLivesCanEarn();
}

int getTimeToRegenerateLife() {
    const auto boosts = PerkBuffManager::getBestActivePerkBuffForType(msg::PerkBuff::LIVES_REFRESH);
    return boosts.empty() ? GameSettings::TimeToRegenerateLife : toInt(boosts.front()->getValue() * 1000);
}

std::optional<Date> getTimeNextLife() {
    return comingWithinAPeriod(state().TimeNextLife, now());
}

void setTimeNextLife(std::optional<Date> time) {
    state().TimeNextLife = time;
}

void setLives(int count) {
    state().Lives = std::max(count, 0);
    announce(GameEvents::LIVES_UPDATED);
}

void setEscrowLives(int count) {
    state().LivesEscrow = std::max(count, 0);
    announce(GameEvents::LIVES_UPDATED);
}

// Counted, not stepped through: a stored time long past, or a count far below full, would take hours one by one.
// A time further off than one period, which a clock set back leaves, waits one period from now.
void updateLives() {
    std::optional<Date>& next = state().TimeNextLife;
    const Date present = now();
    next = comingWithinAPeriod(next, present);
    if (!livesAreFull() && next && present > *next) {
        // The first life came due at `next`, and one more after each regeneration time since.
        const int64_t missing = int64_t{getNumLivesCanEarn()} - getLives();
        const int64_t step = getTimeToRegenerateLife();
        const uint64_t elapsed =
            static_cast<uint64_t>(present.milliseconds) - static_cast<uint64_t>(next->milliseconds);
        const int64_t due = step > 0 ? static_cast<int64_t>(std::min((elapsed - 1) / static_cast<uint64_t>(step) + 1,
                                                                     static_cast<uint64_t>(missing)))
                                     : missing;
        state().Lives = static_cast<int>(int64_t{state().Lives} + due);
        if (step > 0) next->milliseconds += due * step;
    }
    if (livesAreFull()) next.reset();
}

void addLives(int count) {
    gainLives(state().Lives, count);
}

void addEscrowLives(int count) {
    gainLives(state().LivesEscrow, count);
}

void removeLives(int count) {
    if (takeLives(count)) save();
}

void removeLifeForHole() {
    if (takeLives(1) && LocalStorage::keepsReserve()) save();
}

bool addLifeOnHoleCompletion() {
    const int before = getLives();
    updateLives();
    if (getLives() != before && livesAreFull()) return false;
    state().Lives = sum(state().Lives, 1);
    return true;
}

} // namespace PlayerItems
