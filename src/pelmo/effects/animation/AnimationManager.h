// Steps every playing Animation, in groups of equal frame time.
#pragma once

#include "base/Ref.h"
#include "base/Subscription.h"

#include <map>
#include <vector>

class Animation;
class UpdateEvent;

// Follows the measured time, but stands still while the game clock is paused. An update moves an animation by one
// frame at most, so a slow machine plays slower.
class AnimationManager : public RefCounted {
public:
    static AnimationManager& instance();

    void registerAnimation(const Ref<Animation>& animation);
    void unRegisterAnimation(const Ref<Animation>& animation);
    // Completions run at the end of an update, the last queued first.
    void completeOnNextFrame(const Ref<Animation>& animation);
    void removeFromCompletion(const Ref<Animation>& animation);

private:
    using Animations = std::vector<Ref<Animation>>;

    struct AnimationTracker {
        // Seconds not yet turned into frames.
        double elapsed = 0;
        Animations animations;
    };

    void update(const UpdateEvent& event);
    void updateAnims(AnimationTracker& tracker, double frameTime, double timeDelta);

    std::map<double, AnimationTracker> _trackers;
    Animations _completingAnimations;
    // The copy that a pass walks; a member so that steady play allocates nothing.
    Animations _advancing;
    Subscription _frames;
};
