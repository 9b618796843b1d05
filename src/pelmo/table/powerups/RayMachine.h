// The gopher with his ray gun, in the bottom right corner of the table.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class GlimEmitter;
class GlimMovieDef;

// It makes one move at a time; `leave` and `cleanup` drop the running one without its completion.
class RayMachine : public GlimElementContainer {
public:
    // For a preview it stands higher, with the gun switched off.
    explicit RayMachine(bool preview);

    void enter(const Callback<>& onArrival);
    void brandish(const Callback<>& onDone);
    // Ends the preview.
    void charge();
    // Turns the gun and stretches the ray to a point of the table.
    void aimAt(Point target, const Callback<>& onDone);
    void rest();
    void leave(const Callback<>& onGone);
    void cleanup();

private:
    void showMovies(const Ref<GlimMovieDef>& body, const Ref<GlimMovieDef>& arm);
    void startShooting();
    void setRayScale(double scale);
    void rattle();
    void halt();

    Ref<GlimElementContainer> _body;
    Ref<GlimElementContainer> _arm;
    Ref<GlimElementContainer> _gun;
    std::vector<Ref<GlimImage>> _zaps;
    Ref<GlimEmitter> _beam;
    // What it rattles around.
    Point _home;
    WeakRef<GenericEaser> _rise;
    WeakRef<GenericEaser> _tilt;
    WeakRef<GenericEaser> _move;
    size_t _shootingFrame = 0;
    bool _preview;
    Subscription _frames;
};
