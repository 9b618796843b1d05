// The hanging signs with this spin's win, its multiplier, and all that has been won since the screen opened.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GlimText;
class WheelArt;

class SpinSigns : public GlimElementContainer {
public:
    explicit SpinSigns(WheelArt& art);

    void animateIn();
    // Rolls up from 0.
    void setCurrentSpinScore(int value);
    void setTotalSpinScore(int value);
    void setMultiplier(int value);
    // Adds the value to the total once for each unit of the multiplier, which counts down meanwhile.
    void addCurrentScoreToTotal(int value, const Callback<>& onDone);

    // Half the seconds between two of those steps.
    double updateTotalDelay = 0.3;

private:
    Ref<GlimElementContainer> _upperSign;
    Ref<GlimElementContainer> _lowerSign;
    Ref<GlimElementContainer> _thisSpinPlate;
    Ref<GlimElementContainer> _multiplierPlate;
    Ref<GlimElementContainer> _totalPlate;
    Ref<GlimText> _thisSpinNumber;
    Ref<GlimText> _multiplierNumber;
    Ref<GlimText> _totalNumber;
    int _thisSpin = 0;
    int _multiplier = 1;
    int _total = 0;
};
