// A banner that drops in over the table when its turn in the top bar's message queue comes.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GameBoard;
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
    // Where a part of it stands in the layer that holds it.
    Point placeOf(const GlimElement& part) const { return position() + part.position() * scaleX(); }

    Ref<GlimImage> _placardImage;
    int _queueID = NOT_QUEUED;

private:
    void stopMoving();
    // Between the objective's panel and the score's, where the lesson's panel drops too: at its place in the middle of
    // the screen where it stands clear of them, else moved and drawn smaller until it does, as at 4:3.
    void fitBetweenPanels(const GameBoard& board);

    bool _isShowing = false;
    WeakRef<GenericEaser> _anim;
};
