// A banner that drops in over the table when its turn in the top bar's message queue comes.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;

class GameBoardEffectPlacard : public GlimElementContainer {
public:
    // Seconds.
    static constexpr double PlacardOnScreenTime = 1.5;
    static constexpr double SHOW_TIME = 0.5;
    static constexpr double HIDE_TIME = 0.3;

    explicit GameBoardEffectPlacard(const Ref<GlimTexture>& texture);

    // Does nothing while it shows or waits.
    void queue();
    void deQueue();
    virtual void show();
    // Also takes it out of the queue. `forceHide`: what it announces is over.
    virtual void hide(bool forceHide = false);
    bool isShowing() const { return _isShowing; }
    // Whether the placards over the table are in sight: a lesson's panel, which stands in the same room between the
    // objective and the score, puts them out of it while it stands there.
    static void putInSight(bool inSight);

protected:
    static constexpr int NOT_QUEUED = -1;

    // False when it is refused. The placard may be showing by the time that this returns.
    bool enterQueue();
    // For a refused entry: all that showing and hiding do, without coming into view.
    void bypassDisplay();
    void hideInTurn() { hide(); }

    Ref<GlimImage> _placardImage;
    int _queueID = NOT_QUEUED;

private:
    void stopMoving();

    bool _isShowing = false;
    WeakRef<GenericEaser> _anim;
};
