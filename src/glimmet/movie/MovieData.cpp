// Reads layered movies out of JSON, and tweens their keyframes.
#include "glimmet/movie/MovieData.h"

#include "base/Value.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace {

// Hours of animation, yet far from overflowing a sum of frame numbers.
constexpr double MAX_FRAME = 1'000'000;

// An absent count reads as -1 and is refused. The test is negated so that NaN fails it too, and
// its bounds keep the cast to int defined: 2.7 gives 2.
int readFrameCount(const Value& keyframe, std::string_view field) {
    const double count = keyframe[field].asNumber(-1);
    if (!(count >= 0 && count <= MAX_FRAME)) throw std::runtime_error(fmt::format("a keyframe has no valid {}", field));
    return static_cast<int>(count);
}

// Far beyond any pose of the art, yet far from overflowing when poses are tweened and scaled.
constexpr double MAX_POSE_VALUE = 1'000'000;

// The fallback stands for an absent value; NaN fails the negated test.
double readPoseValue(const Value& value, double fallback) {
    const double number = value.asNumber(fallback);
    if (!(std::abs(number) <= MAX_POSE_VALUE))
        throw std::runtime_error("a keyframe has a pose that is no number or out of range");
    return number;
}

Point readPair(const Value& pair, double fallback) {
    return {readPoseValue(pair.at(0), fallback), readPoseValue(pair.at(1), fallback)};
}

// Only positions and pivots are lengths, so only they are scaled: with a scale of 0.5, a loc of
// 10, 20 becomes 5, 10. The index and duration are required, while the pose has defaults.
MovieKeyFrame readKeyFrame(const Value& json, double scale) {
    return {
        .index = readFrameCount(json, "index"),
        .duration = readFrameCount(json, "duration"),
        .symbol = json["ref"].asString(),
        .pose = {.position = readPair(json["loc"], 0) * scale,
                 .scale = readPair(json["scale"], 1),
                 .skew = readPair(json["skew"], 0),
                 .alpha = readPoseValue(json["alpha"], 1)},
        .pivot = readPair(json["pivot"], 0) * scale,
        .ease = readPoseValue(json["ease"], 0),
        .tweened = json["tweened"].asBool(true),
    };
}

MovieLayerData readLayer(const Value& json, double scale) {
    MovieLayerData layer{.name = json["name"].asString(), .keyframes = {}};
    for (const Value& keyframe : json["keyframes"].items()) layer.keyframes.push_back(readKeyFrame(keyframe, scale));
    // numFrames reads the last keyframe unchecked, so an empty list must not get through.
    if (layer.keyframes.empty()) throw std::runtime_error(fmt::format("layer \"{}\" has no keyframes", layer.name));
    return layer;
}

// Halfway, an ease of 1 gives 0.25 and one of -1 gives 0.75; an ease of 0.5 mixes line and curve
// to 0.375.
double eased(double fraction, double ease) {
    const double curved = ease < 0 ? 1 - (1 - fraction) * (1 - fraction) : fraction * fraction;
    return std::lerp(fraction, curved, std::abs(ease));
}

} // namespace

MoviePose MovieKeyFrame::poseTowards(const MovieKeyFrame& next, int frame) const {
    // Returning here also keeps a duration of 0 out of the division below.
    if (!tweened || frame <= index || duration == 0) return pose;
    // Frame 11 of a keyframe at 10 that lasts 4 is a quarter of the way, before easing.
    const double progress = eased(static_cast<double>(frame - index) / duration, ease);
    return {.position = Point::lerp(pose.position, next.pose.position, progress),
            .scale = Point::lerp(pose.scale, next.pose.scale, progress),
            .skew = Point::lerp(pose.skew, next.pose.skew, progress),
            .alpha = std::lerp(pose.alpha, next.pose.alpha, progress)};
}

std::vector<MovieData> MovieData::readAll(const Value& file, double scale) {
    if (!file["movies"].isArray()) throw std::runtime_error("it has no list of movies");
    std::vector<MovieData> movies;
    for (const Value& json : file["movies"].items()) {
        if (!json["id"].isString()) throw std::runtime_error("a movie has no id");
        // The reference holds until the next emplace_back, which comes only after this movie is
        // filled.
        MovieData& movie = movies.emplace_back();
        movie.id = json["id"].asString();
        // The rate belongs to the file, and each movie takes a copy.
        movie.frameRate = file["frameRate"].asInt();
        movie.scale = scale;
        for (const Value& layer : json["layers"].items()) movie.layers.push_back(readLayer(layer, scale));
    }
    return movies;
}
