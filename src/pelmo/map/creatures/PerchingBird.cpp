/*
 * Runs a bird through its visit as a chain of animations, each of which calls the next step when
 * it completes. It flies in, lands and sits idle; then a die, rolled after a wait, has it stay,
 * look, flap or leave, and a look or a flap leads back to landing on the perch. A tap while it is
 * idle also makes it leave. show() is the one place that changes state and swaps the current
 * animation, while the flying clip is kept apart and serves both flights.
 */
#include "pelmo/map/creatures/PerchingBird.h"

#include "base/Log.h"
#include "glimmet/elements/GlimTarget.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/Route.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"

namespace {

constexpr double TAP_SIZE = 64;
// Units a second.
constexpr double LEAVING_SPEED = 300;

// The pattern must hold the marker, or replace() throws. With number 2, "a<n>b" becomes "a2b".
std::string placeName(std::string pattern, int number) {
    constexpr std::string_view MARKER = "<n>";
    return pattern.replace(pattern.find(MARKER), MARKER.size(), std::to_string(number));
}

// A point below the straight line from the perch to a far end, so that a flight is level near the perch.
Point swoopTowards(Point end) {
    // For an end at (-500, -300) this gives (-200, -48), where the straight line would pass
    // through (-200, -120).
    return {end.x * 0.4, end.y * 0.16};
}

} // namespace

// Spawn numbers start at 1, and at() throws for one that has no version. The species is kept by
// reference, so it must outlive the bird.
PerchingBird::PerchingBird(const BirdSpecies* species, int number, MapAnimationGroup& group)
    : _species(*species)
    , _version(species->versions.at(number - 1))
    , _mapGroup(&group)
    , _flyingAnimation(addAnimation(group.getAutoAnimation(species->art.flying), false)) {
    setName(placeName(_species.perch, _version.number));
    // Must come before the first offsetOf, which measures from where the bird stands. With the
    // perch at x 400 and the entry at x 900 the offset is 500, so the bird is mirrored to face
    // left.
    placeAt(_species.perch);
    // It keeps facing the way that it came.
    if (offsetOf(_species.flyIn).x > 0) setScaleX(-1);
    _flyingAnimation->SetRepeating(true);
    // Centred over the feet at the origin: x from -32 to 32 and y from -64 to 0.
    addChild(make<GlimTarget>(TAP_SIZE, TAP_SIZE))->setPosition(-TAP_SIZE / 2, -TAP_SIZE);
    keep(addEventListener(Util::TouchClickEvent, {this, &PerchingBird::onTap}));
}

void PerchingBird::start() {
    MapAnimation::start();
    // A mirrored bird has a mirrored space, so an entry 500 units to its right reads as -500 here.
    // The route then runs from left to right in the bird's own space, whichever side it comes
    // from.
    const Point origin = offsetOf(_species.flyIn);
    const Route route{{origin, swoopTowards(origin), {}}, Facing::Side, RouteEnds::FadeIn, Pace::SlowingDown};
    _flyingAnimation->Play();
    show(State::FlyIn, route.carry(_flyingAnimation, _version.landingFrame), {this, &PerchingBird::touchDown});
}

void PerchingBird::cleanup() {
    TimeMan::cancelCall({this, &PerchingBird::chooseNextAction});
    _currentAnimation.reset();
    MapAnimation::cleanup();
}

// In the bird's own space.
Point PerchingBird::offsetOf(const std::string& place) const {
    return getInverseLocalTransform().transform(_mapGroup->pointOf(placeName(place, _version.number)));
}

// Stays put, with a warning, where the region lacks the place.
void PerchingBird::placeAt(const std::string& place) {
    const std::string name = placeName(place, _version.number);
    if (_mapGroup->getMatrixForIndex(name))
        setPosition(_mapGroup->pointOf(name));
    else
        Log::warning("Could not find element info for name " + name);
}

void PerchingBird::show(State state, Ref<Animation> animation, Callback<> onComplete) {
    _state = state;
    // Taps count only while the bird sits idle, so a flight or a look cannot be cut short by one.
    setInteractive(state == State::Idle);
    if (_currentAnimation) _currentAnimation->Cleanup();
    removeAnimation(_currentAnimation);
    _currentAnimation = addAnimation(std::move(animation));
    _currentAnimation->setInteractive(false);
    _currentAnimation->SetOnComplete(std::move(onComplete));
    // The idle clip is shown without being played.
    if (state != State::Idle) _currentAnimation->Play();
}

void PerchingBird::showClip(State state, const std::string& clip, Callback<> onComplete) {
    show(state, _mapGroup->getAutoAnimation(clip), std::move(onComplete));
}

void PerchingBird::touchDown() {
    _flyingAnimation->Pause();
    showClip(State::FlyIn, _species.art.landing, {this, &PerchingBird::land});
}

void PerchingBird::land() {
    // A look or a flap may have moved the bird to another spot, so it is put back on its perch
    // before it sits.
    placeAt(_species.perch);
    showClip(State::Idle, _species.art.still, {});
    scheduleDecision(_species.habits.settling);
}

void PerchingBird::scheduleDecision(BirdHabits::Wait wait) {
    TimeMan::callAfter({this, &PerchingBird::chooseNextAction}, RollDieMinMax(wait.min, wait.max));
}

void PerchingBird::chooseNextAction() {
    using enum BirdHabits::Action;
    const BirdHabits& habits = _species.habits;
    // Each entry is one face, so repeats set the odds: of four faces, two that say Stay make up
    // half the die. The die needs at least one face.
    switch (habits.die[RollDie(static_cast<int>(habits.die.size()) - 1)]) {
    // The bird stays idle and its clip is left as it is; only the next wait is planned.
    case Stay: return scheduleDecision(habits.pondering);
    case Look: return lookAbout(State::Look, _species.look, _species.art.look);
    case Flap: return lookAbout(State::Flap, _species.flap, _species.art.flap);
    case Leave: return flyAway();
    }
}

void PerchingBird::lookAbout(State state, const std::string& place, const std::string& clip) {
    if (!place.empty()) placeAt(place);
    showClip(state, clip, {this, &PerchingBird::land});
}

void PerchingBird::onTap() {
    if (_state == State::Idle) flyAway();
}

void PerchingBird::flyAway() {
    // After a tap a decision may still be waiting. Left alone, it would come due during the flight
    // and replace the animation that is showing.
    TimeMan::cancelCall({this, &PerchingBird::chooseNextAction});
    showClip(State::FlyOut, _species.art.takeOff, {this, &PerchingBird::climb});
}

// The bird leaves from its perch, the origin of its own space. At 300 units a second a route of
// 900 units takes 3 seconds, and its end reports the whole visit complete.
void PerchingBird::climb() {
    const Point goal = offsetOf(_species.flyOut);
    const Route route{{{}, swoopTowards(goal), goal}, Facing::Side, RouteEnds::FadeOut, Pace::SpeedingUp};
    _flyingAnimation->Play();
    show(State::FlyOut, route.carry(_flyingAnimation, route.framesAt(LEAVING_SPEED)), {this, &PerchingBird::complete});
}
