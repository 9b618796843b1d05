// The two who act out each spin.
#include "pelmo/screens/wheel/WheelCharacters.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimMovie.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/screens/wheel/WheelArt.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Plays two animated characters, each cut from one clip into a movie per state, with the state's
// number as the index into the movies. A change of state goes through setState, which cancels the
// pending timer, shows and plays one movie and stops the rest. The end of a movie or a timer of
// PHASE_TIME then leads to the next state, until one is reached that waits for a start call from
// outside.
constexpr double ANIMATION_FRAME_RATE = 30;
// Seconds of a looping phase.
constexpr double PHASE_TIME = 1;
constexpr double SHADOW_FADE = 0.3;

// A range of clip frames counted from 1, both ends included: {1, 1} holds a single frame.
struct Phase {
    int firstFrame;
    int lastFrame;
    bool loops;
};

// Creates a separate clip for each phase and returns the movies in phase order, which must match
// the order of the owner's State values.
std::vector<Ref<GlimMovie>> addMovies(GlimElementContainer& owner, const char* clipName, std::vector<Phase> phases) {
    std::vector<Ref<GlimMovie>> movies;
    for (const auto& [first, last, loops] : phases) {
        const auto clip = clips::Library::create(clipName);
        movies.push_back(
            owner.addChild(GlimUtils::clipToGlimMovie(clip, first, last, ANIMATION_FRAME_RATE, 1, 1, loops)));
    }
    owner.setInteractive(false);
    return movies;
}

// Without `fromStart` a movie goes on from where it stopped, and one that has played through ends a frame later.
void playOnly(const std::vector<Ref<GlimMovie>>& movies, int index, const Callback<>& onEnd, bool fromStart) {
    for (int other = 0; other < std::ssize(movies); ++other) {
        movies[other]->setVisible(other == index);
        if (other != index) {
            movies[other]->stop();
        } else if (fromStart) {
            movies[other]->gotoAndPlay(0, onEnd);
        } else {
            movies[other]->setFunctionOnComplete(onEnd);
            movies[other]->play();
        }
    }
}

} // namespace

Dorabel::Dorabel(WheelArt& art) {
    constexpr double DORABEL_SCALE = 0.85;
    addImage(art.texture("wheelShadow"), 180, 208, 0.75, 0.75);
    _movies = addMovies(*this, "wheelDorabel",
                        {{1, 1, false}, {2, 5, true}, {6, 8, false}, {9, 15, true}, {16, 17, false}, {18, 26, true}});
    for (const auto& movie : _movies) {
        movie->setScale(DORABEL_SCALE);
        movie->setY(10);
    }
    // The state is STATE_STOP already, but the call is still needed: index 6 is past the six
    // movies, so playOnly hides and stops them all.
    setState(STATE_STOP);
}

void Dorabel::setState(State state) {
    const Callback<> next(this, &Dorabel::nextState);
    _state = state;
    // Comes before the new timer is set, or it would cancel that one too. Without it, startIdle
    // during a breeze would be followed by the transition up to a second later.
    TimeMan::cancelCall(next);
    playOnly(_movies, state, state == STATE_TRANSITION || state == STATE_TRANSITION2 ? next : nullptr, false);
    if (state == STATE_BREEZY || state == STATE_POSE) TimeMan::callAfter(next, PHASE_TIME);
}

Gopher::Gopher(WheelArt& art)
    : _shadow(addImage(art.texture("wheelShadow"), 496, 325, 0.95, 0.95))
    , _movies(addMovies(*this, "wheelGopher", {{1, 12, true}, {13, 22, false}, {23, 28, true}}))
    , _roll(addImage(art.texture("wheelGopherRoll"))) {
    _movies[STATE_IDLE]->setY(40);
    setState(STATE_IDLE);
}

void Gopher::startIdle() {
    setState(STATE_IDLE);
    GenericEaser::fadeIn(_shadow, SHADOW_FADE);
}

void Gopher::startJump() {
    GenericEaser::fadeOut(_shadow, SHADOW_FADE);
    setState(STATE_JUMPING_TO_WHEEL, {this, &Gopher::startRunningOnWheel});
}

// setState cancels the timer for startAnimatingOffScreen, so the new one has to be set after it.
void Gopher::startRunningOnWheel() {
    setState(STATE_RUNNING_IN_WHEEL);
    TimeMan::callAfter({this, &Gopher::startAnimatingOffScreen}, PHASE_TIME);
}

void Gopher::startAnimatingOffScreen() {
    constexpr Point IN_THE_WHEEL{100, 190};
    constexpr Point LAST_BOUNCE{0, 185};
    setState(STATE_ANIMATING_OFF_SCREEN);
    GenericEaser::ease(_roll, 3, GenericEaser::DEACCEL)->addProp("rotation", _roll->rotation(), -640);
    _roll->setPosition(IN_THE_WHEEL);
    if (Util::randUint(2) == 0) return flyOffFrom(IN_THE_WHEEL);
    GenericEaser::stepProp(_roll, "x", {263, -80, LAST_BOUNCE.x}, {0.2, 0.2, 0.2}, {},
                           {this, [=, this] { flyOffFrom(LAST_BOUNCE); }})
        ->addStepProp("y", {-113, -100, LAST_BOUNCE.y});
}

void Gopher::flyOffFrom(Point start) {
    // Both middle points are the same, which pulls the path towards one corner high above the
    // start.
    constexpr Point BEND{500, -500};
    make<BezierTranslate>(_roll, start, BEND, BEND, Point{1000, 400});
}

void Gopher::setState(State state, const Callback<>& onMovieEnd) {
    _state = state;
    TimeMan::cancelCall({this, &Gopher::startAnimatingOffScreen});
    playOnly(_movies, state, onMovieEnd, true);
    _roll->setVisible(state == STATE_ANIMATING_OFF_SCREEN);
}
