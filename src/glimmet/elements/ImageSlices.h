// The nine pieces of a sliced image, and where stretching puts them.
#pragma once

#include "glimmet/texture/GlimTexture.h"

#include <array>

class GlimProgram;

class ImageSlices {
public:
    // One direction of the grid: two fixed ends and a centre that stretches. In virtual units.
    struct Axis {
        double whole = 0;
        double first = 0;
        double centre = 0;
        double last = 0;
        double centreScale = 1;

        // Stretches to a scale other than 0, and returns the scale left for the element: its sign, or less when
        // the ends alone are too long.
        double stretch(double scale);
        double effectiveScale() const { return (first + centre * centreScale + last) / whole; }
        // Of piece 0, 1 or 2.
        double start(int piece) const;
        double scaleOf(int piece) const { return piece == 1 ? centreScale : 1; }
    };

    // The texture must be sliced.
    explicit ImageSlices(const GlimTexture& whole);

    const Ref<GlimTextureAtlas>& atlas() const { return _atlas; }
    Rect bounds() const;
    void draw(GlimProgram& program, const Matrix& transform) const;

    Axis columns;
    Axis rows;

private:
    Ref<GlimTextureAtlas> _atlas;
    // Row by row; those of a missing top or bottom row are empty.
    std::array<Ref<GlimTexture>, 9> _pieces;
};
