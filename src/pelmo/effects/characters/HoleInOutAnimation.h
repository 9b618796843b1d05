// The two zorrels beside the hole dialog, dressed for the course, and the choice of a win's celebration.
#pragma once

#include "pelmo/effects/animation/InstanceNamedAnimation.h"

// A zorrel acts once and then holds its pose. Its origin is between its feet; it is about 220 wide and 310 tall.
class HoleInOutAnimation : public InstanceNamedAnimation {
public:
    // New each time. A map type without a costume gets the base pair.
    static Ref<HoleInOutAnimation> getLeftZorrelForMapType(std::string_view mapType);
    static Ref<HoleInOutAnimation> getRightZorrelForMapType(std::string_view mapType);
    // Laid out for the whole screen, and cleans itself up at its end. Empty unless there are 1 to 3 stars.
    static Ref<InstanceNamedAnimation> getHoleOutAnimationForResult(int stars);

    // The shade, if one is named, is a clip that plays along behind the parts.
    HoleInOutAnimation(std::string_view clip, std::vector<std::string> instanceNames, std::string_view shadeClip = {});

    // Also makes it visible.
    void Play(const Callback<>& onPlay = {}) override;
    void Pause() override;
    void Stop() override;
    // Also detaches it.
    void Cleanup() override;
    // Hops, falls and cleans up.
    void PopOut();

private:
    void fall();

    Ref<InstanceNamedAnimation> _shade;
};
