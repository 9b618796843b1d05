// A footer icon that counts down.
#pragma once

#include "base/Subscription.h"
#include "pelmo/topbar/footer/StripIcon.h"

#include <functional>

class GlimMovie;

// Its frame may give it a pedestal, turning rays and a burning fuse.
class TimedStripIcon : public StripIcon {
public:
    struct Clock {
        // The seconds that are left.
        std::function<double()> timeKeeper;
        Callback<> onTimeExpire;
        // In words, such as "2 days", rather than digits.
        bool localized = false;
    };

    TimedStripIcon(Look look, const Callback<>& onClick, Clock clock);
    ~TimedStripIcon() override;

    void startTimer();
    // Stops the rays too.
    void stopTimer();
    // Turns the rays.
    void animate();

    // Glows without the jiggle.
    void annoyPlayer(bool on) override;
    void slideOut(const Callback<>& onComplete = {}) override;

private:
    void generateComponents(const Ref<clips::MovieClip>& clip, const Value& layout) override;
    void setTimeLeft(double seconds);
    void update();

    Clock _clock;
    Ref<GlimTextRendered> _timerText;
    Ref<GlimImage> _rayAnimation;
    Ref<GlimMovie> _fuseAnim;
    WeakRef<GenericEaser> _rayTurn;
    Subscription _shown;
};
