// Shafts of sunlight that now and then slant through the maya canopy, one burst at a time.
#pragma once

#include "glimmet/texture/GlimTexture.h"
#include "pelmo/map/creatures/MapAnimation.h"

class MapAnimationGroup;

class MayaSunbeam : public MapAnimation {
public:
    // Whole seconds from the start, or from the end of one burst, to the next.
    static constexpr int MIN_WAIT = 1;
    static constexpr int MAX_WAIT = 30;

    explicit MayaSunbeam(MapAnimationGroup& group);

    bool shining() const { return _beam != nullptr; }
    const Ref<Animation>& beam() const { return _beam; }
    void start() override;
    void cleanup() override;

private:
    void scheduleCheck();
    void shine();
    void endShine();

    WeakRef<MapAnimationGroup> _group;
    Ref<GlimTexture> _beamTexture;
    Ref<Animation> _beam;
};
