// The x-ray's ghost of the next card, which fades in and out over the draw pile.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

class GameCard;
class UpdateEvent;

class XRayPeek : public GlimElementContainer {
public:
    XRayPeek();
    ~XRayPeek() override;

    bool enabled() const { return _enabled; }
    // Refused while the board's pile is empty.
    void activate(bool activate);
    void showCard(const Ref<GameCard>& card);
    void setPaused(bool paused);
    // A vortex and a flash over the darkened board, in which the x-ray comes on.
    void startWithFlash(const Callback<>& onComplete);

private:
    void restartCycle();
    void onXRayUpdate(const UpdateEvent& frame);
    Point effectPosition() const;
    void startVortex(const Callback<>& onComplete);
    void flash(const Callback<>& onComplete);
    void reveal(const Ref<GlimElement>& whiteout, const Callback<>& onComplete);

    Ref<GameCard> _card;
    bool _enabled = false;
    bool _paused = false;
    double _cycleTime = 0;
    Subscription _frames;
};
