// The player's items and progress, for the floors below model/.
#pragma once

#include "base/Bytes.h"
#include "pelmo/core/ports/Port.h"

#include <map>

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
};
