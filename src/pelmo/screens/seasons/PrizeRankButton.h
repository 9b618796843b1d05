// One numbered button in the season dashboard's list of tiers.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class DialogComponents;
class GenericEaser;

// The origin is its top-left corner.
class PrizeRankButton : public GlimElementContainer {
public:
    static constexpr Point SIZE{88, 60};

    // Frame 1 is the top tier's alone; the others run up to 10 and back down.
    static int colorFrame(int tier);

    // The dialog frees its textures.
    PrizeRankButton(DialogComponents& dialog, int tier);

    // The middle of its right edge, in viewport pixels.
    Point getArrowPosition() const { return localToGlobal({SIZE.x, SIZE.y / 2}); }
    void onButtonSelected();
    void onButtonDeselected();

private:
    Ref<GlimImage> _foregroundFrame;
    WeakRef<GenericEaser> _clickAnim;
};
