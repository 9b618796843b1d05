// The gopher with his ray gun, in the bottom right corner of the table.
#include "pelmo/table/powerups/RayMachine.h"

#include "base/Numbers.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

// Builds the gopher from a body and an arm that carries the gun and the ray pictures, and moves
// him with tweens. `enter` raises him and then starts the ray; `brandish`, `aimAt` and `rest` move
// the arm, and `leave` sinks him below the screen. Once he has arrived, a frame listener sets his
// position around `_home` on each frame, so a lasting move has to change `_home`. `aimAt` and
// `rest` use the beam that `startShooting` makes, so they must wait for the arrival.
constexpr Point PREVIEW_HOME{874, 688};
constexpr Point HOME{874, 788};
constexpr Point SHOULDER{35, -85};
// On the table, for aiming.
constexpr Point GUN_POINT{901, 741};
constexpr double GUN_LENGTH = 100;
// Along the arm.
constexpr double MUZZLE_X = -180;
constexpr double RAY_Y = 30;
// At scale 1.
constexpr double RAY_LENGTH = 650;
// Below this the ray is transparent. The preview's 0.005 and the 5 / 650 of `rest`, about 0.008,
// fall under it; the opening 50 / 650, about 0.077, does not.
constexpr double MIN_RAY_SCALE = 0.05;
constexpr size_t NUM_ZAPS = 5;
constexpr double TILT = 30;
// Seconds.
constexpr double MOVE_TIME = 0.5;
constexpr double AIM_TIME = 0.3;

Point jitter(Point around, double reach) {
    return {around.x + Jitter::range(-reach, reach), around.y + Jitter::range(-reach, reach)};
}

} // namespace

RayMachine::RayMachine(bool preview)
    : _home(preview ? PREVIEW_HOME : HOME)
    , _preview(preview) {
    setInteractive(false);
    setScaleX(1.25);
    _body = addChild(make<GlimElementContainer>());
    _body->setPosition(-350, -150);
    _body->setRotation(-20);

    _arm = addChild(make<GlimElementContainer>());
    _arm->setPosition(SHOULDER);
    for (size_t index = 0; index < NUM_ZAPS; ++index) {
        const auto texture = Textures::Megas->getTexture("Zap" + std::to_string(index));
        const auto zap = _zaps.emplace_back(_arm->addImage(texture, MUZZLE_X, RAY_Y));
        // The picture scales about this point, which sits at the muzzle, so `setRayScale`
        // stretches the ray without moving it off the gun.
        zap->setOffsetX(594);
        zap->setOffsetY(132);
        zap->setVisible(false);
    }
    _gun = _arm->addChild(make<GlimElementContainer>());
    _gun->setPosition(-325, -150);
    showMovies(Textures::WizzleilizerBody, Textures::WizzleilizerArm);
}

void RayMachine::showMovies(const Ref<GlimMovieDef>& body, const Ref<GlimMovieDef>& arm) {
    _body->removeChildren();
    _body->addChild(make<GlimMovie>(body));
    _gun->removeChildren();
    _gun->addChild(make<GlimMovie>(arm));
}

// The rattle starts only on arrival, because it sets the position itself and would fight the rise.
// The elastic tilt takes 3.5 seconds and swings on after the half-second rise.
void RayMachine::enter(const Callback<>& onArrival) {
    const auto arrive = [this, done = onArrival.retained()] {
        _rise.reset();
        startShooting();
        done();
    };
    _tilt = GenericEaser::rotateTo(this, TILT, 3.5, GenericEaser::ELASTIC);
    _rise = GenericEaser::translate(this, _home.x, _home.y + 400, _home.x, _home.y, MOVE_TIME,
                                    GenericEaser::ACCELDEACCEL, {this, arrive});
}

void RayMachine::startShooting() {
    const auto emitAt = [this](double x) {
        return burstAt(_arm, {x, RAY_Y}, Particles::BeamConfig, GlimEmitter::FOREVER, Particles::BeamTexture);
    };
    emitAt(-170);
    // The first emitter stays at the muzzle. This second one is kept, hidden for now, because
    // `aimAt` slides it to the far end of the ray.
    _beam = emitAt(_preview ? -130 : -735);
    _beam->setVisible(false);
    setRayScale(_preview ? 0.005 : 50 / RAY_LENGTH);
    _frames = TimeMan::frameListen({this, &RayMachine::rattle});
}

void RayMachine::setRayScale(double scale) {
    for (const auto& zap : _zaps) {
        zap->setScaleX(scale);
        zap->setAlpha(scale < MIN_RAY_SCALE ? 0 : 1);
    }
}

void RayMachine::rattle() {
    // One frame of each round shows no zap.
    const size_t shown = _shootingFrame++ % (NUM_ZAPS + 1);
    for (size_t index = 0; index < NUM_ZAPS; ++index) _zaps[index]->setVisible(index == shown);
    _arm->setPosition(jitter(SHOULDER, 3));
    // Shakes around `_home` and not around the present position, so the offsets don't add up and
    // he can't drift away.
    setPosition(jitter(_home, 2));
}

void RayMachine::brandish(const Callback<>& onDone) {
    _move = GenericEaser::rotateTo(_arm, _arm->rotation() + 50, MOVE_TIME, GenericEaser::ELASTIC, onDone);
}

void RayMachine::charge() {
    // Cleared first, because `startShooting` reads it to choose the length of the ray.
    _preview = false;
    showMovies(Textures::WizzleilizerBodyVave, Textures::WizzleilizerArmVave);
    // Read before the rise is ended, so that the drop starts from the height at which he is seen.
    const double height = y();
    if (_rise) _rise->terminate(true);
    const double crouched = _home.y + 20;
    // Eases `_home.y`, which the rattle turns into a position. From a settled preview it goes from
    // 688 to 708.
    GenericEaser::ease(this, 0.2, GenericEaser::ACCELDEACCEL)
        ->addProp({this, [this](double y) { _home.y = y; }}, height, crouched);
}

// For a target at (501, 441) the offset is (-400, -300), 500 long, which leaves 400 beyond the
// gun. The direction is about -143 degrees; less 180 and the tilt that is -353, which the
// remainder turns into 7, sparing the arm a near full turn. The ray grows to 400 / 650, about
// 0.62, and the beam moves to x = -500. A target too near the gun gives a scale under
// `MIN_RAY_SCALE`, and the ray vanishes.
void RayMachine::aimAt(Point target, const Callback<>& onDone) {
    const Point offset = target - GUN_POINT;
    const double distance = std::hypot(offset.x, offset.y) - GUN_LENGTH;
    // At rest the gun points left, and leans with the gopher.
    const double angle = std::remainder(toDegrees(std::atan2(offset.y, offset.x)) - 180 - TILT, 360);
    _beam->setVisible(true);
    _move = GenericEaser::ease(_arm, AIM_TIME, GenericEaser::ACCELDEACCEL, onDone)
                ->addProp("rotation", _arm->rotation(), angle)
                ->addProp({this, &RayMachine::setRayScale}, _zaps.front()->scaleX(), distance / RAY_LENGTH)
                ->addProp({_beam, &GlimElement::setX}, _beam->x(), -distance - GUN_LENGTH);
}

void RayMachine::rest() {
    _beam->setVisible(false);
    setRayScale(5 / RAY_LENGTH);
    _arm->setRotation(0);
}

// Each member is emptied before its tween is terminated, so a second call finds nothing to end.
// The beam is tested because he may be stopped before he has arrived.
void RayMachine::halt() {
    for (auto* tween : {&_rise, &_tilt, &_move}) {
        if (*tween) std::exchange(*tween, {})->terminate();
    }
    _frames.reset();
    for (const auto& zap : _zaps) zap->setVisible(false);
    if (_beam) _beam->stop();
}

void RayMachine::leave(const Callback<>& onGone) {
    // Has to come first: a rattle still running would put him back at `_home` on each frame of the
    // fall.
    halt();
    GenericEaser::rotateTo(_arm, _arm->rotation() - TILT, MOVE_TIME, GenericEaser::ACCELDEACCEL);
    _move = GenericEaser::translateTo(this, x(), AppBase::ScreenHeight + 300, MOVE_TIME, GenericEaser::ACCEL, onGone)
                ->addRotation(rotation(), 0);
}

void RayMachine::cleanup() {
    halt();
    removeFromParent();
}
