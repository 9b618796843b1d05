// The pictures of a stretchable button, cut from link_short_btn.
#pragma once

#include "pelmo/ui/widgets/StretchableButton.h"

// The images are placed in the button's own space. Only the body's middle stretches: its ends, the socket, the icon
// and the letters all take the vertical scale, so that no button looks squashed.
struct ButtonFace {
    ButtonFace(Point scale, const std::string& labelText, const StretchableButtonOptions& options);
    // Draws nothing.
    static double fittedTextSize(Point scale, const std::string& labelText, const StretchableButtonOptions& options);

    std::string caption;
    // Of the caption's letters, as fitted.
    double textSize = 0;
    Point size;
    Ref<GlimImage> background;
    Ref<GlimImage> label;
    // Empty unless asked for. The back arrow's socket has no filled look.
    Ref<GlimImage> icon;
    Ref<GlimImage> emptySocket;
    Ref<GlimImage> filledSocket;
    // The middle of the socket, or else of the button.
    Point target;
};
