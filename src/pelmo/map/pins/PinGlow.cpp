// The two yellow glows of the pin at which the avatar stands.
#include "pelmo/map/pins/PinGlow.h"

#include "glimmet/elements/GlimImage.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

constexpr Point BASE_SCALE{3.5, 1.75};
constexpr Point BASE_CORNER{-52, -17};
constexpr Point FLAG_SCALE{6.5, 4};
constexpr Point FLAG_CORNER{-65, -160};
constexpr double FLAG_SWELL = 0.2;

// In seconds.
constexpr double FIRST_RISE = 0.75;
constexpr double FALL = 0.2;
constexpr double RISE = 0.8;
constexpr double SWELL_TIME = 1;

double blinkAt(double time) {
    if (time < FIRST_RISE) return time / FIRST_RISE;
    const double phase = std::fmod(time - FIRST_RISE, FALL + RISE);
    return phase < FALL ? 1 - phase / FALL : (phase - FALL) / RISE;
}

double swellAt(double time) {
    const double thereAndBack = 1 - std::abs(std::fmod(time / SWELL_TIME, 2) - 1);
    return 1 + FLAG_SWELL * GenericEaser::ACCELDEACCEL.ease(thereAndBack);
}

} // namespace

PinGlow::PinGlow(Kind kind, const Ref<GlimTexture>& texture)
    : _kind(kind) {
    // It breathes for as long as the avatar stands at its pin.
    setAmbient(true);
    _image = addImage(texture);
    if (kind == Kind::Base) {
        _image->setScale(BASE_SCALE.x, BASE_SCALE.y);
        setPosition(BASE_CORNER);
        setAlpha(0);
    } else {
        const Point size = _image->pictureSize();
        _image->center();
        _image->setScale(FLAG_SCALE.x, FLAG_SCALE.y);
        setPosition(FLAG_CORNER.x + FLAG_SCALE.x * size.x / 2, FLAG_CORNER.y + FLAG_SCALE.y * size.y / 2);
    }
}

void PinGlow::setStage(GlimStage* stage) {
    GlimElementContainer::setStage(stage);
    // Listening again moves the glow to the end of the frame's listeners.
    _frames.reset();
    if (stage) _frames = TimeMan::frameListen({this, &PinGlow::onFrame});
}

void PinGlow::onFrame() {
    _time += TimeMan::frameTime();
    _kind == Kind::Base ? setAlpha(blinkAt(_time)) : setScale(swellAt(_time));
}
