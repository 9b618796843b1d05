// One perk or buff that is running.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

#include <memory>
#include <optional>

namespace msg {
class PerkBuff;
}

// It may be held after it has stopped: it then has no definition and no time left, and applies nowhere.
class ActivePerkBuff : public RefCounted {
public:
    // Keeps a copy of the definition. The end is on the server's clock.
    ActivePerkBuff(int id, const msg::PerkBuff& def, Date expiration);

    int getID() const { return _id; }
    // Null once stopped.
    const msg::PerkBuff* getDef() const { return _def.get(); }
    // These two give -1 once stopped. An absent value is NaN.
    int getType() const;
    double getValue() const;
    int getMinHole() const;
    bool isStackable() const;

    // In seconds; negative while it outlasts its time in a hole. A clock that steps back gives no time back.
    double expiresIn();
    bool isExpired() { return expiresIn() <= 0; }
    void setExpiration(Date expiration);

    // Whether it is unlocked, and its restriction allows the place where the player is now.
    bool isActive(bool ignoreLock = false) const;
    // False between types, and for equal or absent values.
    bool isBetterThan(const ActivePerkBuff& other) const;
    bool isBetterThanDef(const msg::PerkBuff* def) const;

    // False once its time is up. It then stops, unless it applies to the hole in play.
    bool update();
    // Acts only the first time.
    void start();
    void stop(const Callback<>& onComplete = {});

private:
    void expire();
    void bringNextLifeForward() const;

    int _id;
    std::shared_ptr<const msg::PerkBuff> _def;
    std::optional<Date> _expiration;
    double _expiresIn;
    bool _started = false;
    bool _expired = false;
};
