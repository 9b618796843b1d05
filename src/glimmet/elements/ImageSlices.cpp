/*
 * Draws an image as up to nine atlas pieces, whose centre row and column stretch while the outer
 * ones keep their size. Axis::stretch works out the centre's scale for one direction, and bounds
 * and draw then lay the pieces out by it.
 */
#include "glimmet/elements/ImageSlices.h"

#include "glimmet/GlimProgram.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"

#include <cmath>

namespace {

enum Piece { TOP_CENTRE = 1, LEFT = 3, CENTRE = 4, RIGHT = 5, BOTTOM_CENTRE = 7 };
constexpr std::array SUFFIXES{"TL", "TC", "TR", "L", "C", "R", "BL", "BC", "BR"};

double heightOf(const Ref<GlimTexture>& piece) {
    return piece ? piece->height() : 0;
}

} // namespace

double ImageSlices::Axis::stretch(double scale) {
    const double length = std::abs(scale) * whole;
    const double extra = length - first - last;
    centreScale = extra > 0 && centre > 0 ? extra / centre : 0;
    return std::copysign(extra >= 0 ? 1 : length / (first + last), scale);
}

double ImageSlices::Axis::start(int piece) const {
    return (piece > 0 ? first : 0) + (piece > 1 ? centre * centreScale : 0);
}

ImageSlices::ImageSlices(const GlimTexture& whole)
    : _atlas(whole.atlas()) {
    for (size_t index = 0; index < _pieces.size(); ++index)
        _pieces[index] = _atlas->getTexture(whole.name() + SUFFIXES[index]);
    // The left, centre and right pieces must exist; a missing top or bottom centre counts as
    // height 0.
    columns = {whole.width(), _pieces[LEFT]->width(), _pieces[CENTRE]->width(), _pieces[RIGHT]->width()};
    rows = {whole.height(), heightOf(_pieces[TOP_CENTRE]), _pieces[CENTRE]->height(), heightOf(_pieces[BOTTOM_CENTRE])};
}

Rect ImageSlices::bounds() const {
    return {0, 0, columns.start(2) + columns.last, rows.start(2) + rows.last};
}

void ImageSlices::draw(GlimProgram& program, const Matrix& transform) const {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Ref<GlimTexture>& piece = _pieces[row * 3 + column];
            const Matrix place{columns.scaleOf(column), 0, 0, rows.scaleOf(row), columns.start(column),
                               rows.start(row)};
            // A collapsed centre has scale 0 and so nothing to draw.
            if (!piece || place.determinant() == 0) continue;
            program.setTransform(transform * place);
            _atlas->binding()->draw(*piece);
        }
    }
}
