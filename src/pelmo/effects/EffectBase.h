// The base of effects that loop on one element until they are stopped.
#pragma once

#include "base/Callback.h"
#include "base/Subscription.h"
#include "glimmet/elements/GlimElement.h"

#include <limits>
#include <typeindex>

class UpdateEvent;

// An effect runs on the game clock from the moment it is made, and keeps itself and its element alive until it ends.
class EffectBase : public RefCounted {
public:
    static constexpr double FOREVER = std::numeric_limits<double>::infinity();

    // Ends it now: restores the element and runs the completion. Acts only the first time.
    void onDone();
    // Asks it to end; some first finish the move that they are in.
    virtual void stop() { onDone(); }

    const Ref<GlimElement> Obj;
    bool Done;

protected:
    // Without an element it is done at once, and calls nothing. `time` is its limit in seconds.
    EffectBase(Ref<GlimElement> obj, double time, const Callback<>& onComplete);

    // Ends the effect of that class on the element, then makes Effect(obj, args..., onComplete), which so finds the
    // element at rest. Without an element it runs the completion and gives nothing.
    template <class Effect, class Element, class... Args>
    static Ref<Effect> start(const Ref<Element>& obj, const Callback<>& onComplete, Args... args) {
        if (!obj) {
            onComplete();
            return {};
        }
        endRunning(typeid(Effect), *obj);
        return make<Effect>(obj, args..., onComplete);
    }

    void afterConstruction() override;
    virtual void onFrameUpdate(const UpdateEvent& event) = 0;
    // Gives the element back what the effect has changed.
    virtual void restore() = 0;

private:
    static void endRunning(std::type_index kind, const GlimElement& obj);
    void advance(const UpdateEvent& event);

    double _time;
    double _currTime = 0;
    Callback<> _onComplete;
    Subscription _frames;
};
