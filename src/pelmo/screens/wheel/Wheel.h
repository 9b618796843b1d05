// The turning wheel, with an icon for each slot, and the lights that frame a won octant.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

class WheelArt;

class Wheel : public GlimElementContainer {
public:
    // The radius at which the icons sit.
    static constexpr double SLOT_DIST = 180;

    Wheel(WheelArt& art, bool free);

    bool isFree() const { return _free; }
    // Empty outside the range.
    Ref<GlimImage> getPrizeImage(int index) const;
    // Lifts the icon onto the wheel's parent and rocks it; it goes back when the wheel turns again.
    void animatePrizeIcon(int index);

    // Counts whole turns, until the wheel is marked as no longer rotating.
    double rotation() const override { return _turned; }
    void setRotation(double degrees) override;
    bool rotating() const { return _rotating; }
    void setRotating(bool rotating);
    // 1 is full brightness.
    double darken() const { return _brightness; }
    void setDarken(double level);

    // It is settling after a stop.
    bool stopping = false;

private:
    void addWedges(WheelArt& art);

    bool _free;
    bool _rotating = false;
    double _turned = 0;
    double _brightness = 1;
    std::vector<Ref<GlimImage>> _icons;
};

class PipeLights : public RefCounted {
public:
    explicit PipeLights(WheelArt& art);

    // Moves them there from any other wheel.
    void addToWheel(Wheel& wheel);
    void start(int segment);
    void stop();

private:
    void chase();

    std::array<Ref<GlimElementContainer>, 2> _pipes;
    unsigned _frames = 0;
    Subscription _chasing;
};
