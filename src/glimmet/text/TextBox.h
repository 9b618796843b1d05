// The layout that rendered texts and bitmap fonts share: a box, and the room that a text's effects need in it.
#pragma once

#include "platform/clips/TextField.h"

// How far outer glows and drop shadows reach beyond each end of a line.
struct FilterMargins {
    double left = 0;
    double right = 0;

    static FilterMargins of(const clips::Filters& filters);
};

// In virtual units, so that a text breaks and shrinks alike at every density, and just as it does in a clip.
struct TextBox {
    int width = 0;
    int height = 0;
    clips::TextFormat format;
    clips::Filters filters;
    clips::VerticalAlign verticalAlign = clips::VerticalAlign::Top;
    bool multiline = false;
    bool useLocale = true;
    // A text that would shrink far is cut short with an ellipsis instead (Util::setCutText).
    bool cut = false;

    // A new field that holds the text, shrunk to fit.
    Ref<clips::TextField> layOut(const std::string& text) const;
};

// The pixels by which an outline can overflow the top or the bottom of its line.
int outlineBleed(const clips::TextFormat& format, double pixelDensity);
