// An animation of every child of a clip.
#pragma once

#include "pelmo/effects/animation/Animation.h"

namespace clips {
class MovieClip;
}

// Takes no taps. Cleanup leaves its textures alone: the AnimationTemplate made of it disposes them.
class AutoAnimation : public Animation {
public:
    explicit AutoAnimation(const Ref<clips::MovieClip>& clip);
};
