// The pace of play: a meter that rises with each action and falls with time, and the vave mode that it sets off.
#pragma once

#include "base/Ref.h"

// Its owner runs it on the game clock: from `reset` until `stop` it calls `decay` every frame, and it ends the soft
// start of a vave mode when asked to.
class VaveMeter : public RefCounted {
public:
    // Empties the meter and takes the threshold from the settings. A running vave mode stays on.
    virtual void reset();
    void stop();

    void cardPlayed();
    void bonusCardPlayed();
    void cardDrawn();
    void collectableCollected();
    // One frame of the game clock, of that many ideal seconds.
    void decay(double seconds);

    // The meter as a fraction of the threshold, at most 1.
    double getVaveNearness() const;
    double vaveModeMeterValue() const { return _vaveModeMeter; }
    void setVaveTriggerThreshold(double threshold) { _firemodeTriggerValue = threshold; }

    bool isVaveModeActive() const { return _vaveMode; }
    // Whatever the meter holds.
    void startVaveMode();
    void endVaveMode();

protected:
    // Whether the meter stands still in this frame.
    virtual bool isHeld() const = 0;
    // isVaveModeActive() is false during the call, either way.
    virtual void onVaveMode(bool on) = 0;

    // ---- The game clock, which the owner keeps

    // Starts or stops the calls of `decay`.
    virtual void runClock(bool on) = 0;
    // Calls `endSoftStart` after that many seconds, in place of a call still pending.
    virtual void callSoftStartEnd(double seconds) = 0;
    virtual void cancelSoftStartEnd() = 0;
    // The seconds that the running perks add to the soft start.
    virtual double softStartBonus() const = 0;
    // The game clock's reading, in seconds, for the log.
    virtual double clockTime() const = 0;

    void endSoftStart();

private:
    void gain(double amount);
    void moveMeter(double amount);

    double _vaveModeMeter = 0;
    double _firemodeTriggerValue = 1;
    bool _vaveMode = false;
    bool _vaveModeSoftStart = false;
};
