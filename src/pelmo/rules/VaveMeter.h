// The pace of play: a meter that rises with each action and falls with time, and the vave mode that it sets off.
#pragma once

#include "base/Ref.h"
#include "base/Subscription.h"

class UpdateEvent;

// From `reset` until `stop` the game clock holds the meter, and runs it down.
class VaveMeter : public RefCounted {
public:
    // Empties the meter and takes the threshold from the settings. A running vave mode stays on.
    virtual void reset();
    void stop();

    void cardPlayed();
    void bonusCardPlayed();
    void cardDrawn();
    void collectableCollected();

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

private:
    void gain(double amount);
    void moveMeter(double amount);
    void decay(const UpdateEvent& frame);
    void endSoftStart();

    double _vaveModeMeter = 0;
    double _firemodeTriggerValue = 1;
    bool _vaveMode = false;
    bool _vaveModeSoftStart = false;
    Subscription _frames;
};
