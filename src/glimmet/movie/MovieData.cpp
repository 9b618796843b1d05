// Reads layered movies out of JSON, and tweens their keyframes.
#include "glimmet/movie/MovieData.h"

#include "base/Value.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace {

// Hours of animation, yet far from overflowing a sum of frame numbers.
constexpr double MAX_FRAME = 1'000'000;

int readFrameCount(const Value& keyframe, std::string_view field) {
    const double count = keyframe[field].asNumber(-1);
    if (!(count >= 0 && count <= MAX_FRAME)) throw std::runtime_error(fmt::format("a keyframe has no valid {}", field));
    return static_cast<int>(count);
}

Point readPair(const Value& pair, double fallback) {
    return {pair.at(0).asNumber(fallback), pair.at(1).asNumber(fallback)};
}

MovieKeyFrame readKeyFrame(const Value& json, double scale) {
    return {
        .index = readFrameCount(json, "index"),
        .duration = readFrameCount(json, "duration"),
        .symbol = json["ref"].asString(),
        .pose = {.position = readPair(json["loc"], 0) * scale,
                 .scale = readPair(json["scale"], 1),
                 .skew = readPair(json["skew"], 0),
                 .alpha = json["alpha"].asNumber(1)},
        .pivot = readPair(json["pivot"], 0) * scale,
        .ease = json["ease"].asNumber(),
        .tweened = json["tweened"].asBool(true),
    };
}

MovieLayerData readLayer(const Value& json, double scale) {
    MovieLayerData layer{.name = json["name"].asString(), .keyframes = {}};
    for (const Value& keyframe : json["keyframes"].items()) layer.keyframes.push_back(readKeyFrame(keyframe, scale));
    if (layer.keyframes.empty()) throw std::runtime_error(fmt::format("layer \"{}\" has no keyframes", layer.name));
    return layer;
}

double eased(double fraction, double ease) {
    const double curved = ease < 0 ? 1 - (1 - fraction) * (1 - fraction) : fraction * fraction;
    return std::lerp(fraction, curved, std::abs(ease));
}

} // namespace

MoviePose MovieKeyFrame::poseTowards(const MovieKeyFrame& next, int frame) const {
    if (!tweened || frame <= index || duration == 0) return pose;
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
        MovieData& movie = movies.emplace_back();
        movie.id = json["id"].asString();
        movie.frameRate = file["frameRate"].asInt();
        movie.scale = scale;
        for (const Value& layer : json["layers"].items()) movie.layers.push_back(readLayer(layer, scale));
    }
    return movies;
}
