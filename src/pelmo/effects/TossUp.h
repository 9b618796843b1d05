// Throws an element upwards with a spin, and removes it.
#pragma once

#include "base/Callback.h"

class GenericEaser;
class GlimElement;

class TossUp : public RefCounted {
public:
    static Ref<TossUp> tossUp(const Ref<GlimElement>& obj, double time, double destinationY,
                              const Callback<>& onComplete = {});

    TossUp(const Ref<GlimElement>& obj, double time, double destinationY, const Callback<>& onComplete = {});

    // Jumps to the end, completion included.
    void stop();

private:
    void finish();

    WeakRef<GenericEaser> _tween;
    Callback<> _onComplete;
};
