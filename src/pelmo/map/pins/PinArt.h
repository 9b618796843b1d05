// The textures, places and motions that all pins share.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <array>

class GlimTexture;
class WizzleAnimationDef;

// Places are measured from the middle of a pin's base.
class PinArt : public RefCounted {
public:
    struct FlyingStar {
        Ref<GlimTexture> texture;
        Ref<WizzleAnimationDef> motion;
        Point position;
        double rotation = 0;
    };

    // Made for the first pin, and gone with the last.
    static Ref<PinArt> shared();

    PinArt();
    ~PinArt() override;

    Ref<GlimTexture> lockedBase;
    Ref<GlimTexture> base;
    Ref<GlimTexture> playerBase;
    // By the number of stars earned.
    std::array<Ref<GlimTexture>, 4> stars;
    Ref<GlimTexture> miniFlag;
    // 32 units square.
    Ref<GlimTexture> glow;
    Ref<GlimTexture> questablesIcon;
    std::array<FlyingStar, 3> flyingStars;

    Point avatarPosition;
    Point friendsPosition;
    double friendsScale = 1;
    Point questablesPosition;
};
