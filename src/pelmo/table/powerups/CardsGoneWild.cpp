// The mega during which every tapped card plays, until enough of them have flown into the pinata.
#include "pelmo/table/powerups/CardsGoneWild.h"

#include "base/Log.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/effects/Background.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "platform/Clock.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Runs a mega that keeps tilting the clickable cards while active, and ends once
// GameSettings::NumCardsClearedByCGW cards have been sent to the pinata. start() sets up the frame
// listener, the lights, the dark background and the hidden draw pile. sendCardToPinata() is static
// and finds the mega to count for through current(), the selector's mega seen as this class.
// stop() goes through finish(), which empties the selector, and the selector in turn calls
// cleanup().
constexpr Point PINATA{512, 200};
constexpr Point FLIGHT_BEND{512, 700};
// Degrees.
constexpr double SWING = 12;
constexpr double FLIGHT_SPIN = 1024;
// Seconds.
constexpr double SWING_TIME = 0.25;
constexpr double SWING_INTERVAL = 0.35;
constexpr double FLIGHT_TIME = 0.5;

Ref<CardsGoneWild> current() {
    return MegaPowerup::getPowerUp().as<CardsGoneWild>();
}

} // namespace

CardsGoneWild::CardsGoneWild() {
    // The selector still holds the former mega while its successor is being made, so making one
    // over another logs this too.
    if (current()) Log::error("Double allocated CardsGoneWild!");
}

bool CardsGoneWild::isActive() {
    return current() && current()->_active;
}

void CardsGoneWild::start(double powerLevel, const Callback<>& onComplete, bool startInPreview) {
    MegaPowerupBase::start(powerLevel, onComplete, startInPreview);
    _cleared = 0;
    // Starting it while active renews only the completion, the preview flag and the count; the
    // listener and lights stay as they are.
    if (std::exchange(_active, true)) return;
    MegaPowerup::setCurrentlyActive(this);
    _frames = TimeMan::frameListen({this, &CardsGoneWild::dance});

    const Point lights{AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 8.0};
    _discoLights = burstAt(GameBoard::Singleton->CardStage, lights, Particles::DiscoLightsConfig, GlimEmitter::FOREVER,
                           Particles::DiscoLightsTexture);
    if (Background::Singleton) Background::Singleton->darken();
    GameBoard::Singleton->hideDrawPile(true);
}

void CardsGoneWild::dance() {
    const double now = platform::Clock::milliseconds() / 1000;
    // A swing takes 0.25 s, which leaves about 0.1 s of rest. With the last one at 10.00, a frame
    // at 10.30 returns and one at 10.36 goes on.
    if (now - _lastSwing <= SWING_INTERVAL) return;
    // On a slow machine a swing outlasts the interval, and the next would take its tilt for the card's own.
    if (_swinging > 0) return;
    _lastSwing = now;
    for (const auto& card : GameBoard::Singleton->ClickableCards) {
        // Goes up once for each card and down as that card's swing ends, so zero means that the
        // whole round is over.
        ++_swinging;
        const double angle = card->rotation() + (Jitter::below(2) ? SWING : -SWING);
        GenericEaser::rotateTo(card, angle, SWING_TIME, GenericEaser::WAVE, {this, [this] { --_swinging; }})->Reset =
            true;
    }
}

void CardsGoneWild::sendCardToPinata(const Ref<GameCard>& card) {
    // Moved before its position is read, so the flight starts from the coordinates the card has
    // after the move.
    GameBoard::Singleton->StageEffects->addChild(card);
    make<BezierTranslate>(card, card->position(), FLIGHT_BEND, FLIGHT_BEND, PINATA, FLIGHT_TIME,
                          GenericEaser::ACCELDEACCEL);
    GenericEaser::scaleTo(card, 0.5, 0.5, FLIGHT_TIME, GenericEaser::ACCEL);
    // The end angle is absolute: a card at x 300 turns to 1024, one at 512 or beyond to -1024.
    GenericEaser::ease(card, FLIGHT_TIME)
        ->addProp("rotation", card->rotation(), card->x() < PINATA.x ? FLIGHT_SPIN : -FLIGHT_SPIN);
    GenericEaser::fadeOut(card, FLIGHT_TIME, {}, true);

    const auto mega = current();
    // The card flies in any case, but counts only while this mega is current. With a limit of 3,
    // the third card stops it; the local reference keeps it alive meanwhile.
    if (mega && ++mega->_cleared >= GameSettings::NumCardsClearedByCGW) mega->stop();
}

void CardsGoneWild::stop() {
    // Must come before finish(), whose cleanup() clears _active.
    if (_active) GameBoard::Singleton->hideDrawPile(false);
    finish();
}

void CardsGoneWild::cleanup() {
    // It may come without a start or a second time. There are no lights to remove then, and the
    // call below would go through an empty reference.
    if (!std::exchange(_active, false)) return;
    _frames.reset();
    if (Background::Singleton) Background::Singleton->undarken();
    std::exchange(_discoLights, {})->removeFromParent();
}
