// How a dialog's sunburst looks, and where it lies.
#pragma once

class Value;

struct NewDialogEffectStyle {
    // Above the dialog's content instead of behind it.
    bool onTop = false;
    // From the centre of the dialog's background.
    int horizontalOffset = 0;
    int verticalOffset = 0;
    double horizontalScale = 1;
    double verticalScale = 1;
};

struct NewRayEffectStyle : NewDialogEffectStyle {
    static const NewRayEffectStyle DefaultRayAnimationStyle;
    static const NewRayEffectStyle DefaultRayAnimationStyleNoEmitter;

    NewRayEffectStyle(int rays, int degreesPerSecond, bool withEmitter)
        : numRays(rays)
        , rotationRate(degreesPerSecond)
        , showEmitter(withEmitter) {}

    // From a clip's "dialogEffectStyle" block.
    static NewRayEffectStyle createRayEffectStyleFromScript(const Value& block);

    int numRays;
    int rotationRate;
    bool showEmitter;
    // 0 gives the usual ellipse, without a glow.
    double ellipseHalfWidth = 0;
    double ellipseHalfHeight = 0;
};
