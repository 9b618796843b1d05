/*
 * Parses the keyframes of one element and interpolates its pose between them. The constructor
 * reads the keys in order, each starting from the pose of the one before, and keeps their frames
 * strictly rising from 1. poseAt finds the two keys around a frame and eases each property by the
 * function stored with the later one.
 */
#include "platform/clips/format/Track.h"

#include "base/Text.h"
#include "platform/clips/format/Attributes.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <numbers>

namespace clips {
namespace {

using std::numbers::pi;

// Four parabolic hops, each tested up to its end: time 0.5 is 1.375 along the span, falls into the
// second hop and gives (1.375 - 1.5) squared + 0.75 = 0.765625.
double bounce(double time) {
    struct Hop {
        double end, middle, peak;
    };
    constexpr double SPAN = 2.75;
    for (const auto [end, middle, peak] :
         {Hop{1, 0, 0}, {2, 1.5, 0.75}, {2.5, 2.25, 0.9375}, {SPAN, 2.625, 0.984375}}) {
        if (time * SPAN <= end) return std::pow(time * SPAN - middle, 2) + peak;
    }
    return 1;
}

auto easingNamed(const Node& node, std::string_view name) {
    // Overshoots by a tenth.
    constexpr double BACK = 1.70158;
    // Each maps the elapsed share of time to a share of the change. With "step" that stays 0, so
    // the former pose holds until poseAt reaches the key itself.
    static const std::map<std::string_view, double (*)(double)> EASINGS = {
        {"linear", [](double t) { return t; }},
        {"smooth", [](double t) { return (1 - std::cos(t * pi)) / 2; }},
        {"in", [](double t) { return t * t; }},
        {"out", [](double t) { return t * (2 - t); }},
        {"back", [](double t) { return 1 + (BACK + 1) * std::pow(t - 1, 3) + BACK * std::pow(t - 1, 2); }},
        {"bounce", bounce},
        {"elastic", [](double t) { return 1 - std::exp2(-10 * t) * std::cos(t * 2 * pi / 0.3); }},
        {"step", [](double) { return 0.0; }},
    };
    const auto found = EASINGS.find(name);
    if (found == EASINGS.end()) node.fail(fmt::format("unknown easing \"{}\"", name));
    return found->second;
}

} // namespace

Track::Track(const Node& node, const std::function<int(std::string_view)>& frameOf) {
    const Pose placement = placementOf(node);
    _keys.push_back({1, placement});
    for (const std::string& text : Text::split(node.get("keys"), ";")) {
        const auto words = wordsOf(text);
        if (words.empty()) continue;
        Key key{frameOf(words.front()), _keys.back().pose};
        Easing common = easingNamed(node, "smooth");
        for (size_t index = 1; index < words.size(); ++index) {
            if (Text::contains(words[index], "=")) {
                readChange(node, words[index], placement, key);
            } else {
                common = easingNamed(node, words[index]);
            }
        }
        // Done after all the words, so that the common easing may stand anywhere in the key and
        // spares the properties with an easing of their own.
        std::ranges::replace(key.easings, Easing(), common);
        // A key for frame 1 replaces the placement, whose pose it has already copied as its start.
        if (key.frame == 1 && _keys.size() == 1) _keys.clear();
        // Strictly rising frames also keep poseAt from dividing by zero.
        if (!_keys.empty() && key.frame <= lastFrame())
            node.fail(fmt::format("the key of frame {} is out of order", key.frame));
        _keys.push_back(key);
    }
}

// Reads "name=value" or "name=value:easing".
void Track::readChange(const Node& node, std::string_view word, const Pose& placement, Key& key) {
    static const std::map<std::string_view, std::vector<size_t>> TARGETS = {
        {"x", {0}},  {"dx", {0}}, {"y", {1}},  {"dy", {1}}, {"s", {2, 3}}, {"sx", {2}},
        {"sy", {3}}, {"r", {4}},  {"kx", {5}}, {"ky", {6}}, {"a", {7}}};
    const std::string_view name = word.substr(0, word.find('='));
    const auto targets = TARGETS.find(name);
    if (targets == TARGETS.end()) node.fail(fmt::format("unknown key property \"{}\"", name));

    const auto valueAndEasing = Text::split(word.substr(name.size() + 1), ":");
    for (const size_t index : targets->second) {
        const auto property = PROPERTIES[index];
        // A name with "d" counts from the placement, not from the key before: with x at 10, dx=3
        // and then dx=4 give 13 and 14.
        key.pose.*property = numberFrom(node, valueAndEasing[0]) + (name.starts_with('d') ? placement.*property : 0);
        if (valueAndEasing.size() > 1) key.easings[index] = easingNamed(node, valueAndEasing[1]);
    }
    _setsAlpha |= name == "a";
}

Pose Track::poseAt(int frame) const {
    size_t next = 1;
    while (next < _keys.size() && _keys[next].frame <= frame) ++next;
    const Key& from = _keys[next - 1];
    // Before the first key and after the last the pose stands still.
    if (next == _keys.size() || frame <= from.frame) return from.pose;

    const Key& to = _keys[next];
    const double time = static_cast<double>(frame - from.frame) / (to.frame - from.frame);
    Pose pose = from.pose;
    for (size_t index = 0; index < PROPERTIES.size(); ++index) {
        const auto property = PROPERTIES[index];
        pose.*property += (to.pose.*property - from.pose.*property) * to.easings[index](time);
    }
    // Easings such as "back" run past 1, which suits a position but not an opacity.
    pose.alpha = std::clamp(pose.alpha, 0.0, 1.0);
    return pose;
}

} // namespace clips
