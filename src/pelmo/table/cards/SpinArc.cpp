/*
 * Flies a card along an arc, frame by frame, then lands it on a pile or takes it off the display.
 * The static starters put each flight in one shared list, where it stays until cleanup erases it.
 * The constructor marks the card as a discard, moves it to its layer and listens for frames;
 * onFrameUpdate moves it until the arc's time is up, and arrive hands it to landOnPile, whose
 * callback is cleanup. The trip to the multiplier is run by tweens alone and never enters the
 * list.
 */
#include "pelmo/table/cards/SpinArc.h"

#include "base/Immortal.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/Elapsed.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/ObjectSpinArc.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/Landing.h"
#include "pelmo/table/hazards/Hazard.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double ARC_TIME = ObjectSpinArc::ARC_TIME;
constexpr double PARTICLE_TRAIL_OFFSET = 65;
constexpr double FLAME_BURST_TIME = 0.2;
constexpr double TIMER_X = 512;
constexpr double TIMER_Y = -30;

constexpr double MULT_X = 969;
constexpr double MULT_Y = 50;
constexpr double MULT_TIME = 0.5;
constexpr double MULT_SWING = 200;
constexpr double MULT_ROTATION = 1080;

struct Registry {
    std::vector<Ref<SpinArc>> SpinArcs;
};

// The list's reference keeps a flight alive between frames, and stopSpinArc and reset find flights
// only here.
auto& flights() {
    return immortal<Registry>().SpinArcs;
}

} // namespace

void SpinArc::spinArcToDiscard(const Ref<GameCard>& card, const Ref<GameBoard>& board, int indexPos, double discardX,
                               double discardY, bool leftDiscard, const Ref<GlimEmitter>& particleTrail) {
    flights().push_back(make<SpinArc>(card, board, board->CardEffects, indexPos, Point{discardX, discardY}, leftDiscard,
                                      true, particleTrail));
}

void SpinArc::spinArcToTimer(const Ref<GameCard>& card, const Ref<GameBoard>& board,
                             const Ref<GlimEmitter>& particleTrail) {
    arcTo(card, board, TIMER_X, TIMER_Y, particleTrail);
}

void SpinArc::spinArcRandom(const Ref<GameCard>& card, const Ref<GameBoard>& board,
                            const Ref<GlimEmitter>& particleTrail) {
    arcTo(card, board, Jitter::below(AppBase::ScreenWidth), AppBase::ScreenHeight, particleTrail);
}

void SpinArc::arcTo(const Ref<GameCard>& card, const Ref<GameBoard>& board, double destX, double destY,
                    const Ref<GlimEmitter>& particleTrail) {
    flights().push_back(
        make<SpinArc>(card, board, board->ClearedCards, NO_PILE, Point{destX, destY}, false, false, particleTrail));
}

void SpinArc::spinArcToMultiplier(const Ref<GameCard>& card, const Ref<GameBoard>& board) {
    board->CardEffects->addChild(card);
    // One point serves as both controls of the curve, halfway across and 200 further down than the
    // card. From (169, 300) it is (569, 500).
    const Point swing{(card->x() + MULT_X) / 2, card->y() + MULT_SWING};
    const Callback<> onArrival = [card] {
        // The spin ends on 1080 degrees, three full turns, so going back to 0 does not change how
        // the card looks.
        card->setRotation(0);
        card->removeFromParent();
    };
    GenericEaser::ease(card, MULT_TIME)->addProp("rotation", card->rotation(), MULT_ROTATION);
    make<BezierTranslate>(card, card->position(), swing, swing, Point{MULT_X, MULT_Y}, MULT_TIME,
                          GenericEaser::POWERINOUT, onArrival);
}

Ref<GlimEmitter> SpinArc::igniteInVaveMode(const Ref<GameCard>& card, const Ref<GameBoard>& board) {
    if (!board->vaveMode()) return {};
    burstAt(board->StageEffects, card->position(), Particles::FlameTrailExplosionConfig, FLAME_BURST_TIME);
    // The trail is neither placed nor started here. The flight that it is passed to does both in
    // its constructor.
    return make<GlimEmitter>(Particles::FlameTrailConfig);
}

bool SpinArc::stopSpinArc(const Ref<GameCard>& card) {
    const auto found = std::ranges::find(flights(), card, &SpinArc::card);
    if (found == flights().end()) return false;
    // Holds the flight by a reference of its own, because cleanup erases the list element that
    // `found` points to.
    const Ref<SpinArc> flight = *found;
    if (flight->_landing) flight->_landing->stop();
    flight->cleanup();
    return true;
}

void SpinArc::reset() {
    // The list is emptied before the loop, since each cleanup erases from flights() and would
    // otherwise upset the iteration.
    for (const auto& flight : std::exchange(flights(), {})) flight->cleanup();
}

SpinArc::SpinArc(const Ref<GameCard>& card, const Ref<GameBoard>& board, const Ref<GlimElementContainer>& layer,
                 int indexPos, Point destination, bool leftDiscard, bool scale, const Ref<GlimEmitter>& particleTrail)
    : _card(card)
    , _board(board)
    , _indexPos(indexPos)
    , _start(card->position())
    , _destination(destination)
    , _leftDiscard(leftDiscard)
    , _scale(scale)
    , _trail(particleTrail) {
    _card->IsDiscard = true;
    _card->IsLeftDiscard = leftDiscard;
    // The trail joins the layer before the card, so the card is drawn over it.
    if (_trail) {
        _trail->setPosition(_start);
        layer->addChild(_trail)->start();
    }
    layer->addChild(_card);
    _frames = TimeMan::frameListen({this, &SpinArc::onFrameUpdate});
}

// Clearing IsDiscard elsewhere ends the movement at the next frame and leaves the card where it
// is. The board is held weakly, so a flight can outlast it and then just cleans up.
void SpinArc::onFrameUpdate(const UpdateEvent& event) {
    if (!_card->IsDiscard) return halt();
    if (!_board) return cleanup();

    _time = advanceWithin(_time, event.UpdateIdealDelta, ARC_TIME);
    const Point before = _card->position();
    _card->setRotation(_card->rotation() + ObjectSpinArc::SPIN_RATE * event.UpdateIdealDelta);
    _card->setPosition(ObjectSpinArc::pointOnArc(_start, _destination, _time));
    if (_scale) _card->setScale(std::lerp(1.0, GameBoard::DECK_SCALE, _time / ARC_TIME));
    if (_trail) dragTrail(before);
    // The exact comparison relies on advanceWithin giving back ARC_TIME itself once the time is
    // up.
    if (_time == ARC_TIME) arrive();
}

// Keeps the trail 65 units behind the card, turned along its path. If the card moved 10 straight
// down, `back` is (0, -10), the angle is 0 and the trail sits 65 above the card. A frame without
// movement is left out, as it has no direction and would divide by zero.
void SpinArc::dragTrail(Point from) {
    const Point back = from - _card->position();
    if (back.length() == 0) return;
    _trail->setRotation(toDegrees(std::atan2(back.x, -back.y)));
    _trail->setPosition(_card->position() + back * (PARTICLE_TRAIL_OFFSET / back.length()));
}

void SpinArc::arrive() {
    _card->setRotation(0);
    // Stops the frames first, so the landing tween alone moves the card from here on. The flight
    // stays in the list meanwhile, and stopSpinArc can still find it.
    halt();
    if (_indexPos < 0) {
        _card->removeFromParent();
        return cleanup();
    }
    if (_card->getHazard() == Hazard::WATER) Hazard::startWaterAnimation(_card);
    _landing = landOnPile(_card, *_board.lock(), _indexPos, _leftDiscard, false, {this, &SpinArc::cleanup});
}

void SpinArc::halt() {
    _frames.reset();
    // Emptying the field in the same step lets halt run twice, from arrive and again from cleanup,
    // without stopping the trail twice.
    if (_trail) std::exchange(_trail, {})->stop();
}

void SpinArc::cleanup() {
    // The list may hold the last reference. Without this one, erasing it could destroy the flight
    // before the lines below have run.
    const Ref<SpinArc> self = this;
    halt();
    std::erase(flights(), self);
    _card.reset();
    _board.reset();
    _landing.reset();
}
