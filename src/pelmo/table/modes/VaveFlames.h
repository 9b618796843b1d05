// The flames along the bottom of the screen in vave mode, with their roar and the smoke that they leave.
#pragma once

#include "base/Callback.h"
#include "base/Subscription.h"

class GlimElementContainer;
class GlimEmitter;
class PauseableSoundEffect;
class UpdateEvent;

class VaveFlames : public RefCounted {
public:
    // `onOut` runs when they have died down by themselves.
    explicit VaveFlames(const Callback<>& onOut);
    ~VaveFlames() override;

    const Ref<GlimEmitter>& flames() const { return _vaveEmitter; }
    const Ref<GlimEmitter>& smoke() const { return _smokeEmitter; }

    // They burn until the board's vave mode has ended and its meter has fallen.
    void startVaveEmitter();
    // They shoot up, and settle again.
    void spike();
    void setPurple(bool purple);
    // At once.
    void extinguish();
    // Along the screen's whole width as it is now.
    void fitWidth();

private:
    void followMeter(const UpdateEvent& frame);
    void stopVaveEmitter();

    Callback<> _onOut;
    Ref<GlimEmitter> _vaveEmitter;
    Ref<GlimEmitter> _smokeEmitter;
    Ref<PauseableSoundEffect> _vaveSoundChannel;
    Subscription _frames;
};
