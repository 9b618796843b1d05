// A sticker that has just been won: it pops onto the screen, may be tapped, and flies to its set's strip.
#pragma once

#include "pelmo/screens/collections/StickerIcon.h"

class BezierTranslate;
class GenericEaser;

// Its points are those of the stage's top layer.
class CollectionGoober : public GlimElementContainer {
public:
    // The humps bend its two flights.
    struct Route {
        Point spawn;
        Point rest;
        Point hump1;
        Point hump2;
    };

    CollectionGoober(const Collectable& collectable, const Route& route);

    const int itemId;
    const int collectionId;
    // CollectionUIManager's: it waits to fly, and its strip's count has been lowered for it.
    bool isQueued = false;
    bool notified = false;

    // False without a picture on the device, and after `cleanup`.
    bool textureLoaded() const { return static_cast<bool>(_picture); }
    void show(double delay = 0, double scaleModifier = 1);
    void animateIconToDropDown(Point target, const Callback<>& onLanded);
    // A flight that it cuts short never calls back.
    void cleanup();

private:
    void spawn();
    void onTap();
    void stopMoving();
    void tweenScale(double scale, double seconds, const Callback<>& onDone = {});

    Route _route;
    Ref<StickerIcon> _picture;
    Subscription _taps;
    double _restScale = 1;
    std::vector<WeakRef<GenericEaser>> _tweens;
    WeakRef<BezierTranslate> _path;
};
