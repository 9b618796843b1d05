// Steps and draws a frame-sequence movie.
#include "glimmet/elements/GlimMovie.h"

#include "base/Numbers.h"
#include "glimmet/TexturedDraw.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace {

// Keeps a sum of scheduler steps that should make a whole frame from falling just short of it.
constexpr double ROUNDING_SLACK = 1e-9;

} // namespace

GlimMovie::GlimMovie(Ref<GlimMovieDef> def, bool smoothing, bool realtime)
    : _def(std::move(def))
    , _smoothing(smoothing)
    , _realtime(realtime) {
    // Gives _texture its first value; atlas, render and hitTest use it without a check.
    setFrame(0);
}

void GlimMovie::setFrame(int frame) {
    _frameNumber = wrapIndex(frame, _def->numFrames());
    _texture = _def->Frames.at(_frameNumber);
}

void GlimMovie::play(const Callback<>& onComplete) {
    if (onComplete) _onComplete = onComplete;
    _playing = true;
    // Off the stage only the flag is set, and bind starts the listening later.
    if (stage()) setListening(true);
}

void GlimMovie::gotoAndPlay(int frame, const Callback<>& onComplete) {
    setFrame(frame);
    play(onComplete);
}

void GlimMovie::stop() {
    _playing = false;
    setListening(false);
}

void GlimMovie::gotoAndStop(int frame) {
    setFrame(frame);
    stop();
}

Ref<GlimTextureAtlas> GlimMovie::atlas() const {
    return _texture->atlas();
}

void GlimMovie::bind() {
    // dispose leaves _playing alone, so a movie taken off while playing resumes here at the same
    // frame.
    if (_playing) setListening(true);
}

void GlimMovie::dispose() {
    setListening(false);
}

void GlimMovie::setListening(bool listening) {
    // Holds one subscription at a time: a new one replaces the last, and an empty one ends the
    // listening.
    _frames = listening ? TimeMan::frameListen({this, &GlimMovie::onFrameUpdate}, _realtime) : Subscription();
}

void GlimMovie::onFrameUpdate(const UpdateEvent& event) {
    _frameTime += event.UpdateIdealDelta;
    if (_frameTime + ROUNDING_SLACK < _def->SecondsPerFrame) return;
    // Carries the rest over instead of starting from 0. With 0.1 seconds a frame and steps of
    // 0.04, the third step reaches 0.12, moves on a frame and keeps 0.02.
    _frameTime -= _def->SecondsPerFrame;

    if (_def->Repeating || _frameNumber + 1 < _def->numFrames()) return setFrame(_frameNumber + 1);
    // Comes before the event and the completion, so that either of them can call play again
    // without being undone.
    stop();
    dispatchEvent(COMPLETE);
    _onComplete();
}

void GlimMovie::render(const Matrix& modelView, double parentAlpha) {
    const double combinedAlpha = parentAlpha * alpha();
    if (combinedAlpha == 0) return;
    const Ref<GlimTextureBinding> binding = atlas()->bind(stage());
    if (!binding) return;

    const Matrix transform = getTransform(modelView);
    const bool onTexels = TexturedDraw::fallsOnTexels(transform, *_texture);
    // A frame that holds an earlier one's picture draws that one's texels where they show alike, so that a picture
    // held over several frames is the same draw call in each.
    const GlimTexture& texture = onTexels ? *_def->texelsOf(_frameNumber) : *_texture;
    // Smoothing goes off on whole texels because texelsOf promises equal pixels only with nearest
    // sampling.
    if (GlimProgram* program =
            TexturedDraw{.smoothing = _smoothing && !onTexels}.begin(*this, *atlas(), combinedAlpha)) {
        const platform::gpu::DrawBounds reach(transform.transformBounds(texture.getBounds()));
        program->setTransform(transform);
        binding->draw(texture);
    }
}

// Only the atlas of the frame now shown counts.
bool GlimMovie::usesAtlas(const GlimTextureAtlas& atlas) const {
    return _texture->atlas() == &atlas;
}

Point GlimMovie::pictureSize() const {
    // Each axis is taken by itself: frames of 10 x 40 and 30 x 20 give 30 x 40.
    Point size;
    for (const Ref<GlimTexture>& frame : _def->Frames) {
        size = {std::max(size.x, frame->width()), std::max(size.y, frame->height())};
    }
    return size;
}

Ref<GlimElement> GlimMovie::hitTest(double localX, double localY) {
    return _texture->getBounds().contains({localX, localY}) ? this : nullptr;
}
