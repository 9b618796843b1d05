// One perk or buff that is running.
#include "pelmo/model/boosts/ActivePerkBuff.h"

#include "messages/Meanings.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/boosts/PerkBuffEvent.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/boosts/PlaceOfPlay.h"
#include "pelmo/model/player/Wallet.h"
#include "zeph/TimeSync.h"

#include <algorithm>

namespace {

// No more than the year ahead that a countdown can mean, however far a saved end or a clock set back put it.
double secondsUntil(Date moment) {
    // Only the upper side is bounded: a moment already past gives a negative result.
    const double milliseconds = static_cast<double>(moment.milliseconds) - TolvanePelmo::ServerTime().currentTime();
    return std::min(milliseconds, Meaning::TIME_LEFT.highest) / Meaning::SECOND_MS;
}

// Comparisons with NaN are false, so a missing value makes a buff neither better nor worse than
// another and leaves the next life alone.
double valueOf(const msg::PerkBuff& def) {
    return def.has_value() ? def.value() : NOT_A_NUMBER;
}

void announce(const char* type, int id) {
    TolvanePelmo::Singleton().dispatchEvent(PerkBuffEvent(type, id));
}

} // namespace

ActivePerkBuff::ActivePerkBuff(int id, const msg::PerkBuff& def, Date expiration)
    : _id(id)
    , _def(std::make_shared<msg::PerkBuff>(def))
    , _expiration(expiration)
    , _expiresIn(std::max(0.0, secondsUntil(expiration))) {}

int ActivePerkBuff::getType() const {
    return _def ? _def->type() : -1;
}

double ActivePerkBuff::getValue() const {
    return _def ? valueOf(*_def) : -1;
}

int ActivePerkBuff::getMinHole() const {
    return _def ? _def->min_hole() : 0;
}

bool ActivePerkBuff::isStackable() const {
    return _def && _def->stackable();
}

double ActivePerkBuff::expiresIn() {
    if (!_expiration) return 0;
    // Keeps the smallest time seen. With 50 seconds left, a clock set back by 30 would give 80,
    // but the result stays 50 until the clock catches up.
    _expiresIn = std::min(_expiresIn, secondsUntil(*_expiration));
    return _expiresIn;
}

void ActivePerkBuff::setExpiration(Date expiration) {
    if (!_def) return;
    _expiration = expiration;
    // Assigned without the minimum that expiresIn() takes, or a renewal could not lengthen the
    // time.
    _expiresIn = std::max(0.0, secondsUntil(expiration));
    // One that is renewed while a hole holds it must run out again.
    if (_expiresIn > 0) _expired = false;
    update();
}

bool ActivePerkBuff::isActive(bool ignoreLock) const {
    // ignoreLock skips the lock alone; the place of play must still allow it.
    if (!_def || (!ignoreLock && PerkBuffManager::isDefLocked(getDef()))) return false;
    return PlaceOfPlay::allows(*_def);
}

bool ActivePerkBuff::isBetterThan(const ActivePerkBuff& other) const {
    return isBetterThanDef(other.getDef());
}

bool ActivePerkBuff::isBetterThanDef(const msg::PerkBuff* def) const {
    if (!_def || !def || def->type() != getType()) return false;
    // For LIVES_REFRESH the value is a wait in seconds, so less is better: 600 beats 900.
    return getType() == msg::PerkBuff::LIVES_REFRESH ? getValue() < valueOf(*def) : getValue() > valueOf(*def);
}

bool ActivePerkBuff::update() {
    if (!_def) return false;
    if (!isExpired()) return true;
    // The flag lets expire() run once per expiry. A buff that its hole still holds is then ended
    // by stop(), not by further updates.
    if (!std::exchange(_expired, true)) expire();
    return false;
}

void ActivePerkBuff::start() {
    // The flag is set before the update, so a start that finds the time already up still counts as
    // the first.
    if (std::exchange(_started, true) || !update()) return;
    if (getType() == msg::PerkBuff::LIVES_REFRESH) bringNextLifeForward();
    announce(GameEvents::PERK_BUFF_STARTED, _id);
}

void ActivePerkBuff::stop(const Callback<>& onComplete) {
    // The manager lets go of it on hearing the event.
    const Ref<ActivePerkBuff> self(this);
    // Sent while the definition is still there for listeners to read. A later stop() sends nothing
    // but still runs its callback.
    if (_def) announce(GameEvents::PERK_BUFF_ENDED, _id);
    _def.reset();
    _expiration.reset();
    onComplete();
}

void ActivePerkBuff::expire() {
    announce(GameEvents::PERK_BUFF_EXPIRED, _id);
    if (!HoleInPlay::port().inProgress() || !isActive()) stop();
}

void ActivePerkBuff::bringNextLifeForward() const {
    const std::optional<Date> nextLife = PlayerItems::getTimeNextLife();
    // Only ever shortens the wait: with a value of 600, a life due in 900 seconds moves to 600,
    // and one due in 300 stays.
    if (nextLife && secondsUntil(*nextLife) > getValue())
        PlayerItems::setTimeNextLife(Date{toInt64(TolvanePelmo::ServerTime().currentTime() + getValue() * 1000)});
}
