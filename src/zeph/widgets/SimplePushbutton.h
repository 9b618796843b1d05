// A plain rectangular button that can repeat while it is held.
#pragma once

#include "base/Subscription.h"
#include "platform/clips/SimpleButton.h"

class Dict;
class HoldRepeater;
class Value;

// Neither its presses nor its clicks reach its containers.
class SimplePushbutton : public clips::SimpleButton {
public:
    SimplePushbutton(int width, int height, const Value& style);

    // Sends SimpleEvent::CLICK_REPEAT while held with the pointer over it.
    bool SendRepeatEvents = false;

private:
    SimplePushbutton(int width, int height, const Ref<const Dict>& style);
    void endPress();

    Ref<HoldRepeater> _repeater;
    Subscription _releases;
};
