// A bird that flies in, sits about on its perch, and leaves when its dice say so or when it is tapped.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"

// What a perched bird does with its time.
struct BirdHabits {
    enum class Action { Stay, Look, Flap, Leave };
    // Whole seconds, both ends included.
    struct Wait {
        int min;
        int max;
    };

    // Before the first decision after a landing, a look or a flap, and between decisions to stay.
    Wait settling;
    Wait pondering;
    // The faces of the die.
    std::vector<Action> die;
};

// Clips, all facing right with the feet at the origin. One that the bird's habits never call for may be empty.
struct BirdArt {
    std::string still;
    std::string flying;
    std::string landing;
    std::string takeOff;
    std::string look;
    std::string flap;
};

struct BirdSpecies {
    // One for each spawn number, from 1.
    struct Version {
        // Stands for the "<n>" in the names of the places.
        int number;
        // The frame at which the flight in gives way to the landing.
        int landingFrame;
    };

    BirdArt art;
    BirdHabits habits;
    // The places where it comes from, where it sits and where it goes. The first and the last lie off the map.
    std::string flyIn;
    std::string perch;
    // Where it stands to look about, and to flap; its perch when empty.
    std::string look;
    std::string flap;
    std::string flyOut;
    std::vector<Version> versions;
};

class PerchingBird : public MapAnimation {
public:
    enum class State { FlyIn, Idle, Look, Flap, FlyOut };

    PerchingBird(const BirdSpecies* species, int number, MapAnimationGroup& group);

    State state() const { return _state; }
    void start() override;
    void cleanup() override;

private:
    Point offsetOf(const std::string& place) const;
    void placeAt(const std::string& place);
    void show(State state, Ref<Animation> animation, Callback<> onComplete);
    void showClip(State state, const std::string& clip, Callback<> onComplete);
    void touchDown();
    void land();
    void scheduleDecision(BirdHabits::Wait wait);
    void chooseNextAction();
    void lookAbout(State state, const std::string& place, const std::string& clip);
    void onTap();
    void flyAway();
    void climb();

    const BirdSpecies& _species;
    BirdSpecies::Version _version;
    WeakRef<MapAnimationGroup> _mapGroup;
    State _state = State::FlyIn;
    Ref<Animation> _flyingAnimation;
    Ref<Animation> _currentAnimation;
};

extern const BirdSpecies AlpsHawk, EmeraldCrow, ForestEagle, HollandOrangeBird, MayaToucan, SkeetersCrow, TropicalMacaw;
