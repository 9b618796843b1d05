// The player's items and progress, for the floors below model/.
#pragma once

#include "base/Bytes.h"
#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <map>
#include <optional>
#include <string>

class PlayerData : public Port<PlayerData> {
public:
    struct HoleResult {
        int score = 0;
        int stars = 0;
    };

    // Puts the player-items record into local storage.
    virtual void save() {}
    // Takes over such a record, and works the current hole out again.
    virtual void load(ByteView /*record*/) {}

    // By hole id.
    virtual std::map<int, HoleResult> holesPlayed() { return {}; }
    // The last hole of the last progression course.
    virtual int maxHoleID() { return 0; }
    // The progression hole that the player has reached.
    virtual int currentHoleID() { return 1; }
    // Works it out again, as after new courses have arrived.
    virtual void updateCurrentHoleID() {}

    virtual int lives() { return 0; }
    virtual void removeLives(int /*count*/) {}
    // The tokens that the server has confirmed, without those spent or won on the device since.
    virtual int confirmedTokens() { return 0; }
    virtual void setConfirmedTokens(int /*count*/) {}

    // When the lives will be back at their cap, on the server's clock; nothing when they are, or when that is unknown.
    virtual std::optional<double> timeLivesFull() { return std::nullopt; }
    // The days in a row on which the daily challenge was played.
    virtual int dailyRewardConsecutiveTally() { return 0; }

    // ---- A change of player

    // Forgets the player's items, and loads those of the current local store.
    virtual void clear() {}
    virtual void init() {}
    // Forgets the perks, the buffs, the achievements and the collections.
    virtual void clearPerksAndCollections() {}
    // The current tournament event's splash counts as not seen.
    virtual void resetTriggerSplashScreenFlag() {}
    // The community tag, when the player has one that shows at the current hole; else empty.
    virtual std::string shownWizzleTag() { return {}; }
    // Asks the server for the login reward, and shows it.
    virtual void getAuthenticationIncentive(const Callback<>& onComplete) { onComplete(); }
};
