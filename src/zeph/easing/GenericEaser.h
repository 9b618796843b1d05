// Tweens: properties of one target moving from start to end values along a curve.
#pragma once

#include "base/Callback.h"
#include "zeph/easing/Curves.h"
#include "zeph/easing/EaseTarget.h"

#include <vector>

class GenericEaserStepProp;
class UpdateEvent;

// A tween starts when it is made, and the scheduler keeps it (with its target and the owner of its callback) alive
// while it runs; an idle one keeps only its target alive. So a target that stores its own tween stores a WeakRef, or
// drops the Ref in its cleanup. A tween ends early, on its end values, when its target leaves the stage.
//
//     GenericEaser::ease(card, 0.3, GenericEaser::BACK, {this, &Table::landed})->addProp("scaleX", 0, 1);
class GenericEaser : public RefCounted {
public:
    static constexpr IEaser LINEAR = Linear();
    static constexpr IEaser ACCEL = Linear(0.5, 0);
    static constexpr IEaser DEACCEL = Linear(0, 0.5);
    static constexpr IEaser ACCELDEACCEL = Linear(0.5, 0.5);
    static constexpr IEaser POWERIN = Power(1);
    static constexpr IEaser POWEROUT = Power(0);
    static constexpr IEaser POWERINOUT = Power(0.5);
    static constexpr IEaser SINE = Sine();
    static constexpr IEaser BACK = Back();
    static constexpr IEaser BACKOUT = Back(0);
    static constexpr IEaser BACKIN = Back(1);
    static constexpr IEaser ELASTIC = Elastic();
    static constexpr IEaser BOUNCE = Bounce();
    static constexpr IEaser WAVE = Wave();
    static constexpr IEaser CUBEWAVE = CubeWave();

    // Times are seconds. `remove` takes the target off its parent at the end.
    static Ref<GenericEaser> ease(const EaseTarget& target, double time, IEaser easer = {},
                                  const Callback<>& onDone = {}, bool remove = false);
    static Ref<GenericEaser> translateTo(const EaseTarget& target, double toX, double toY, double time,
                                         IEaser easer = {}, const Callback<>& onDone = {}, bool remove = false);
    static Ref<GenericEaser> translate(const EaseTarget& target, double fromX, double fromY, double toX, double toY,
                                       double time, IEaser easer = {}, const Callback<>& onDone = {},
                                       bool remove = false);
    static Ref<GenericEaser> fadeIn(const EaseTarget& target, double time, double alpha = 1,
                                    const Callback<>& onDone = {});
    static Ref<GenericEaser> fadeOut(const EaseTarget& target, double time, const Callback<>& onDone = {},
                                     bool remove = false);
    static Ref<GenericEaser> scaleTo(const EaseTarget& target, double toScaleX, double toScaleY, double time,
                                     IEaser easer = {}, const Callback<>& onDone = {}, bool remove = false);
    static Ref<GenericEaser> rotateTo(const EaseTarget& target, double toRotation, double time, IEaser easer = {},
                                      const Callback<>& onDone = {}, bool remove = false);
    static Ref<GenericEaserStepProp> stepProp(const EaseTarget& target, std::string_view prop,
                                              std::vector<double> stepVals, std::vector<double> stepTimes,
                                              IEaser easer = {}, const Callback<>& onDone = {});
    static Ref<GenericEaserStepProp> scaleBounce(const EaseTarget& target, double toScale = 1.1, double time = 0.4,
                                                 const Callback<>& onDone = {});
    static Ref<GenericEaserStepProp> wiggle(const EaseTarget& target, double angle = 12, double time = 0.3,
                                            const Callback<>& onDone = {});

    // `realtime` chooses the scheduler's clock.
    GenericEaser(const EaseTarget& target, double time, IEaser easer = {}, const Callback<>& onDone = {},
                 bool remove = false, bool realtime = false);

    // Sets the property to `start` at once. EaseTarget lists the names.
    virtual Ref<GenericEaser> addProp(std::string_view name, double start, double end);
    // For any other number: the setter is called with each value.
    Ref<GenericEaser> addProp(const Callback<double>& setter, double start, double end);
    // Turns the shorter way round.
    Ref<GenericEaser> addRotation(double start, double end);

    // Writes the end values, removes the target if asked to and calls back; all of it again on every call.
    void stop();
    // Leaves the properties where they are.
    void terminate(bool callOnComplete = false);
    void restart();
    void reverse();
    void pause();
    void resume();

    bool timemanRealtime() const { return _timemanRealtime; }
    void setTimemanRealtime(bool realtime);
    const Ref<RefCounted>& object() const { return _target.object(); }

    double Time;
    bool Remove;
    // Ends on the start values: for pulses along a curve that comes back.
    bool Reset = false;
    // Wraps around instead of finishing.
    bool Repeat = false;
    // Advances by the measured frame time instead of the ideal one.
    bool ActualTime = false;

protected:
    const EaseTarget& target() const { return _target; }
    void setMotion(EaseTarget::Property property, double start, double end);
    void callOnDone() const { _onDone(); }
    virtual void finished() { callOnDone(); }

private:
    struct Motion {
        EaseTarget::Property property;
        // Stands in for the property when it is set.
        Callback<double> setter;
        double start;
        double end;
    };

    void advance(const UpdateEvent& event);
    void write(const Motion& motion, double value) const;
    void listen();
    void stopListening();
    bool isUnfinished() const { return _currTime < Time || Repeat; }

    EaseTarget _target;
    IEaser _easer;
    Callback<> _onDone;
    bool _timemanRealtime;
    double _currTime = 0;
    std::vector<Motion> _motions;
    // Set while running. It holds the owner of _onDone, and only the scheduler holds it.
    WeakRef<class EaserRun> _run;
};

// A chain of tweens, each step going from the current values to the next of each property's list.
class GenericEaserStepProp : public GenericEaser {
public:
    // Unlike a plain tween, it calls back first and removes the target after.
    GenericEaserStepProp(const EaseTarget& target, std::string_view prop, std::vector<double> stepVals,
                         std::vector<double> stepTimes, IEaser easer = {}, const Callback<>& onDone = {},
                         bool remove = false, bool tmrealtime = false);

    // With `reset` the chain starts again from the current values.
    Ref<GenericEaserStepProp> addStepProp(std::string_view name, std::vector<double> stepVals, bool reset = true);
    // Alternates between the two values.
    Ref<GenericEaser> addProp(std::string_view name, double start, double end) override;

private:
    struct Track {
        EaseTarget::Property property;
        std::vector<double> values;
    };

    void finished() override;

    size_t _step = 0;
    std::vector<Track> _tracks;
    std::vector<double> _stepTimes;
    bool _removeAfterLastStep;
};
