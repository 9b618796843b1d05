/*
 * Lays a text out as one image per glyph, in a collection made for the font's atlas. A change of
 * text, centring or width limit goes through layOut, which measures the row, sets the holder's
 * pivot and scale, and has placeGlyphs fill in the images. The font does not tell its texts when
 * it draws its glyphs again; render notices by comparing redraw counts.
 */
#include "glimmet/text/GlimText.h"

#include "base/Text.h"
#include "glimmet/elements/GlimImageCollection.h"
#include "glimmet/texture/GlimTextureAtlas.h"

namespace {

constexpr int INITIAL_CAPACITY = 8;
constexpr char32_t NO_BREAK_SPACE = 0xA0;
constexpr double BLANK_IN_LINE_HEIGHTS = 0.25;

} // namespace

GlimText::GlimText(Ref<GlimFont> font, bool smoothing)
    : _font(std::move(font))
    , _smoothing(smoothing) {
    _fontRedraws = _font->redraws();
    // The atlas is asked for only once. A font that is drawn again for another density keeps its
    // atlas object, so the collection can stay.
    _letterHolder = addChild(make<GlimImageCollection>(_font->getAtlas(), smoothing, INITIAL_CAPACITY));
    setInteractive(false);
}

void GlimText::setText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    setLabel(_text);
    layOut();
}

void GlimText::setCentered(bool centered) {
    _centered = centered;
    layOut();
}

void GlimText::center() {
    setCentered(true);
    // Half of one line, however many lines the text has.
    setOffsetY(_font->Height / 2);
}

void GlimText::setMaxWidth(double maxWidth) {
    _maxWidth = maxWidth;
    layOut();
}

double GlimText::getWidth() const {
    const double spacing = letterSpacing();
    // Takes back the spacing after the last glyph: three glyphs 10 wide at a spacing of -2 give 2
    // + 3 * 8 = 26.
    double width = -spacing;
    for (const char32_t character : Text::decode(_text)) {
        if (const auto glyph = _font->glyph(character)) width += glyph->width() + spacing;
    }
    return width;
}

void GlimText::render(const Matrix& modelView, double parentAlpha) {
    if (_font->redraws() != _fontRedraws) layOut();
    GlimElementContainer::render(modelView, parentAlpha);
}

void GlimText::layOut() {
    _fontRedraws = _font->redraws();
    const double width = getWidth();
    const bool tooWide = _maxWidth > 0 && width > _maxWidth;
    _letterHolder->setOffsetX(_centered ? width / 2 : 0);
    // A text 125 wide under a limit of 100 is scaled by 0.8.
    _letterHolder->setScale(tooWide ? _maxWidth / width : 1);
    placeGlyphs(_smoothing || tooWide);
    if (_dropShadow) _dropShadow->setText(_text);
    _letterHolder->setUpdateNeeded(true);
}

void GlimText::placeGlyphs(bool smoothing) {
    const double spacing = letterSpacing();
    Point pen;
    int count = 0;
    for (const char32_t character : Text::decode(_text)) {
        if (character == ' ' || character == NO_BREAK_SPACE) {
            // The font's default spacing has BlankPadding subtracted for outlined glyphs, and a
            // blank gets it back. With a height of 40, a padding of 3 and a spacing of -5, the pen
            // moves by 10 + 3 - 5 = 8.
            pen.x += _font->Height * BLANK_IN_LINE_HEIGHTS + _font->BlankPadding + spacing;
        } else if (character == '\n') {
            pen = {0, pen.y + _font->Height};
        } else if (const auto glyph = _font->glyph(character)) {
            // Images of the previous text are used again, and new ones are made only when those
            // run out. Texture and position are therefore set on each.
            if (count == _letterHolder->numChildren()) _letterHolder->addChild(make<GlimImage>(glyph, smoothing));
            const auto image = _letterHolder->getChildAt(count++).as<GlimImage>();
            image->setTexture(glyph);
            image->setPosition(pen);
            pen.x += glyph->width() + spacing;
        }
    }
    while (_letterHolder->numChildren() > count) _letterHolder->removeChildAt(_letterHolder->numChildren() - 1);
}

Ref<GlimText> GlimText::addDropShadow(uint32_t color, double alpha, double distX, double distY) {
    _dropShadow = make<GlimText>(_font, _smoothing);
    _dropShadow->setCentered(_centered);
    // Must come before setText, since a new spacing does not lay the text out by itself.
    if (_letterSpacing) _dropShadow->setLetterSpacing(*_letterSpacing);
    _dropShadow->setText(_text);
    // Multiplying by 0 drops the glyphs' own colours, so that only the added one shows.
    _dropShadow->setTintMult(0);
    _dropShadow->setTintAdd(color);
    _dropShadow->setAlpha(alpha);
    _dropShadow->setOffsetX(offsetX());
    _dropShadow->setOffsetY(offsetY());
    _dropShadow->setPosition(distX, distY);
    return addChildAt(_dropShadow, 0);
}

const Ref<GlimImage>& GlimText::mask() const {
    return _letterHolder->mask();
}

void GlimText::setMask(const Ref<GlimImage>& mask) {
    _letterHolder->setMask(mask);
    if (_dropShadow) _dropShadow->setMask(mask);
}

void GlimText::setTintMult(uint32_t color) {
    GlimElement::setTintMult(color);
    _letterHolder->setTintMult(color);
}

void GlimText::setTintAdd(uint32_t color) {
    GlimElement::setTintAdd(color);
    _letterHolder->setTintAdd(color);
}

void GlimText::setColorTransform(const ColorTransform& transform) {
    GlimElement::setColorTransform(transform);
    _letterHolder->setColorTransform(transform);
}

std::string GlimText::toString() const {
    return GlimElement::toString() + " \"" + _text + "\"";
}
