/*
 * Works out where a layer stands, and whether it is on, for one frame at a time. Frame sets are
 * lists of ranges, tracks give poses, and a layer combines the poses of the groups that carry it
 * with its own. Labels are turned into frame numbers here too.
 */
#include "platform/clips/format/Timeline.h"

#include <algorithm>

namespace clips {

std::string newInstanceName() {
    static uint64_t count = 0;
    return "instance" + std::to_string(++count);
}

bool FrameSet::contains(int frame) const {
    for (const Range& range : _ranges) {
        if (frame >= range.first && frame <= range.last) return true;
    }
    return false;
}

FrameSet FrameSet::intersection(const FrameSet& other) const {
    std::vector<Range> shared;
    for (const Range& mine : _ranges) {
        for (const Range& theirs : other._ranges) {
            // Ranges that do not meet give a first above its last, which no frame fits: 1 to 5
            // with 8 to 9 becomes 8 to 5.
            shared.push_back({std::max(mine.first, theirs.first), std::min(mine.last, theirs.last)});
        }
    }
    return FrameSet(std::move(shared));
}

bool Layer::moves() const {
    return std::ranges::any_of(tracks, &Track::moves);
}

Pose Layer::poseAt(int frame) const {
    // Needs at least one track, the last being the part's own.
    Pose pose = tracks.back().poseAt(frame);
    // The offset is turned and scaled by the part's own pose, so it has to be mapped before it
    // replaces the position.
    const Point origin = pose.matrix().transform(offset);
    pose.x = origin.x;
    pose.y = origin.y;

    Matrix carrier;
    for (size_t index = 0; index + 1 < tracks.size(); ++index) {
        const Pose outer = tracks[index].poseAt(frame);
        carrier = carrier * outer.matrix();
        pose.alpha *= outer.alpha;
    }
    if (carrier != Matrix::translation(carrier.tx, carrier.ty))
        return Pose::fromMatrix(carrier * pose.matrix(), pose.alpha);
    // A plain shift leaves the scales and angles exactly as they were written.
    pose.x += carrier.tx;
    pose.y += carrier.ty;
    return pose;
}

std::optional<int> Timeline::numberOf(const Frame& frame) const {
    if (!frame.isLabel()) return frame.number();
    const auto found = std::ranges::find(labels, frame.label(), &FrameLabel::name);
    return found == labels.end() ? std::nullopt : std::optional(found->frame);
}

} // namespace clips
