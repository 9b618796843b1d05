// The base of every creature and piece of moving scenery on the map.
#pragma once

#include "pelmo/effects/animation/Animation.h"

class MapAnimationGroup;

// Hears of taps only if a subclass makes it interactive, and even then never stands between a finger and a pin.
class MapAnimation : public GlimElementContainer {
public:
    // While set, every spawner brings out all of its creatures.
    static inline bool GlobalDebug = false;

    // Both ends are included.
    static int RollDie(int max) { return RollDieMinMax(0, max); }
    static int RollDieMinMax(int min, int max);

    MapAnimation() { setInteractive(false); }

    // Called once the animation is on its layer.
    virtual void start() { _playing = true; }
    virtual void pause() { _playing = false; }
    virtual void stop() { _playing = false; }
    // May run several times. An override cancels its timed calls, frees its own textures and calls this one.
    virtual void cleanup();

    // Reports the end of the run, once. A spawner then removes its creature and cleans it up.
    void complete();
    void setOnComplete(Callback<> onComplete) { _onComplete = std::move(onComplete); }

    // Lets the event go on to whatever lies beneath.
    Ref<GlimElement> handleMouseEvent(MouseEvent& event, double localX, double localY) override;

protected:
    // The animation is cleaned up with this one. Returns it.
    Ref<Animation> addAnimation(Ref<Animation> animation, bool addAsChild = true);
    // Takes it off the display and forgets it, without cleaning it up.
    void removeAnimation(Ref<Animation> animation);
    // Cleans up the added animations.
    void clear();

    bool _playing = false;

private:
    Callback<> _onComplete;
    std::vector<Ref<Animation>> _animationsToCleanup;
};
