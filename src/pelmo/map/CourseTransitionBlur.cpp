// The darkened snapshot of the screen under which the map changes course.
#include "pelmo/map/CourseTransitionBlur.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTexture.h"
#include "pelmo/core/Platform.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Holds at most one snapshot, kept from fadeIn until remove. The fade works on the container's
// alpha, not the image's, and gives up the snapshot before it calls back.
constexpr double FADE_TIME = 0.5;
constexpr double BRIGHTNESS = 0.6;
constexpr double BLUR = 1;
constexpr double REDUCTION = 4;

} // namespace

void CourseTransitionBlur::fadeIn() {
    // A fade left running would go on lowering the alpha and at its end remove the snapshot.
    stopFade();
    setAlpha(1);
    if (_blurImage) return;
    const auto snapshot = GlimUtils::getScreenShotTexture(BLUR, REDUCTION);
    _blurImage = addImage(snapshot);
    const double scale = Platform::current().mapScale();
    // Divides out the map's scale: 800 units across, a 200-wide texture and a map scale of 2 give
    // 2.
    _blurImage->setScale(AppBase::VisibleWidth / snapshot->width() / scale,
                         AppBase::ScreenHeight / snapshot->height() / scale);
    _blurImage->setPosition(globalToLocal({0, 0}));
    GlimUtils::setObjectColor(_blurImage, BRIGHTNESS, BRIGHTNESS, BRIGHTNESS);
}

void CourseTransitionBlur::fadeOut(const Callback<>& onDone) {
    if (_fadeOutEaser) return;
    const auto finish = [this, onDone] {
        // Cleared here because remove() returns early without a snapshot, and a leftover easer
        // could make the next fadeOut be ignored.
        _fadeOutEaser = {};
        remove();
        onDone();
    };
    _fadeOutEaser = GenericEaser::ease(this, FADE_TIME, GenericEaser::LINEAR, {this, finish})->addProp("alpha", 1, 0);
}

void CourseTransitionBlur::remove() {
    // NewMapManager::destroyBlurOverlay calls this again from the fade's callback, when the
    // snapshot is already gone.
    if (!_blurImage) return;
    stopFade();
    GlimUtils::disposeAtlases(removeChild(std::exchange(_blurImage, {})));
}

void CourseTransitionBlur::stopFade() {
    if (const auto fade = std::exchange(_fadeOutEaser, {})) fade->terminate();
}
