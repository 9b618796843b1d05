// A knob that is dragged along a bar, for a value from 0 to 1.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

class NewSettingsSlider : public GlimElementContainer {
public:
    // A vertical slider has 1 at the top.
    enum Axis { HORIZONTAL, VERTICAL };

    // The tags name two parts of the clip. The knob stays inside the bounds, by default those of both parts together.
    NewSettingsSlider(std::string_view link, const std::string& barTag, const std::string& buttonTag,
                      Axis axis = HORIZONTAL, std::optional<Rect> slideBounds = {});

    double value() const { return _value; }
    // Without calling back.
    void setValue(double value);
    void cleanup();

    // Told the value when a drag ends.
    Callback<double> onChanged;

private:
    void onPress();
    void followPointer();
    void onRelease();
    void stopFollowing();

    Axis _axis;
    Ref<GlimImage> _knob;
    // Where the knob's centre may be.
    Rect _travel;
    double _value = 0;
    Subscription _press;
    Subscription _following;
    Subscription _releasing;
};
