// Plays a layered movie. The symbol table that it is built from is in movie/MovieSymbols.cpp.
#include "glimmet/elements/GlimMovieLayered.h"

#include "base/Numbers.h"
#include "glimmet/movie/MovieData.h"
#include "glimmet/movie/MovieLayer.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

// Keeps a sum of steps that should land on a whole frame from falling just short of it.
constexpr double ROUNDING_SLACK = 1e-9;

} // namespace

GlimMovieLayered::GlimMovieLayered(std::shared_ptr<const MovieData> data)
    : _data(std::move(data)) {
    setName(_data->id);
    for (const MovieLayerData& layer : _data->layers) {
        _layers.push_back(std::make_unique<MovieLayer>(layer, *this));
        // The longest layer sets the length, which is at least the 1 that _numFrames starts with.
        _numFrames = std::max(_numFrames, layer.numFrames());
    }

    // Walks from the top down, so a mask covers the layers below it as far as the next mask. With
    // A, M1, B, M2, C from the bottom up, C gets none, B gets M2 and A gets M1.
    const MovieLayer* mask = nullptr;
    for (auto layer = _layers.rbegin(); layer != _layers.rend(); ++layer) {
        if ((*layer)->isMask()) {
            mask = layer->get();
        } else {
            (*layer)->setMask(mask);
        }
    }
    // _frame is still NO_FRAME, so frame 0 counts as a change and the layers draw it.
    showFrame(0);
}

GlimMovieLayered::~GlimMovieLayered() = default;

double GlimMovieLayered::scale() const {
    return _data->scale;
}

GlimMovieLayered& GlimMovieLayered::loop() {
    // NO_FRAME never equals a shown frame, so play always starts and no stop is looked for.
    return playTo(NO_FRAME);
}

GlimMovieLayered& GlimMovieLayered::play() {
    _state = _frame == _stopFrame ? State::Stopped : State::Playing;
    return *this;
}

GlimMovieLayered& GlimMovieLayered::playChildrenOnly() {
    _state = State::PlayingChildrenOnly;
    return *this;
}

GlimMovieLayered& GlimMovieLayered::stopAt(int frame) {
    _stopFrame = frame;
    return *this;
}

GlimMovieLayered& GlimMovieLayered::stop() {
    _state = State::Stopped;
    return *this;
}

GlimMovieLayered& GlimMovieLayered::goTo(int frame) {
    showFrame(frame);
    _playhead = _frame;
    return *this;
}

void GlimMovieLayered::advanceTime(double seconds) {
    // The skip is used up even when the movie is stopped, and it holds back the nested movies as
    // well.
    if (std::exchange(_skipAdvanceTime, false) || _state == State::Stopped) return;

    // The stop callback commonly removes the movie.
    const Ref<GlimMovieLayered> self = this;
    // May stop this movie; the nested ones below still advance in the same step.
    if (_state == State::Playing && _numFrames > 1) advanceOwnFrames(seconds);
    for (const auto& layer : _layers) {
        if (const auto nested = layer->currentDisplay().as<GlimMovieLayered>()) nested->advanceTime(seconds);
    }
}

void GlimMovieLayered::advanceOwnFrames(double seconds) {
    _playhead = std::max(0.0, _playhead + seconds * _data->frameRate);
    const int unwrapped = floorToInt(_playhead + ROUNDING_SLACK);
    int frame = wrapIndex(unwrapped, _numFrames);
    // Takes off whole loops and keeps the fraction. With 10 frames, a playhead of 10.3 gives
    // unwrapped 10 and frame 0, and 0.3 stays.
    _playhead -= unwrapped - frame;

    if (_stopFrame != NO_FRAME) {
        // Counts the frames ahead to the stop, past the end if need be: from 8 to stop frame 2 of
        // 10 it is 10 - 8 + 2 = 4. Comparing with the unwrapped frame catches a long step that
        // jumps over the stop.
        const int remaining = _frame <= _stopFrame ? _stopFrame - _frame : _numFrames - _frame + _stopFrame;
        if (unwrapped - _frame >= remaining) {
            _state = State::Stopped;
            frame = _stopFrame;
            // The state is set before this call, so a loop() made in the callback holds. The
            // playhead and the frame are set after it, so the stop frame wins over a goTo made
            // there.
            _onStop();
            _playhead = frame;
        }
    }
    showFrame(frame);
}

void GlimMovieLayered::showFrame(int frame) {
    if (frame < 0 || frame >= _numFrames) {
        throw std::out_of_range(fmt::format("Invalid frame [frame={} validRange=0-{}]", frame, _numFrames - 1));
    }
    // A display handed in by a caller may ask for another frame while it is being moved.
    if (_isUpdatingFrame) {
        // Only the last request made during the update is kept.
        _pendingFrame = frame;
        return;
    }

    _isUpdatingFrame = true;
    if (frame != _frame) {
        for (const auto& layer : _layers) {
            if (frame < _frame) layer->rewind();
            layer->drawFrame(frame);
        }
    }
    _frame = frame;
    _isUpdatingFrame = false;
    // Uses goTo so that the playhead follows too. The request is cleared first, or it would be
    // carried out again without end.
    if (_pendingFrame != NO_FRAME) goTo(std::exchange(_pendingFrame, NO_FRAME));
}

MovieLayer* GlimMovieLayered::getLayer(std::string_view name) {
    const auto found = std::ranges::find(_layers, name, &MovieLayer::name);
    return found == _layers.end() ? nullptr : found->get();
}

void GlimMovieLayered::setDisplay(std::string_view layerName, int keyframe, const Ref<GlimElement>& display) {
    if (MovieLayer* layer = getLayer(layerName)) layer->setDisplay(keyframe, display);
}

void GlimMovieLayered::setDisplayAllFrames(std::string_view layerName, const Ref<GlimElement>& display) {
    if (MovieLayer* layer = getLayer(layerName)) layer->setDisplayAllFrames(display);
}

bool GlimMovieLayered::isNested() const {
    const auto* outer = dynamic_cast<const GlimMovieLayered*>(parent());
    return outer && std::ranges::any_of(outer->_layers, [this](const auto& layer) { return layer->shows(*this); });
}

void GlimMovieLayered::bind() {
    // The outer movie already advances a nested one, which would otherwise move twice a step. A
    // movie that is a child of another but on none of its layers listens for itself.
    if (!isNested()) _frames = TimeMan::frameListen({this, &GlimMovieLayered::onFrameUpdate});
}

void GlimMovieLayered::dispose() {
    _frames.reset();
}

void GlimMovieLayered::onFrameUpdate(const UpdateEvent& event) {
    advanceTime(event.UpdateIdealDelta);
}
