// Up to five icons of a reward fly to its counter, which counts up as they land, or to the hole's store.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class HUDState;

struct Reward {
    int item = 0;
    int quantity = 0;
};

// It only shows: the player has been credited already. Once started it needs no keeping.
//     make<RewardFlight>(reward, onDone)->start(picture->localToGlobal(), _hudState);
class RewardFlight : public GlimElementContainer {
public:
    // `onDone` runs as the last icon lands; at once when there is nothing to fly.
    RewardFlight(Reward reward, const Callback<>& onDone);

    // From a point in viewport pixels. With a state, which must be the top bar's present one, the reward's counter is
    // brought on screen first.
    void start(Point from, const Ref<HUDState>& hudState = {});
    // Takes the icons away, and never calls back.
    void cancel();

private:
    struct Kind;

    static const Kind& kindOf(int item);
    Ref<GlimTexture> drawIcon() const;
    Point target() const;
    void takeOff();
    void fly(int index, Point bend, Point end);
    void onArrival(bool isLast);

    Reward _reward;
    const Kind& _kind;
    int _numIcons;
    Callback<> _onDone;
    Ref<GlimTexture> _iconTexture;
    Point _start;
};
