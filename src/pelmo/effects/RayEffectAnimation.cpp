// Builds, turns and ends the sunburst.
#include "pelmo/effects/RayEffectAnimation.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/NewRayEffectStyle.h"
#include "pelmo/effects/Particles.h"
#include "platform/Random.h"
#include "platform/clips/Library.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>
#include <numbers>

namespace {

// Upper limits for the random peak of a ray's flicker, not the alpha that each ray reaches.
constexpr double CLOCKWISE_MAX_ALPHA = 0.5;
constexpr double COUNTER_MAX_ALPHA = 0.8;
constexpr double GLOW_SPREAD = 1.5;
constexpr double SURGE_SCALE = 1.5;
constexpr double SURGE_SECONDS = 0.8;

double between(double low, double high) {
    return low + (high - low) * platform::Random::next();
}

// With both factors at One the image is added to what lies behind it, so crossing rays brighten
// each other instead of covering.
Ref<GlimImage> additiveImage(const Ref<GlimTexture>& texture) {
    auto image = make<GlimImage>(texture);
    image->SourceBlend = image->DestinationBlend = BlendFactor::One;
    return image;
}

// Relies on addRay making each holder a container with the ray as its first child; anything put in
// front of it would be moved and swollen in its place.
Ref<GlimElement> rayOf(const Ref<GlimElement>& holder) {
    return holder.as<GlimElementContainer>()->getChildAt(0);
}

} // namespace

RayEffectAnimation::RayEffectAnimation(Ref<GlimTexture> rayTexture, int numRays, int rotationRate, double widthOffset,
                                       double heightOffset, bool useEmitter)
    : _rotationRate(rotationRate)
    , _ellipseHalfWidth(widthOffset > 0 ? widthOffset : DEFAULT_ELLIPSE_HALFWIDTH)
    , _ellipseHalfHeight(heightOffset > 0 ? heightOffset : DEFAULT_ELLIPSE_HALFHEIGHT) {
    // The atlas is kept only for a texture made here, because cleanup disposes of it. A texture
    // passed in stays the caller's to release.
    if (!rayTexture) {
        rayTexture = GlimUtils::displayObjectToTexture(clips::Library::create("link_singleRay"));
        _rayAtlas = rayTexture->atlas();
    }
    // The emitter sits beside the ray container, not in it, so the container's scale does not
    // reach it and scaleStars has to.
    if (useEmitter) _emitter = addChild(make<GlimEmitter>(Particles::FireworksConfig, Particles::StarTexture));

    _rayContainer = addChild(make<GlimElementContainer>());
    // The rays turn and flicker, and the sparks fly, for as long as they stand: ambient motion. Their fading in and
    // out is not.
    _rayContainer->setAmbient(true);
    if (_emitter) _emitter->setAmbient(true);
    _raysCCW = _rayContainer->addChild(make<GlimElementContainer>());
    _rays = _rayContainer->addChild(make<GlimElementContainer>());
    for (int i = 0; i < numRays; ++i) {
        // The 360.0 keeps the division in floating point: 15 rays stand 24 degrees apart, and 7
        // rays about 51.43.
        const double angle = i * 360.0 / numRays;
        addRay(*_rays, rayTexture, angle, CLOCKWISE_MAX_ALPHA);
        const auto whiter = addRay(*_raysCCW, rayTexture, angle, COUNTER_MAX_ALPHA);
        // One random draw, from about 0.2 to 1, goes to all three channels, so the ray gets paler
        // without taking on another colour.
        whiter->TintAddRed = whiter->TintAddGreen = whiter->TintAddBlue = between(50, 255) / 255;
    }
    // Each ellipse half falls back to its default alone, but the glow needs both sizes given: a
    // zero in either leaves it out.
    if (widthOffset > 0 && heightOffset > 0) addGlow(widthOffset, heightOffset);
    setAlpha(0);
    setInteractive(false);
}

Ref<RayEffectAnimation> RayEffectAnimation::createRewardAnimationFromStyle(const NewRayEffectStyle& style) {
    // The null texture makes the constructor draw the library's ray, so each animation made here
    // owns an atlas.
    auto rays = make<RayEffectAnimation>(nullptr, style.numRays, style.rotationRate, style.ellipseHalfWidth,
                                         style.ellipseHalfHeight, style.showEmitter);
    rays->setScale(style.horizontalScale, style.verticalScale);
    return rays;
}

// The work is split between two elements: the holder carries the angle and the flickering alpha,
// the ray inside it the distance from the centre and the length. So turning, flicker and surge
// never write the same property.
Ref<GlimImage> RayEffectAnimation::addRay(GlimElementContainer& fan, const Ref<GlimTexture>& texture, double angle,
                                          double maxAlpha) {
    const auto holder = fan.addChild(make<GlimElementContainer>());
    holder->setRotation(angle);
    auto ray = holder->addChild(additiveImage(texture));
    ray->setScaleY(between(0.8, 1.3));

    const double low = between(0.1, 0.3);
    // Drawn from low upwards, so the peak is not under the trough: with low at 0.2 and a limit of
    // 0.5 it falls between 0.2 and 0.5. The random duration below keeps the rays out of step.
    const double high = between(low, maxAlpha);
    const auto flicker = GenericEaser::ease(holder, between(0.5, 1.3), GenericEaser::WAVE)->addProp("alpha", low, high);
    flicker->Repeat = true;
    _fadeEasers.push_back(flicker);
    return ray;
}

void RayEffectAnimation::addGlow(double halfWidth, double halfHeight) {
    const auto texture = Textures::MiscGame->getTexture("pylon_glow");
    const auto glow = _rayContainer->addChild(additiveImage(texture));
    glow->center();
    // A half width of 160 on a texture 200 wide gives 320 / 200 * 1.5 = 2.4, so the glow spans
    // 480, half as much again as the ellipse.
    glow->setScale(halfWidth * 2 / texture->width() * GLOW_SPREAD, halfHeight * 2 / texture->height() * GLOW_SPREAD);
}

void RayEffectAnimation::start(bool fade) {
    // cleanup empties the fans, so an animation that has ended cannot be started again.
    if (!_rays) return;
    _frames = TimeMan::frameListen({this, &RayEffectAnimation::turn});
    // A flicker ends by itself whenever a frame passes with the rays off the stage.
    for (const auto& flicker : _fadeEasers) flicker->restart();
    if (_emitter) _emitter->start();
    // An earlier fade must end before alpha is set, or it would go on writing its own values over
    // this one.
    stopFade();
    setAlpha(1);
    if (fade) _fadeInOutAnim = GenericEaser::ease(this, FADE_INOUT_TIME, GenericEaser::LINEAR)->addProp("alpha", 0, 1);
}

// Turns the fans by equal and opposite amounts, then sets each ray's distance anew. At a rate of
// 30, a delta of 0.1 moves them 3 degrees each way, 6 apart.
void RayEffectAnimation::turn(const UpdateEvent& event) {
    const double degrees = _rotationRate * event.UpdateIdealDelta;
    _rays->setRotation(_rays->rotation() + degrees);
    _raysCCW->setRotation(_raysCCW->rotation() - degrees);
    const double a = _ellipseHalfWidth;
    const double b = _ellipseHalfHeight;
    for (const auto& fan : {_rays, _raysCCW}) {
        for (const auto& holder : fan->children()) {
            // The ellipse stands still while the fans turn, so the distance depends on the ray's
            // whole angle, its own plus the fan's. With halves of 160 and 80, a ray at 0 degrees
            // starts at 12800 / 160 = 80, and one at 90 degrees at 12800 / 80 = 160.
            const double angle = (holder->rotation() + fan->rotation()) * std::numbers::pi / 180;
            rayOf(holder)->setY(a * b / std::hypot(a * std::cos(angle), b * std::sin(angle)));
        }
    }
}

void RayEffectAnimation::raySurge() {
    if (!_rays) return;
    for (const auto& fan : {_rays, _raysCCW}) {
        for (const auto& holder : fan->children()) {
            const auto ray = rayOf(holder);
            const auto swell = GenericEaser::ease(ray, SURGE_SECONDS, GenericEaser::WAVE);
            // Swells from the ray's own random length, so the rays keep their proportions: 1.2
            // peaks at 1.8.
            swell->addProp("scaleY", ray->scaleY(), ray->scaleY() * SURGE_SCALE)->Reset = true;
        }
    }
}

double RayEffectAnimation::scaleX() const {
    return _rayContainer->scaleX();
}

double RayEffectAnimation::scaleY() const {
    return _rayContainer->scaleY();
}

void RayEffectAnimation::setScaleX(double scale) {
    _rayContainer->setScaleX(scale);
    scaleStars();
}

void RayEffectAnimation::setScaleY(double scale) {
    _rayContainer->setScaleY(scale);
    scaleStars();
}

void RayEffectAnimation::scaleStars() {
    // The stars take the mean of both scales, so 2 across and 1 down gives 1.5 each way.
    if (_emitter) _emitter->setScale((scaleX() + scaleY()) / 2);
}

void RayEffectAnimation::stop(bool fade) {
    stopFade();
    TimeMan::cancelCall({this, &RayEffectAnimation::raySurge});
    if (_emitter) _emitter->stop();
    // With the reference gone, neither scaling nor start touches the emitter again.
    _emitter.reset();
    if (!fade) return cleanup();
    // Fades from the present alpha, so stopping halfway through a fade in does not flash to full.
    // cleanup then runs as the fade's completion.
    _fadeInOutAnim =
        GenericEaser::ease(this, FADE_INOUT_TIME, GenericEaser::LINEAR, {this, &RayEffectAnimation::cleanup})
            ->addProp("alpha", alpha(), 0);
}

void RayEffectAnimation::stopFade() {
    if (_fadeInOutAnim) _fadeInOutAnim->terminate();
    _fadeInOutAnim.reset();
}

void RayEffectAnimation::cleanup() {
    // Leaving the parent may drop the last outside reference, and the members are still needed
    // below.
    const Ref<RayEffectAnimation> self = this;
    _frames.reset();
    TimeMan::cancelCall({this, &RayEffectAnimation::raySurge});
    removeFromParent();
    removeChildren();
    for (const auto& flicker : std::exchange(_fadeEasers, {})) flicker->terminate();
    // Comes after the children are removed, so none of the rays in this tree still draws from the
    // atlas.
    if (_rayAtlas) _rayAtlas->dispose();
    _rayAtlas.reset();
    _rays.reset();
    _raysCCW.reset();
}
