// The vave meter of the hole in play, on the game clock and with the perk that lengthens its soft start.
#pragma once

#include "base/Subscription.h"
#include "pelmo/rules/VaveMeter.h"

class UpdateEvent;

class TimedVaveMeter : public VaveMeter {
protected:
    void runClock(bool on) override;
    void callSoftStartEnd(double seconds) override;
    void cancelSoftStartEnd() override;
    double softStartBonus() const override;
    double clockTime() const override;

private:
    void onFrame(const UpdateEvent& frame);
    void onSoftStartOver();

    Subscription _frames;
};
