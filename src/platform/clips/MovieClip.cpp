/*
 * Plays a timeline by holding one slot per layer and filling or emptying it as frames change.
 * Every frame change passes through one step, which updates parts, poses, masks and data, then
 * obeys stops. A jump enters only its target, while playing enters each frame on the way, so stops
 * and data in between take effect only when playing.
 */
#include "platform/clips/MovieClip.h"

#include "platform/clips/format/Timeline.h"

#include <algorithm>
#include <fmt/format.h>

namespace clips {

MovieClip::MovieClip()
    : MovieClip(std::make_shared<Timeline>()) {}

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline)
    : _timeline(std::move(timeline))
    , _parts(_timeline->layers.size()) {
    // An invisible fill gives the clip its area for bounds and hits.
    if (const auto& area = _timeline->area) graphics().fillRect(*area, 0, 0);
    // The frame is still 0 here, so this first entry is not skipped as unchanged.
    enter(1);
}

std::string MovieClip::className() const {
    return _timeline->className;
}

int MovieClip::totalFrames() const {
    return _timeline->frameCount;
}

const std::vector<FrameLabel>& MovieClip::labels() const {
    return _timeline->labels;
}

std::string MovieClip::currentLabel() const {
    std::string name;
    for (const FrameLabel& label : labels()) {
        // With labels at frames 1 and 10, frame 7 keeps the first.
        if (label.frame <= _frame) name = label.name;
    }
    return name;
}

std::optional<int> MovieClip::frameNumber(const Frame& frame) const {
    const auto number = _timeline->numberOf(frame);
    return number && *number >= 1 && *number <= totalFrames() ? number : std::nullopt;
}

void MovieClip::gotoAndStop(const Frame& frame) {
    const auto number = _timeline->numberOf(frame);
    if (!number) throw ClipError(fmt::format("{} has no frame labelled \"{}\"", className(), frame.label()));
    enter(std::clamp(*number, 1, totalFrames()));
    stop();
}

void MovieClip::gotoAndPlay(const Frame& frame) {
    gotoAndStop(frame);
    // Comes last, so it overrides a stop on the frame just entered.
    play();
}

void MovieClip::advance(double seconds) {
    if (!_playing || totalFrames() == 1) return;
    // Sixtieths of a second do not add up exactly.
    constexpr double WHOLE_FRAME = 1 - 1e-9;
    // The remainder carries over: at 30 frames a second, a step of 1/60 adds half a frame, and the
    // second such step enters one.
    for (_unplayedFrames += seconds * _timeline->framesPerSecond; _unplayedFrames >= WHOLE_FRAME; --_unplayedFrames) {
        // After a stop the loop still counts down, so leftover time is not played later. The last
        // of 10 frames leads to 10 % 10 + 1 = 1.
        if (_playing) enter(_frame % totalFrames() + 1);
    }
}

const Motion* MovieClip::motion(std::string_view name) const {
    const auto found = _timeline->motions.find(name);
    return found == _timeline->motions.end() ? nullptr : &found->second;
}

void MovieClip::enter(int frame) {
    if (std::exchange(_frame, frame) == frame) return;
    bool partsChanged = false;
    for (size_t index = 0; index < _parts.size(); ++index) {
        const Layer& layer = _timeline->layers[index];
        const bool present = layer.frames.contains(frame);
        const bool arrives = present && !_parts[index];
        // The slot is emptied first, since removal can run listeners.
        if (!present && _parts[index]) removeChild(std::exchange(_parts[index], nullptr));
        if (arrives) admit(index);
        partsChanged |= arrives;
        // A part that does not move is posed only on arrival.
        if (!present || !(arrives || layer.moves())) continue;

        DisplayObject& part = *_parts[index];
        const Pose pose = layer.poseAt(frame);
        if (!part._placedByCode) part._pose = pose;
        if (!part._fadedByCode) part._colors.alphaMultiplier = pose.alpha;
        invalidate();
    }
    // Waits until all layers are done, as a mask may sit in a later layer than the part it masks.
    if (partsChanged) connectMasks();
    for (const DataBlock& block : _timeline->dataBlocks) {
        if (block.frames.contains(frame)) _data.set(block.name, block.values);
    }
    if (_timeline->stops.contains(frame)) stop();
}

// Goes just above the nearest lower part, and so stays below whatever code has added on top.
void MovieClip::admit(size_t layer) {
    int index = 0;
    for (size_t lower = layer; lower > 0 && index == 0; --lower) {
        // A part that is no longer a child gives -1 + 1 = 0, so the search goes on downwards.
        if (_parts[lower - 1]) index = getChildIndex(_parts[lower - 1]) + 1;
    }
    _parts[layer] = _timeline->layers[layer].makePart();
    // Set before the pose, whose opacity then replaces the tint's.
    _parts[layer]->_colors = _timeline->layers[layer].tint;
    addChildAt(_parts[layer], index);
}

void MovieClip::connectMasks() {
    for (size_t index = 0; index < _parts.size(); ++index) {
        const std::string& maskName = _timeline->layers[index].maskName;
        if (_parts[index] && !maskName.empty()) _parts[index]->setMask(getChildByName(maskName));
    }
}

} // namespace clips
