// The two who act out each spin. Both are drawn facing right, and the screen mirrors them.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GlimMovie;
class WheelArt;

// Stands in the wind that the wheel makes: a breeze, a pose, then a gale.
class Dorabel : public GlimElementContainer {
public:
    enum State { STATE_IDLE, STATE_BREEZY, STATE_TRANSITION, STATE_POSE, STATE_TRANSITION2, STATE_WINDY, STATE_STOP };

    explicit Dorabel(WheelArt& art);

    State getState() const { return _state; }
    void startIdle() { setState(STATE_IDLE); }
    void startBreezy() { setState(STATE_BREEZY); }

private:
    void setState(State state);
    void nextState() { setState(static_cast<State>(_state + 1)); }

    State _state = STATE_STOP;
    // By state.
    std::vector<Ref<GlimMovie>> _movies;
};

// Jumps into the wheel, runs in it, and is flung off the screen.
class Gopher : public GlimElementContainer {
public:
    enum State { STATE_IDLE, STATE_JUMPING_TO_WHEEL, STATE_RUNNING_IN_WHEEL, STATE_ANIMATING_OFF_SCREEN };

    explicit Gopher(WheelArt& art);

    State getState() const { return _state; }
    void startIdle();
    void startJump();

private:
    void startRunningOnWheel();
    void startAnimatingOffScreen();
    void flyOffFrom(Point start);
    void setState(State state, const Callback<>& onMovieEnd = {});

    State _state = STATE_IDLE;
    Ref<GlimImage> _shadow;
    // By state; the last has the roll instead.
    std::vector<Ref<GlimMovie>> _movies;
    Ref<GlimImage> _roll;
};
