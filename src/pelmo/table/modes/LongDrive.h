// The drive (the cards scored since the last draw) and the vave meter of the hole in play.
#pragma once

#include "pelmo/table/modes/TimedVaveMeter.h"

class LongDrive : public TimedVaveMeter {
public:
    // For developers: a line above the scene that follows the meter.
    static void toggleVaveModeDebugDisplay();

    LongDrive();

    void reset() final;

    // Both give the new drive.
    int addDrive();
    int subtractDrive();
    void resetDrive() { _currentDrive = 0; }
    int getCurrentDrive() const { return _currentDrive; }
    int getLongestDrive() const { return _longestLongDrive; }

private:
    bool isHeld() const override;
    void onVaveMode(bool on) override;

    int _currentDrive = 0;
    int _longestLongDrive = 0;
};
