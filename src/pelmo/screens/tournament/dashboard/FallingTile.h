// One tile of the hole ladder, which tips over when its hole has been won.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class WizzleAnimation;
class WizzleAnimationDef;

// Its origin is its hinge. The gift and the check lie beside it in its parent, so that they do not tip with it.
class FallingTile : public GlimElementContainer {
public:
    struct Motions {
        Ref<WizzleAnimationDef> fall, stand, check, shadow;
    };

    // The gift's first child is its image; the gift may be empty.
    FallingTile(const Motions& motions, Ref<GlimElementContainer> checkMark, Ref<GlimElementContainer> checkMarkShadow,
                Ref<GlimElementContainer> giftIcon);
    ~FallingTile() override;

    void fall(const Callback<>& onComplete);
    void stand(const Callback<>& onComplete);
    // The check mark pops.
    void onReceiveGift(const Callback<>& onComplete);
    // Without a gift it completes at once.
    void animateGiftExploding(const Callback<>& onComplete);
    // Nothing calls back afterwards.
    void cleanup();

private:
    void showMarks(bool gift, bool check);
    void startGlow();
    void swellGift();
    void burstGift();
    void fadeGift();
    void onGiftGone();

    Ref<GlimElementContainer> _checkMark;
    Ref<GlimElementContainer> _checkMarkShadow;
    Ref<GlimElementContainer> _giftIcon;
    Ref<GlimImage> _glow;
    Ref<WizzleAnimation> _fallAnim;
    Ref<WizzleAnimation> _standAnim;
    Ref<WizzleAnimation> _checkMarkAnim;
    WeakRef<GenericEaser> _shake;
    Callback<> _onGiftGone;
};
