// A gleam that runs over one patch of the arctic ice, and is seen only inside that patch.
#pragma once

#include "glimmet/elements/GlimImage.h"
#include "pelmo/effects/animation/InstanceNamedAnimation.h"

class MapAnimationGroup;

// Without a group it is not placed, and stays at the origin of its container.
class ArcticSheenAnimation : public InstanceNamedAnimation {
public:
    static constexpr int NUM_VERSIONS = 21;

    // `version` picks the patch, from 1 to 21.
    explicit ArcticSheenAnimation(int version, const Ref<MapAnimationGroup>& group = {});

    // The rectangle, in the sweep's own units, outside which the gleam is not drawn.
    Rect window() const;
    const Ref<GlimImage>& gleam() const { return _gleam; }

    // Also disposes its three pictures.
    void Cleanup() override;

private:
    struct Pictures {
        Ref<GlimImage> gleam;
        Ref<GlimImage> mask;
        Ref<GlimImage> window;
    };
    ArcticSheenAnimation(int version, const Ref<MapAnimationGroup>& group, Pictures pictures);

    Ref<GlimImage> _gleam;
    Ref<GlimImage> _mask;
    Ref<GlimImage> _window;
};
