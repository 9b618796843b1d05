// The keyframes of one element, and the poses between them.
#pragma once

#include "platform/clips/Pose.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace clips {

struct Node;

class Track {
public:
    // From the element's placement and its `keys`; `frameOf` reads a frame number or label.
    Track(const Node& node, const std::function<int(std::string_view)>& frameOf);

    Pose poseAt(int frame) const;
    bool moves() const { return _keys.size() > 1; }
    int lastFrame() const { return _keys.back().frame; }
    bool setsAlpha() const { return _setsAlpha; }

private:
    using Easing = double (*)(double);

    static constexpr std::array PROPERTIES = {&Pose::x,        &Pose::y,     &Pose::scaleX, &Pose::scaleY,
                                              &Pose::rotation, &Pose::skewX, &Pose::skewY,  &Pose::alpha};

    struct Key {
        int frame;
        Pose pose;
        // For each property, on the way to this key.
        std::array<Easing, PROPERTIES.size()> easings{};
    };

    void readChange(const Node& node, std::string_view word, const Pose& placement, Key& key);

    std::vector<Key> _keys;
    bool _setsAlpha = false;
};

} // namespace clips
