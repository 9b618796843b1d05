/*
 * Animates the thrown discard frame by frame: a curved path by way of the screen's edge to the
 * rough card, then a straight exit. The path moves the card for the first half second, and
 * onFrameUpdate() adds spin, tilt and heading. Around the moment of arrival mow() starts the grass
 * burst and sweeps it over the rough. stop() ends the flight and tidies up if the burst never
 * began.
 */
#include "pelmo/table/hazards/RoughFlight.h"

#include "base/Numbers.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hazards/HazardEffects.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

#include <cmath>

namespace {

// Units, degrees and seconds.
constexpr double SWING_TIME = 0.5;
constexpr double SPIN_RATE = 4320;
constexpr double EXIT_SPEED = 1500;
constexpr double EXIT_MARGIN = 100;

// The card tilts from upright to edge-on, a little beyond it, and back.
constexpr double EDGE_ON_SCALE = 0.4;
constexpr double TILT_TIME = 0.25;
constexpr double TILT_END = 0.3;

constexpr double MOW_START = 0.4;
constexpr double MOW_END = 0.6;
constexpr double MOW_SPEED = 360;

} // namespace

RoughFlight::RoughFlight(const Ref<GameCard>& thrown, const Ref<GameCard>& rough)
    : _thrown(GameBoard::Singleton->CardEffects->addChild(thrown))
    , _rough(rough)
    , _side(rough->x() < AppBase::ScreenWidth / 2.0 ? -1 : 1) {
    const Point start{FlawlessMode::isSuperFlawless() ? GameBoard::DOUBLEDISCARD2_X : GameBoard::DISCARD_X,
                      GameBoard::DECK_Y};
    const double edge = _side < 0 ? 0 : AppBase::ScreenWidth;
    // Both middle points lie on the edge nearer the rough card: for one in the left half, _side is
    // -1 and the edge is x = 0.
    _path = make<BezierTranslate>(_thrown, start, Point{edge, start.y}, Point{edge, rough->y()}, rough->position(),
                                  SWING_TIME);
    _frames = TimeMan::frameListen({this, &RoughFlight::onFrameUpdate});
}

void RoughFlight::onFrameUpdate(const UpdateEvent& event) {
    // Either card may leave the stage in mid-flight, for instance when the table is cleared.
    if (!_thrown->stage() || !_rough->stage() || isOutOfSight()) return stop();

    const double step = event.UpdateIdealDelta;
    _time += step;
    // The image spins within the card, so the card's own rotation stays free for the heading. At
    // 4320 degrees a second that is 12 turns, or 6 during the swing.
    _thrown->cardImage()->setRotation(_thrown->cardImage()->rotation() + _side * SPIN_RATE * step);
    // The factor may pass 1: the scale is 0.7 at 0.125 seconds, 0.4 at 0.25 and nearly 0.28 just
    // before 0.3, and then it stays at 0.4.
    _thrown->setScaleX(_time < TILT_END ? std::lerp(1.0, EDGE_ON_SCALE, _time / TILT_TIME) : EDGE_ON_SCALE);

    if (_path) {
        // The heading follows the line from the rough card: straight to its right gives 90
        // degrees, straight to its left 270.
        const Point fromRough = _thrown->position() - _rough->position();
        _thrown->setRotation(90 + toDegrees(std::atan2(fromRough.y, fromRough.x)));
    } else {
        _thrown->setRotation(90);
        // Once the weak path is empty, the card carries on away from the edge it swung to: with
        // _side -1 it leaves to the right.
        _thrown->setX(_thrown->x() - _side * EXIT_SPEED * step);
    }
    if (_time >= MOW_START && _time <= MOW_END) mow();
}

void RoughFlight::mow() {
    if (!_clippings) {
        _clippings = Hazard::startRoughAnimation(_rough);
        SoundEffects::play(SoundEffects::PowerupAntihazardRough);
    }
    // Passes over the card's centre at 0.5 seconds. With _side -1 the offset runs from -36 at 0.4
    // seconds to +36 at 0.6.
    _clippings->setX(_rough->x() + (SWING_TIME - _time) * MOW_SPEED * _side);
}

bool RoughFlight::isOutOfSight() const {
    const double x = _thrown->x() - AppBase::VisibleOffset;
    return x < -EXIT_MARGIN || x > AppBase::VisibleWidth + EXIT_MARGIN;
}

void RoughFlight::stop() {
    _frames.reset();
    if (_path) _path->stop();
    _thrown->removeFromParent();
    // Without a burst nobody has removed the rough's overlay yet, so it goes here, unless a new
    // hazard has arrived.
    if (!_clippings && !_rough->hasHazard()) _rough->removeHazardOverlay();
}
