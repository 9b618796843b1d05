// A dragonfly that hops between the tropical map's flowers and stones, rests and preens, and darts off when tapped.
#pragma once

#include "base/Subscription.h"
#include "pelmo/map/creatures/MapAnimation.h"

#include <map>
#include <vector>

class GenericEaser;

// Lands on a spot at construction and keeps at it until cleanup; it needs no start.
class TropicalDragonfly : public MapAnimation {
public:
    static constexpr double SPEED = 300;

    explicit TropicalDragonfly(MapAnimationGroup& group);

    bool moving() const { return _moving; }
    // The clip that shows now, and the way it faces: 1 as drawn, -1 mirrored.
    const std::string& clip() const { return _clipName; }
    double facing() const;
    void cleanup() override;

private:
    // Seen from behind it shows its back; from the front its face.
    struct Target {
        bool back = false;
        // As drawn, or mirrored.
        double side = 1;
        Point at;
    };

    Target randomSpot() const;
    void land();
    void scheduleChoice();
    void chooseAction();
    void idle();
    void move();
    void fly();
    void onTap();
    void show(const std::string& clip, bool play, bool repeat = false);

    // Every clip is made at construction, so that nothing later reaches back to the group.
    std::map<std::string, Ref<Animation>, std::less<>> _clips;
    std::vector<Target> _front;
    std::vector<Target> _back;
    Target _spot;
    Ref<Animation> _clip;
    std::string _clipName;
    WeakRef<GenericEaser> _flight;
    bool _moving = false;
    Subscription _taps;
};
