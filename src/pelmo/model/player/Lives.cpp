// Lives, which regenerate by the server's clock whenever somebody looks.
#include "pelmo/model/player/State.h"

#include "base/Numbers.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/boosts/PerkBuffManager.h"

namespace PlayerItems {
namespace {

bool livesAreFull() {
    return getLives() >= getNumLivesCanEarn();
}

void gainLives(int& counter, int count) {
    updateLives();
    if (count > 0) {
        counter = sum(counter, count);
        announce(GameEvents::LIVES_UPDATED);
    }
    if (livesAreFull()) state().TimeNextLife.reset();
    save();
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
    return state().TimeNextLife;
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

void updateLives() {
    std::optional<Date>& next = state().TimeNextLife;
    const Date present = now();
    while (!livesAreFull() && next && present > *next) {
        ++state().Lives;
        next->milliseconds += getTimeToRegenerateLife();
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
    updateLives();
    if (count <= 0) return;
    state().Lives = std::max(sum(state().Lives, -count), -state().LivesEscrow);
    // Before the announcement, so that a listener finds the countdown running.
    if (!state().TimeNextLife && !livesAreFull()) state().TimeNextLife = fromNow(getTimeToRegenerateLife());
    announce(GameEvents::LIVES_UPDATED);
    save();
}

void addLifeOnHoleCompletion() {
    const int before = getLives();
    updateLives();
    if (getLives() == before || !livesAreFull()) state().Lives = sum(state().Lives, 1);
}

} // namespace PlayerItems
