/*
 * Runs a small state machine on timers and completion callbacks. After landing, a random choice is
 * scheduled that leads to an idle clip, a flight or another wait; an idle clip ends by scheduling
 * a choice, and a flight ends by landing. A tap can start a flight early. The steps share the
 * current spot, the clip now showing and a flag for being in the air. Spots and clips are read
 * from the group during construction, before the first landing uses them.
 */
#include "pelmo/map/creatures/TropicalDragonfly.h"

#include "glimmet/elements/GlimTarget.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

constexpr int BACK_SPOTS = 12;
constexpr int FRONT_SPOTS = 13;
constexpr double TAP_SIZE = 56;

// Holds every name that show can be asked for. A clip missing here would make the lookup there
// throw, so the stems in idleClip and the names in fly must match these.
const char* const CLIPS[] = {
    "ma_tropicalDragonflyBackIdle1",  "ma_tropicalDragonflyBackIdle2", "ma_tropicalDragonflyFrontIdle1",
    "ma_tropicalDragonflyFrontIdle2", "ma_tropicalDragonflyBackFly",   "ma_tropicalDragonflyFrontFly",
};

std::string idleClip(bool back, int which) {
    return std::string(back ? "ma_tropicalDragonflyBackIdle" : "ma_tropicalDragonflyFrontIdle") + std::to_string(which);
}

} // namespace

TropicalDragonfly::TropicalDragonfly(MapAnimationGroup& group) {
    setName("dragonfly");
    const auto spots = [&](const char* stem, int count, bool back) {
        std::vector<Target> read;
        for (int i = 1; i <= count; ++i) {
            const std::string place = stem + std::to_string(i);
            // The spot is read from a placed element: its translation is the landing place, and a
            // negative horizontal scale means that the dragonfly sits mirrored.
            const AnimationFrameInfo* matrix = group.getMatrixForIndex(place);
            if (!matrix) {
                group.pointOf(place);
                continue;
            }
            read.push_back({back, matrix->a < 0 ? -1.0 : 1.0, {matrix->tx, matrix->ty}});
        }
        return read;
    };
    _back = spots("inst_dragonflyBack", BACK_SPOTS, true);
    _front = spots("inst_dragonflyFront", FRONT_SPOTS, false);
    for (const char* clip : CLIPS) {
        const auto animation = addAnimation(group.getAutoAnimation(clip));
        // The clips don't take taps themselves; the square target below does, whichever clip is
        // showing.
        animation->setInteractive(false);
        animation->setVisible(false);
        _clips.emplace(clip, animation);
    }
    // Centred on the dragonfly's own origin, so it travels along when the dragonfly is moved.
    addChild(make<GlimTarget>(TAP_SIZE, TAP_SIZE))->setPosition(-TAP_SIZE / 2, -TAP_SIZE / 2);
    setInteractive(true);
    _taps = addEventListener(Util::TouchClickEvent, {this, &TropicalDragonfly::onTap});
    // Landing reads the spot and the clips, so both must be ready by now.
    _spot = randomSpot();
    land();
}

double TropicalDragonfly::facing() const {
    return _clip ? _clip->scaleX() : 1;
}

// An even chance of a back or a front spot, with the back list standing in if there are no front
// ones. An empty list gives a default target at the origin.
TropicalDragonfly::Target TropicalDragonfly::randomSpot() const {
    const bool back = RollDieMinMax(1, 2) == 2;
    const auto& list = back || _front.empty() ? _back : _front;
    if (list.empty()) return {};
    return list.at(RollDieMinMax(0, static_cast<int>(list.size()) - 1));
}

// Replaces the visible clip. The side is not carried over, so callers set the horizontal scale
// afterwards. Repeating is set each time because the clips are reused.
void TropicalDragonfly::show(const std::string& clip, bool play, bool repeat) {
    if (_clip) {
        _clip->Pause();
        _clip->setVisible(false);
    }
    _clipName = clip;
    _clip = _clips.at(clip);
    _clip->setVisible(true);
    _clip->SetRepeating(repeat);
    _clip->Reset();
    if (play) _clip->Play();
}

// Also the completion of a flight, so this is where the moving flag falls. The first idle clip is
// shown without playing, as a resting pose.
void TropicalDragonfly::land() {
    _moving = false;
    setPosition(_spot.at);
    show(idleClip(_spot.back, 1), false);
    _clip->setScaleX(_spot.side);
    scheduleChoice();
}

void TropicalDragonfly::scheduleChoice() {
    TimeMan::callAfter({this, &TropicalDragonfly::chooseAction},
                       GlobalDebug ? RollDieMinMax(1, 2) : RollDieMinMax(1, 5));
}

// Of ten rolls, 1 to 3 idle, 4 and 5 fly, and 6 to 10 just wait again.
void TropicalDragonfly::chooseAction() {
    const int roll = RollDieMinMax(1, 10);
    if (roll <= 3) return idle();
    if (roll <= 5) return move();
    scheduleChoice();
}

void TropicalDragonfly::idle() {
    // Must be read before show, which replaces the clip that the side is taken from.
    const double side = facing();
    show(idleClip(_spot.back, RollDieMinMax(1, 2)), true);
    _clip->setScaleX(side);
    _clip->SetOnComplete({this, &TropicalDragonfly::scheduleChoice});
}

void TropicalDragonfly::move() {
    const Target next = randomSpot();
    // The draw may return the current spot. A flight of no distance is avoided by idling instead.
    if (next.at == _spot.at) return idle();
    _spot = next;
    fly();
}

void TropicalDragonfly::fly() {
    // A tap can start a flight while a choice is still pending, and that choice would otherwise
    // interrupt the flight.
    TimeMan::cancelCall({this, &TropicalDragonfly::chooseAction});
    _moving = true;
    const Point from = position();
    // Away up the map it shows its back, and down towards the player its face.
    const bool back = from.y >= _spot.at.y;
    show(back ? "ma_tropicalDragonflyBackFly" : "ma_tropicalDragonflyFrontFly", true, true);
    const bool rightwards = from.x < _spot.at.x;
    // The back clip is drawn heading left and the front clip heading right, so they are mirrored
    // in opposite cases: flying right mirrors the back and leaves the front as drawn.
    _clip->setScaleX(rightwards == back ? -1 : 1);
    // The time follows the distance to keep the speed even between flights: 300 across and 400
    // down is 500 units, about 1.67 seconds.
    const double seconds = std::hypot(_spot.at.x - from.x, _spot.at.y - from.y) / SPEED;
    _flight = GenericEaser::translate(Ref<GlimElement>(this), from.x, from.y, _spot.at.x, _spot.at.y, seconds,
                                      GenericEaser::ACCELDEACCEL, {this, &TropicalDragonfly::land});
}

void TropicalDragonfly::onTap() {
    // Taps in the air are ignored, so a flight is not redirected halfway.
    if (!_moving) move();
}

void TropicalDragonfly::cleanup() {
    _taps.reset();
    TimeMan::cancelCall({this, &TropicalDragonfly::chooseAction});
    // The member is emptied before the flight is ended, so nothing reached from there finds the
    // old flight.
    if (const auto flight = std::exchange(_flight, {})) flight->terminate();
    _clip.reset();
    _clips.clear();
    _moving = false;
    MapAnimation::cleanup();
}
