// A gleam that runs over the ice of the arctic map, masked to one of its shapes.
#pragma once

#include "pelmo/effects/animation/Animation.h"

class MapAnimationGroup;

// Without a group it is not placed, and stays at the origin of its container.
class ArcticSheenAnimation : public Animation {
public:
    // `version` picks the shape, from 1 to 21.
    explicit ArcticSheenAnimation(int version, const Ref<MapAnimationGroup>& group = {});

    void Cleanup() override;

private:
    [[maybe_unused]] int _version;
    WeakRef<MapAnimationGroup> _group;
};
