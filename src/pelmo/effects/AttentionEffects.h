// Three ways for an element to catch the eye: rocking, swelling and twitching.
#pragma once

#include "pelmo/effects/EffectBase.h"

// Beats with pauses between them. Asked to stop, it first finishes the beat.
class BeatEffect : public EffectBase {
public:
    void stop() override { _triggerStop = true; }

protected:
    BeatEffect(Ref<GlimElement> obj, double beatTime, double pauseTime, double time, const Callback<>& onComplete);

    // `beat` counts from 0. During a pause the time into it is 0.
    virtual void pose(int beat, double timeIntoBeat) = 0;

private:
    void onFrameUpdate(const UpdateEvent& event) override;

    double _beatTime;
    double _pauseTime;
    double _runningTime = 0;
    double _pauseLeft = 0;
    int _beat = 0;
    bool _triggerStop = false;
};

// Rocks twice to the left, then twice to the right.
class Dance : public BeatEffect {
public:
    // The amplitude is in degrees, and is cut to a whole number here.
    static Ref<Dance> dance(const Ref<GlimElement>& obj, double danceRot = 4, double danceTime = FOREVER,
                            const Callback<>& onComplete = {});
    explicit Dance(const Ref<GlimElement>& obj, double danceRot = 4, double danceTime = FOREVER,
                   const Callback<>& onComplete = {});

private:
    void pose(int beat, double timeIntoBeat) override;
    void restore() override { Obj->setRotation(_startRotation); }

    double _danceRot;
    double _startRotation;
};

// Beats like a heart.
class Pulse : public BeatEffect {
public:
    static constexpr double DEFAULT_TIME_BETWEEN_PULSE = 0.3;

    // `pulseScale` is the scale that is reached, not a factor.
    static Ref<Pulse> pulse(const Ref<GlimElement>& obj, double pulseScale = 1.2, double pulseTime = FOREVER,
                            double maxTimeBetweenPulse = DEFAULT_TIME_BETWEEN_PULSE, int numPulsePerBeat = 2,
                            const Callback<>& onComplete = {});
    explicit Pulse(const Ref<GlimElement>& obj, double pulseScale = 1.2, double pulseTime = FOREVER,
                   double maxTimeBetweenPulse = DEFAULT_TIME_BETWEEN_PULSE, int numPulsePerBeat = 2,
                   const Callback<>& onComplete = {});

private:
    void pose(int beat, double timeIntoBeat) override;
    void restore() override { Obj->setScale(_startScaleX, _startScaleY); }

    double _pulseScale;
    double _startScaleX;
    double _startScaleY;
};

// Jumps about its place at uneven intervals.
class Buzz : public EffectBase {
public:
    static constexpr double DEFAULT_TIME_BETWEEN_BUZZ = 0.3;

    // The distance is cut to a whole number here.
    static Ref<Buzz> buzz(const Ref<GlimElement>& obj, double buzzDist = 4, double buzzTime = FOREVER,
                          double maxTimeBetweenBuzz = DEFAULT_TIME_BETWEEN_BUZZ, const Callback<>& onComplete = {});
    explicit Buzz(const Ref<GlimElement>& obj, double buzzDist = 4, double buzzTime = FOREVER,
                  double maxTimeBetweenBuzz = DEFAULT_TIME_BETWEEN_BUZZ, const Callback<>& onComplete = {});

private:
    void onFrameUpdate(const UpdateEvent& event) override;
    void restore() override { Obj->setPosition(_start); }
    double pickWait() const;

    double _buzzDist;
    double _maxTimeBetweenBuzz;
    Point _start;
    double _timeUntilNextBuzz;
};
