// A clip that plays once, whose parts may be loops or effects with timelines of their own.
#pragma once

#include "pelmo/effects/animation/InstanceNamedAnimation.h"

class MapAnimationGroup;

struct StagedPart {
    std::string name;
    // The clip that plays in the part's place, from the group's cache. With none, the part is a picture of itself.
    std::string clip{};
    // The frames of the path at which that clip starts anew and plays once. With none, it loops from the beginning.
    std::vector<int> restarts{};
    // Whether it shows only over the picture of the part `inst_mask`, as does what rises out of water.
    bool masked = false;
};

struct Staging {
    std::string pathClip;
    // The backmost first.
    std::vector<StagedPart> parts;
};

class StagedAnimation : public InstanceNamedAnimation {
public:
    // The loops play at once; the path waits for Play.
    StagedAnimation(const Staging& staging, MapAnimationGroup& group);

    void Cleanup() override;

private:
    using Nested = std::map<std::string, Ref<Animation>>;

    StagedAnimation(const Staging& staging, Nested nested);

    Nested _nested;
};
