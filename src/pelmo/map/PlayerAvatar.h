// The player's portrait on the map, which pops from pin to pin and opens their profile.
#pragma once

#include "pelmo/map/AvatarHolder.h"

#include <optional>

class MouseEvent;

class PlayerAvatar : public AvatarHolder {
public:
    // The moves scale it about its pivot, which the flag puts in its middle.
    explicit PlayerAvatar(bool centerOffsetForAnimation);

    void setClickTargetOffset(double x, double y) { _clickTarget->setPosition(x, y); }
    void updatePic();
    // Shrinks to nothing, and grows back.
    void startMove(const Callback<>& onDone = {});
    void endMove(const Callback<>& onDone = {});

private:
    void playMotion(std::string_view motion, const Callback<>& onComplete);
    void onMouseDown(const MouseEvent& event);
    void onMouseUp(const MouseEvent& event);

    Ref<GlimElement> _clickTarget;
    std::optional<double> _mouseDownY;
};
