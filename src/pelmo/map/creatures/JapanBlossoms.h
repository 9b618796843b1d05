// Cherry petals that drift from the japan map's trees: two sets in the background that keep a five-second round, and
// single drifts in front that come and go by chance.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"

#include <array>
#include <vector>

// Four phases, each of which sends off one drift from every clip at its own places, over and over from construction.
class JapanBlossomDrifts : public MapAnimation {
public:
    // The wait before each phase, from the start of the one before it.
    static constexpr double LIGHT_DELAY_1 = 2;
    static constexpr double LIGHT_DELAY_2 = 0.5;
    static constexpr double LIGHT_DELAY_3 = 1;
    static constexpr double LIGHT_DELAY_4 = 1.5;

    // Phase k places clip i at `PLACE` followed by clips.size() * (k - 1) + i.
    JapanBlossomDrifts(const std::vector<std::string>& clips, const std::string& place, MapAnimationGroup& group);

    // The drifts of each phase, made and placed at construction and hidden between their runs.
    const std::vector<Ref<Animation>>& phase(int number) const { return _phases.at(number - 1); }
    void cleanup() override;

private:
    void runPhase(int number);
    void phase1() { runPhase(1); }
    void phase2() { runPhase(2); }
    void phase3() { runPhase(3); }
    void phase4() { runPhase(4); }

    std::array<std::vector<Ref<Animation>>, 4> _phases;
};

// Pale petals.
class JapanBlossomBG : public JapanBlossomDrifts {
public:
    explicit JapanBlossomBG(MapAnimationGroup& group);
};

// Deeper pink petals, in among the pale ones.
class JapanBlossomBGDk : public JapanBlossomDrifts {
public:
    explicit JapanBlossomBGDk(MapAnimationGroup& group);
};

// One drift of large petals from one of nine crowns, which completes when its petals have fallen.
class JapanBlossomForeground : public MapAnimation {
public:
    JapanBlossomForeground(int version, MapAnimationGroup& group);
};
