// Boulders that move once each time their map is loaded, some while after it, and then rest where they came to.
#pragma once

#include "pelmo/effects/animation/InstanceNamedAnimation.h"
#include "pelmo/map/creatures/MapAnimation.h"

// The arctic pile: stones slip off it and snow flies where they land.
class ArcticRockShiftAnim : public InstanceNamedAnimation {
public:
    static constexpr int NUM_PUFFS = 13;

    explicit ArcticRockShiftAnim(MapAnimationGroup& group);

    const std::vector<Ref<Animation>>& puffs() const { return _puffs; }
    // Also cleans up the puffs, whose pictures are the group's.
    void Cleanup() override;

private:
    ArcticRockShiftAnim(MapAnimationGroup& group, std::vector<Ref<Animation>> puffs);

    std::vector<Ref<Animation>> _puffs;
};

// The whole-second wait before a rock moves.
struct RockWait {
    static constexpr int MIN = 1;
    static constexpr int MAX = 30;
};

// One rock animation, placed and played once a wait after construction.
class MapRock : public MapAnimation {
public:
    // The rock is drawn from the start, as its first frame shows it.
    MapRock(Ref<Animation> rock, double framesPerSecond = 0);

    const Ref<Animation>& rock() const { return _rock; }
    bool moved() const { return _moved; }
    void cleanup() override;

private:
    void startRock();

    Ref<Animation> _rock;
    bool _moved = false;
};

class ArcticRockShift : public MapRock {
public:
    static constexpr double FRAMES_PER_SECOND = 12;
    explicit ArcticRockShift(MapAnimationGroup& group);
};

class EmeraldRockRoll : public MapRock {
public:
    explicit EmeraldRockRoll(MapAnimationGroup& group);
};

class EmeraldRockShift : public MapRock {
public:
    explicit EmeraldRockShift(MapAnimationGroup& group);
};
