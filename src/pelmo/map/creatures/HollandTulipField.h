// A gust through one run of a holland tulip bed: its tulips bend over together and rock back upright.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"
#include "pelmo/map/creatures/MapPositionsHolland.h"

class HollandTulipField : public MapAnimation {
public:
    static constexpr int MIN_VERSION = 1;
    static constexpr int MAX_VERSION = 42;
    static constexpr std::string_view COLOR_RED = "red";
    static constexpr std::string_view COLOR_PURPLE = "purple";
    static constexpr std::string_view COLOR_ORANGE = "orange";
    static constexpr std::string_view COLOR_WHITE = "white";
    static constexpr std::string_view COLOR_YELLOW = "yellow";

    // The spawner's number is not used: the run is drawn by chance, or in turn while debugging. The flowers start at
    // once, and the field completes when the last of them has rocked to rest.
    HollandTulipField(int number, MapAnimationGroup& group);

    const TulipGroup& tulipGroup() const { return *_tulipGroup; }
    int flowersPlaying() const { return _flowersPlaying; }
    const std::vector<Ref<Animation>>& flowers() const { return _flowers; }

    // The clip of a colour's flower.
    static std::string clipOf(std::string_view colour);
    // The version that the next field takes while debugging; it walks through all of them, and on across loads.
    static inline int DebugVersion = MIN_VERSION;

private:
    void checkForComplete();

    const TulipGroup* _tulipGroup;
    int _flowersPlaying = 0;
    std::vector<Ref<Animation>> _flowers;
};
