// A set of marquee bulbs that glow, chase, flash and throw sparks together.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"

#include <vector>

class GlimElementContainer;
class GlimEmitter;
class GlimMovie;

// All of it runs on the real-time clock, except steady flashing. The scheduler holds a running group until `cleanup`.
class NewLightGroup : public RefCounted {
public:
    // Layout clips give these by number.
    enum Style : int {
        BULB_ANIMATION_ALTERNATE,
        BULB_ANIMATION_SYNC,
        BULB_ANIMATION_SEQUENCE,
        BULB_ANIMATION_OFF,
        BULB_ANIMATION_ON,
        BULB_ANIMATION_FLASH_THEN_ALTERNATE,
        BULB_ANIMATION_FLASH_THEN_ON,
        BULB_ANIMATION_FLASH_THEN_OFF,
        BULB_ANIMATION_MARQUEE,
    };
    // Frames of a bulb's movie.
    static constexpr int BULB_START = 1;
    static constexpr int BULB_ON = 8;
    static constexpr int BULB_OFF = 41;

    using Bulbs = std::vector<Ref<GlimElementContainer>>;

    // A bulb of no group. All bulbs share their pictures, which go with the last of them.
    static Ref<GlimMovie> createBulbMovie();
    // The middle of a bulb in its own space: link_bulbGlow is drawn around its origin.
    static Point bulbMovieOffset() { return {}; }

    explicit NewLightGroup(int style = BULB_ANIMATION_ON);

    // A new unlit bulb in a container, which the caller places and adds.
    Ref<GlimElementContainer> addBulbMovie();
    // One step of the marquee; the bulbs may be another group's.
    void addMarqueeSet(Bulbs bulbSet);

    // Runs `animationStyle` and the sparks, after `animationDelay`.
    void startBulbAnimations();

    void allLightsOn() { setLightsToFrame(BULB_ON); }
    void allLightsOff() { setLightsToFrame(BULB_OFF); }
    void setLightsToFrame(int frame);
    void alternateLights();
    void syncLights();

    // Each takes a step at once, from where the light last stood.
    void startLightSequence();
    void stopLightSequence();
    void startMarqueeSequence();
    void stopMarqueeSequence();

    // Ends with the bulbs off; `onComplete` runs after 0.3 * (repeats + 2) s.
    void quickFlashLights(int repeats = 3, const Callback<>& onComplete = {});
    void startFlashingLights(double flashingOnInterval = 0.15, double flashingOffInterval = 0.15);
    void stopFlashingLights();
    bool flashing() const { return _flashing; }

    // Empties the containers, which stay where they are.
    void cleanup();

    int animationStyle;
    // In seconds.
    double animationDelay = 0;
    double sequenceSpeed = 1;

private:
    void runStyle();
    void attemptSpark();
    void stepQuickFlash();
    void finishQuickFlash();
    void flashOn();
    void flashOff();

    std::vector<Ref<GlimMovie>> _bulbs;
    std::vector<Bulbs> _marqueeSets;
    Ref<GlimEmitter> _sparks;
    int _sequenceIndex = -1;
    int _quickFlashSteps = 0;
    std::vector<Callback<>> _quickFlashCompletions;
    bool _flashing = false;
    double _flashOnSeconds = 0;
    double _flashOffSeconds = 0;
};
