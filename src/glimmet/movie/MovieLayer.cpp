// Shows and moves the displays of one layer of a layered movie.
#include "glimmet/movie/MovieLayer.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovieLayered.h"
#include "glimmet/movie/MovieData.h"

#include <algorithm>

// Gives the layer its displays up front and then, frame by frame, shows one of them and poses it.
// The constructor adds them to the movie, drawFrame walks _keyframe forward, and makeCurrent hands
// the name and the mask to the display that takes over. setDisplay swaps the display in one slot,
// and drawFrame picks it up once that keyframe is reached. Going back to an earlier frame needs a
// rewind first.
MovieLayer::MovieLayer(const MovieLayerData& data, GlimElementContainer& movie)
    : _data(data)
    , _movie(movie) {
    // Leaves _displays empty, which tells drawFrame and the display setters to leave this
    // placeholder alone.
    if (std::ranges::all_of(data.keyframes, &std::string::empty, &MovieKeyFrame::symbol)) {
        _current = movie.addChild(GlimMovieLayered::buildDisplayForSymbol({}));
        _current->setName(data.name);
        return;
    }

    for (size_t index = 0; index < data.keyframes.size(); ++index) {
        const std::string& symbol = data.keyframes[index].symbol;
        // Symbols A, A, B, A give three displays: a run shares one, so a nested movie plays on
        // through it, but the later A is new.
        const bool continues = index > 0 && symbol == data.keyframes[index - 1].symbol;
        _displays.push_back(continues ? _displays.back()
                                      : movie.addChild(GlimMovieLayered::buildDisplayForSymbol(symbol)));
        _displays.back()->setVisible(false);
    }
    _current = _displays.front();
    _current->setName(data.name);
}

std::string_view MovieLayer::name() const {
    return _data.name;
}

bool MovieLayer::isMask() const {
    return _data.isMask();
}

bool MovieLayer::shows(const GlimElement& display) const {
    return std::ranges::find(_displays, &display, &Ref<GlimElement>::get) != _displays.end();
}

void MovieLayer::setMask(const MovieLayer* mask) {
    _mask = mask;
    applyMask(_current);
}

void MovieLayer::applyMask(const Ref<GlimElement>& display) const {
    if (_mask) GlimUtils::applyMask(display, _mask->_current.as<GlimImage>());
}

void MovieLayer::setDisplay(int keyframe, const Ref<GlimElement>& display) {
    if (keyframe < 0 || keyframe >= std::ssize(_displays)) return;
    const Ref<GlimElement> old = std::exchange(_displays[keyframe], display);
    // When all slots are replaced, a run's display has left the movie after its first swap, so the
    // run's other slots are only overwritten.
    if (old != display && old->parent() == &_movie) {
        // Added before the old one goes, as its index gives the place in depth.
        _movie.addChildAt(display, _movie.getChildIndex(old));
        _movie.removeChild(old);
    }
    display->setVisible(false);
}

void MovieLayer::setDisplayAllFrames(const Ref<GlimElement>& display) {
    if (_displays.empty()) return;
    for (int keyframe = 0; keyframe < std::ssize(_displays); ++keyframe) setDisplay(keyframe, display);
    applyMask(display);
}

void MovieLayer::drawFrame(int frame) {
    if (_displays.empty()) return;
    if (frame >= _data.numFrames()) {
        _current->setVisible(false);
        return;
    }

    const std::vector<MovieKeyFrame>& keyframes = _data.keyframes;
    while (_keyframe + 1 < keyframes.size() && keyframes[_keyframe + 1].index <= frame) ++_keyframe;
    if (_displays[_keyframe] != _current) makeCurrent(_displays[_keyframe]);

    const MovieKeyFrame& key = keyframes[_keyframe];
    const bool isLast = _keyframe + 1 == keyframes.size();
    // The last keyframe has no next to move towards and holds its pose.
    const MoviePose pose = isLast ? key.pose : key.poseTowards(keyframes[_keyframe + 1], frame);
    _current->setPosition(pose.position);
    _current->setScale(pose.scale.x, pose.scale.y);
    _current->setSkewX(pose.skew.x);
    _current->setSkewY(pose.skew.y);
    _current->setAlpha(pose.alpha);
    _current->setOffsetX(key.pivot.x);
    _current->setOffsetY(key.pivot.y);
    // A mask only shapes other layers and is not shown itself.
    _current->setVisible(!isMask());
}

void MovieLayer::makeCurrent(const Ref<GlimElement>& display) {
    // The name moves along, so that just one of the layer's displays carries it.
    _current->setName({});
    _current->setVisible(false);
    // The outer movie advances its nested ones right after this, which would skip their first frame.
    if (const auto nested = display.as<GlimMovieLayered>()) nested->goTo(0).setSkipAdvanceTime(true);
    _current = display;
    _current->setName(_data.name);
    applyMask(_current);
}
