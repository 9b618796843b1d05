// A piece of the HUD that slides up and down, one slide at a time.
#include "pelmo/topbar/SlidingGroup.h"

#include "zeph/easing/GenericEaser.h"

void SlidingGroup::slideTo(double y, double seconds, const IEaser& easer, const Callback<>& onDone) {
    stop();
    slide = GenericEaser::ease(container, seconds, easer, onDone)->addProp("y", container->y(), y);
}

void SlidingGroup::stop() {
    if (const auto running = std::exchange(slide, {}).lock()) running->terminate();
}
