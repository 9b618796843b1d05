// The clouds of spray where falling water lands: sets of turning puffs and bursts of drops, each piece moving on its
// own while the set carries it about.
#pragma once

#include "pelmo/effects/animation/InstanceNamedAnimation.h"

class MapAnimationGroup;

// A puff that turns clockwise, one that turns against it, and a burst of fourteen drops. They draw through the
// dictionary that they are given, so that one picture serves every piece of a name.
class MapWatercloudCW : public InstanceNamedAnimation {
public:
    explicit MapWatercloudCW(const std::shared_ptr<AnimationTextures>& textures);
};

class MapWatercloudCCW : public InstanceNamedAnimation {
public:
    explicit MapWatercloudCCW(const std::shared_ptr<AnimationTextures>& textures);
};

class MapWaterspray : public InstanceNamedAnimation {
public:
    static constexpr int DROPS = 14;
    explicit MapWaterspray(const std::shared_ptr<AnimationTextures>& textures);
};

// A tropical cloud set. Every set shares the pictures of one class-wide cache, which goes with the last set.
class MapWaterclouds : public InstanceNamedAnimation {
public:
    MapWaterclouds();
    ~MapWaterclouds() override;

    // Bottom to top.
    const std::vector<Ref<Animation>>& pieces() const { return _pieces; }
    static int liveSets();
    static size_t cachedTextures();
    // Disposes the shared pictures at once.
    static void ClearTextures();

    void Cleanup() override;

private:
    explicit MapWaterclouds(std::vector<Ref<Animation>> pieces);

    std::vector<Ref<Animation>> _pieces;
    bool _counted = true;
};

// A japan falls' spray: anticlockwise clouds, clockwise ones and a burst of drops, from the region's own cache.
class JapanWaterspray : public InstanceNamedAnimation {
public:
    // The clip is `ma_japanWatersprayFalls` (seven clockwise clouds) or `ma_japanWatersprayFalls2` (three).
    JapanWaterspray(std::string_view clip, MapAnimationGroup& group);

    // Bottom to top.
    const std::vector<Ref<Animation>>& pieces() const { return _pieces; }
    void Cleanup() override;

    // The pieces with the names of the parts that carry them, in build order.
    struct Pieces {
        std::vector<Ref<Animation>> pieces;
        std::vector<std::string> names;
    };

private:
    JapanWaterspray(std::string_view clip, Pieces built);

    std::vector<Ref<Animation>> _pieces;
};
