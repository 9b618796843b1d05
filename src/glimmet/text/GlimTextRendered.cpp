/*
 * Rasterises a text into a bitmap of its own and shows that as an image. Setters only ask for a
 * redraw; the work waits until updateTexture is called by render or by a method that measures or
 * reads pixels, so several changes in a row cost one painting. updateTexture lays the text out,
 * records its size and top, paints it and moves the pivot of a centred text. A change of the
 * screen's density also leads to a new painting.
 */
#include "glimmet/text/GlimTextRendered.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/texture/BitmapTextureSource.h"
#include "platform/clips/Bitmap.h"

#include <cmath>

namespace {

// Rounds up to an even number first, so 101 asks fitSide for 102.
int bitmapSide(int pixels) {
    return GlimTextureAtlas::fitSide(pixels + pixels % 2);
}

// At a density of 1.5, 33 units are 49.5 pixels and become 50. At least 1, so that an empty box
// still yields a bitmap.
int toPixels(int units) {
    return std::max(1, ceilToInt(units * GlimUtils::ScreenPixelDensity));
}

} // namespace

GlimTextRendered::GlimTextRendered(double width, double height, std::string text, clips::TextFormat format,
                                   bool multiline, bool useLocale)
    : GlimImage(nullptr)
    , _box{toInt(width), toInt(height), std::move(format), {}, clips::VerticalAlign::Top, multiline, useLocale} {
    setText(std::move(text));
    setInteractive(false);
}

Ref<GlimTextRendered> GlimTextRendered::fromTextField(const Ref<clips::TextField>& field, bool useLocale) {
    const Point scale{std::abs(field->scaleX()), std::abs(field->scaleY())};
    clips::TextFormat format = field->textFormat();
    // The scale goes into the font size and the box instead of the element: size 20 in a field
    // scaled by 1.5 is set at 30, and so rasterised at its final size.
    format.size = field->designedSize().value_or(format.size) * scale.y;
    const auto element = make<GlimTextRendered>(field->boxWidth() * scale.x, field->boxHeight() * scale.y,
                                                field->text(), std::move(format), field->multiline(), useLocale);
    element->setVerticalAlign(field->verticalAlign());
    element->setFilters(field->filters());
    element->setPosition(field->position());
    element->setRotation(field->rotation());
    return element;
}

void GlimTextRendered::setText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    setLabel(_text);
    forceRedraw();
}

void GlimTextRendered::setFilters(clips::Filters filters) {
    _box.filters = std::move(filters);
    forceRedraw();
}

void GlimTextRendered::setTextFormat(clips::TextFormat format) {
    _box.format = std::move(format);
    forceRedraw();
}

void GlimTextRendered::setCut(bool cut) {
    _box.cut = cut;
    forceRedraw();
}

void GlimTextRendered::setVerticalAlign(clips::VerticalAlign align) {
    _box.verticalAlign = align;
    forceRedraw();
}

double GlimTextRendered::textWidth() {
    updateTexture();
    return _textSize.x;
}

double GlimTextRendered::textHeight() {
    updateTexture();
    return _textSize.y;
}

Rect GlimTextRendered::getPixelBounds() {
    updateTexture();
    const Rect drawn = _bitmap->opaqueBounds();
    // Rows are counted from the top of the box, not of the bitmap, so an outline that rises above
    // the box has a negative y.
    return drawn.isEmpty() ? Rect{} : drawn.translated({0, -static_cast<double>(_bleed)});
}

int GlimTextRendered::opacityAt(int x, int y) {
    updateTexture();
    // y counts from the top of the box, so rows down to -_bleed still hold outline. Anything
    // outside the bitmap is fully transparent.
    const int row = y + _bleed;
    if (!_bitmap || x < 0 || row < 0 || x >= _bitmap->width() || row >= _bitmap->height()) return 0;
    return static_cast<int>(_bitmap->pixel(x, row) >> 24);
}

void GlimTextRendered::drawLetters() {
    // The rasterising switch is shared by all bitmaps, so it is turned on only for this one
    // painting, and left alone if it is on already.
    if (clips::Bitmap::isRasterising()) return updateTexture();
    clips::Bitmap::setRasterising(true);
    forceRedraw();
    updateTexture();
    clips::Bitmap::setRasterising(false);
}

double GlimTextRendered::pixelWidth() {
    return getPixelBounds().width / GlimUtils::ScreenPixelDensity;
}

double GlimTextRendered::pixelHeight() {
    return getPixelBounds().height / GlimUtils::ScreenPixelDensity;
}

void GlimTextRendered::center() {
    _centered = true;
    // While a redraw is pending the measured size is out of date; updateTexture then places the
    // pivot once it has measured.
    if (!_requiresRedraw) placePivot();
}

void GlimTextRendered::dispose() {
    if (!_disposable || !texture()) return;
    texture()->atlas()->dispose();
    setTexture(nullptr);
    _bitmap.reset();
    // Without this, updateTexture would take the picture for current and leave the element with
    // neither bitmap nor texture.
    forceRedraw();
}

void GlimTextRendered::render(const Matrix& modelView, double parentAlpha) {
    // A hidden or empty text returns before updateTexture, and so costs no painting until it
    // shows.
    if (_text.empty() || !visible()) return;
    updateTexture();
    GlimImage::render(modelView, parentAlpha);
}

Point GlimTextRendered::pictureSize() const {
    // The box in whole pixels, turned back into units: 33 units at a density of 1.5 give 50 / 1.5,
    // about 33.3. The bleed is left out.
    return Point{static_cast<double>(toPixels(_box.width)), static_cast<double>(toPixels(_box.height))} /
           GlimUtils::ScreenPixelDensity;
}

std::string GlimTextRendered::toString() const {
    return GlimImage::toString() + " \"" + _text + "\"";
}

void GlimTextRendered::updateTexture() {
    if (!_requiresRedraw && _paintedDensity == GlimUtils::ScreenPixelDensity) return;
    const auto field = _box.layOut(_text);
    _textSize = {field->textWidth(), field->textHeight()};
    const auto firstCharacter = field->getCharBoundaries(0);
    // An empty text has no first character, and its top counts as 0.
    _textTop = firstCharacter ? firstCharacter->y - clips::TextField::GUTTER : 0;
    paint(*field);
    if (_centered) placePivot();
    _requiresRedraw = false;
}

void GlimTextRendered::paint(clips::TextField& field) {
    const double density = GlimUtils::ScreenPixelDensity;
    const int bleed = outlineBleed(_box.format, density);
    const int width = toPixels(_box.width);
    // Room for the outline above and below: a box of 40 units at density 2 with a bleed of 3 takes
    // 86 rows. The field is drawn 3 rows down and the texture is offset by -3, so the letters stay
    // where the box has them.
    const int height = toPixels(_box.height) + 2 * bleed;
    // The texture's height and offset depend on bleed and density, so the old bitmap serves only
    // if both are unchanged. This has to be decided before the two fields are overwritten.
    const bool reuses = _bitmap && texture() && bleed == _bleed && density == _paintedDensity;
    _bleed = bleed;
    _paintedDensity = density;
    if (reuses) {
        _bitmap->clear();
    } else {
        _bitmap = make<clips::Bitmap>(bitmapSide(width), bitmapSide(height));
    }

    // The filters are in virtual units, so they are scaled to pixels apart from the matrix that
    // scales the letters.
    field.setFilters(GlimUtils::scaleFilters(field.filters(), density));
    _bitmap->draw(field, Matrix::translation(0, bleed) * Matrix::scaling(density, density));

    // The texture already covers this bitmap; only its pixels are new.
    if (reuses) return texture()->atlas()->refreshBinding();
    const auto atlas = make<GlimTextureAtlas>(make<BitmapTextureSource>(_bitmap, density));
    setTexture(atlas->addTexture("text", 0, 0, width, height, 0, -bleed));
}

void GlimTextRendered::placePivot() {
    // Text with centred alignment stands in the middle of the box, so its pivot is half the
    // picture's width; otherwise it is half the text's own. Vertically, a top of 12 and a height
    // of 30 put it at 27.
    setOffsetX((_box.format.align == clips::TextAlign::Center ? pictureSize().x : _textSize.x) / 2);
    setOffsetY(_textTop + _textSize.y / 2);
}
