/*
 * Draws a mirrored picture frame around the screen, with a star emitter at its centre, above the
 * table but taking no input. The constructor builds both hidden. From then on the frame's opacity
 * and height, its width, its colour and the stars are each driven by a separate call, in no
 * required order.
 */
#include "pelmo/table/modes/FlawlessVignette.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/Particles.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// The frame's edges before it is fitted to the screen.
constexpr Rect EDGES = Rect::fromEdges(-1, 45, 1025, 769);
constexpr double CORNER_WIDTH = 72;
constexpr double CLOCK_HEIGHT = 40;
constexpr double FADE_TIME = 0.5;

} // namespace

FlawlessVignette::FlawlessVignette()
    : _flawlessFrame(addChild(make<GlimElementContainer>()))
    , _flawlessEmitter(addChild(make<GlimEmitter>(Particles::FlawlessVignetteConfig, Particles::StarTexture))) {
    setInteractive(false);
    _flawlessEmitter->setPosition(AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 2.0);
    _flawlessEmitter->setVisible(false);

    fitWidth();
    _flawlessFrame->setVisible(false);
    _flawlessFrame->setAlpha(0);
    const auto side = Textures::MiscGame->getTexture("FlawlessVert");
    const auto top = Textures::MiscGame->getTexture("FlawlessHoriz");
    // Each corner gets one upright and one level picture, and a negative scale flips it towards
    // the middle. The level one starts 72 units in from the corner: at x = 71 on the left, and at
    // 1025 - 72 = 953 on the right.
    for (const Point mirror : {Point{1, 1}, Point{-1, 1}, Point{1, -1}, Point{-1, -1}}) {
        const double x = mirror.x > 0 ? EDGES.left() : EDGES.right();
        const double y = mirror.y > 0 ? EDGES.top() : EDGES.bottom();
        _flawlessFrame->addImage(side, x, y, mirror.x, mirror.y, 0, false);
        _flawlessFrame->addImage(top, x + mirror.x * CORNER_WIDTH, y, mirror.x, mirror.y, 0, false);
    }
}

FlawlessVignette::~FlawlessVignette() = default;

void FlawlessVignette::fitWidth() {
    _flawlessFrame->setX(AppBase::VisibleOffset);
    _flawlessFrame->setScaleX(static_cast<double>(AppBase::VisibleWidth) / AppBase::ScreenWidth);
}

void FlawlessVignette::fadeTo(double opacity, bool timedHole) {
    if (_easer) _easer->terminate();
    // An opacity already reached leaves the frame's height and place untouched as well.
    if (_flawlessFrame->alpha() == opacity) return;
    _easer = GenericEaser::ease(_flawlessFrame, FADE_TIME)->addProp("alpha", _flawlessFrame->alpha(), opacity);

    _flawlessFrame->setVisible(true);
    _flawlessFrame->setScaleY((AppBase::ScreenHeight - (timedHole ? CLOCK_HEIGHT : 0)) / EDGES.height);
    // At a vertical scale of 1, the frame's top edge at 45 lands on 40, just below the clock, or
    // on -3, just off the screen.
    _flawlessFrame->setY(timedHole ? -5 : -48);
}

void FlawlessVignette::setStars(bool on) {
    _flawlessEmitter->setVisible(on);
    // Asking again for the present state must not restart the emitter.
    if (on == _flawlessEmitter->running()) return;
    if (on) {
        _flawlessEmitter->start(GlimEmitter::FOREVER, false);
    } else {
        _flawlessEmitter->stop();
    }
}

void FlawlessVignette::setMagenta(bool magenta) {
    GlimUtils::setObjectColor(_flawlessFrame, 1, magenta ? 0.5 : 1, 1, magenta ? 64 : 0);
}
