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
    // Counts the win of a spin into the total while the multiplier counts down: one step for each of its units, each
    // adding the win of one unit, or, for a multiplier of more than fifty, fifty steps of as many units each as that
    // takes. The total then holds the whole win.
    void addCurrentScoreToTotal(int win, const Callback<>& onDone);

    // Half the seconds between two of those steps.
    double updateTotalDelay = 0.3;

private:
    // The step that shows the multiplier still to count and then counts up to `step` units of it.
    void countDown(int win, int factor, int step, int from, const Callback<>& onDone);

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
