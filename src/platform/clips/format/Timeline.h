// A compiled clip, which all its instances share.
#pragma once

#include "platform/clips/MovieClip.h"
#include "platform/clips/format/Track.h"

#include <limits>
#include <map>
#include <set>

namespace clips {

// "instance" and a number that no other call gives.
std::string newInstanceName();

class FrameSet {
public:
    static constexpr int NO_END = std::numeric_limits<int>::max();

    // Both ends belong to it.
    struct Range {
        int first = 1;
        int last = NO_END;
    };

    // Every frame.
    FrameSet()
        : _ranges{{1, NO_END}} {}
    explicit FrameSet(std::vector<Range> ranges)
        : _ranges(std::move(ranges)) {}

    bool contains(int frame) const;
    FrameSet intersection(const FrameSet& other) const;

private:
    std::vector<Range> _ranges;
};

// One child of a clip, over all the frames that it is on.
struct Layer {
    // A new object with everything but its pose and its tint.
    std::function<Ref<DisplayObject>()> makePart;
    FrameSet frames;
    // Those of the unnamed groups that carry it, outermost first, then its own.
    std::vector<Track> tracks;
    // The part's origin in the space that its track moves.
    Point offset;
    ColorTransform tint;
    std::string maskName;

    bool moves() const;
    Pose poseAt(int frame) const;
};

struct DataBlock {
    std::string name;
    FrameSet frames;
    Value values;
};

struct Timeline {
    std::string className = "MovieClip";
    int frameCount = 1;
    double framesPerSecond = 24;
    std::vector<FrameLabel> labels;
    std::set<int> stops;
    std::vector<Layer> layers;
    std::vector<DataBlock> dataBlocks;
    std::map<std::string, Motion, std::less<>> motions;
    // An invisible rectangle that gives the clip bounds and takes taps.
    std::optional<Rect> area;

    // Nothing for an unknown label; a number is passed through unchecked.
    std::optional<int> numberOf(const Frame& frame) const;
};

} // namespace clips
