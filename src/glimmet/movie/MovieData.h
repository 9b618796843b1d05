// The movies of a layered-movie file, checked and ready to be built. docs/effects.md has the format.
#pragma once

#include "base/Geometry.h"

#include <string>
#include <vector>

class Value;

// Where a layer puts its display on one frame.
struct MoviePose {
    Point position;
    Point scale{1, 1};
    // Radians.
    Point skew;
    double alpha = 1;
};

struct MovieKeyFrame {
    int index = 0;
    int duration = 0;
    // A texture or another movie; empty for none.
    std::string symbol;
    MoviePose pose;
    Point pivot;
    // -1 eases out, 1 eases in.
    double ease = 0;
    bool tweened = true;

    // The pose on one of this keyframe's frames, on the way to the next keyframe.
    MoviePose poseTowards(const MovieKeyFrame& next, int frame) const;
};

struct MovieLayerData {
    std::string name;
    // At least one, in order.
    std::vector<MovieKeyFrame> keyframes;

    int numFrames() const { return keyframes.back().index + keyframes.back().duration; }
    bool isMask() const { return name.starts_with("mask"); }
};

struct MovieData {
    std::string id;
    int frameRate = 0;
    // Already applied to positions and pivots.
    double scale = 1;
    // From the bottom up.
    std::vector<MovieLayerData> layers;

    // Every movie of a parsed file. Throws std::runtime_error when one is malformed.
    static std::vector<MovieData> readAll(const Value& file, double scale);
};
