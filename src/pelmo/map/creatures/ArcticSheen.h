// A wave of gleams that runs over the arctic ice every so often: 21 patches lit one after another.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"

class ArcticSheenAnimation;

// Runs from construction until cleanup, whether or not the map shows.
class ArcticSheen : public MapAnimation {
public:
    // Whole seconds between the start of one wave's last sweep and the next wave.
    static constexpr int MIN_DELAY = 15;
    static constexpr int MAX_DELAY = 20;
    static constexpr int NUM_SHEENS = 21;
    static constexpr double FRAME_TIME = 1.0 / 24;
    // The sweeps are built this far apart, so that the region's loading does not stall.
    static constexpr double LOAD_STEP = 0.1;
    // In frames, after the start of each sweep but the last.
    static constexpr int GAPS[NUM_SHEENS - 1] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 6, 6, 6, 5, 5, 6};

    explicit ArcticSheen(MapAnimationGroup& group);

    int numSweeps() const { return static_cast<int>(_sweeps.size()); }
    // The next sweep of the wave to start, from 0.
    int index() const { return _index; }
    const std::vector<Ref<ArcticSheenAnimation>>& sweeps() const { return _sweeps; }
    void cleanup() override;

private:
    void load();
    void scheduleSheen();
    void sheen();

    WeakRef<MapAnimationGroup> _group;
    std::vector<Ref<ArcticSheenAnimation>> _sweeps;
    int _index = 0;
    // Game seconds: when the wave began, and how long after that the next sweep is due.
    double _waveStart = 0;
    double _nextStart = 0;
};
