// A short text set from the glyphs of a bitmap font: one draw call, and nothing is rasterised when it changes.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/text/GlimFont.h"

class GlimImageCollection;

// Takes no taps. Characters that the font lacks are skipped.
class GlimText : public GlimElementContainer {
public:
    explicit GlimText(Ref<GlimFont> font, bool smoothing = true);

    const std::string& text() const { return _text; }
    const std::string& getText() const { return _text; }
    void setText(std::string text);

    // Centres the row on the origin, from left to right only.
    bool getCentered() const { return _centered; }
    void setCentered(bool centered);
    // Centres it both ways.
    void center();
    // A wider text is scaled down; 0 for no limit.
    double getMaxWidth() const { return _maxWidth; }
    void setMaxWidth(double maxWidth);
    // The font's, unless one is set. A new spacing shows with the next change of text.
    double letterSpacing() const { return _letterSpacing.value_or(_font->DefaultSpacing); }
    void setLetterSpacing(double spacing) { _letterSpacing = spacing; }

    // The glyphs of all lines and the spacing between them, before any scaling. Blanks do not count.
    double getWidth() const;
    double textWidth() const { return getWidth(); }
    double textHeight() const { return _font->Height; }

    // The shadow follows later texts and masks, but no other change.
    Ref<GlimText> addDropShadow(uint32_t color = 0, double alpha = 0.5, double distX = 5, double distY = 5);
    const Ref<GlimImage>& mask() const;
    void setMask(const Ref<GlimImage>& mask);

    void setTintMult(uint32_t color) override;
    void setTintAdd(uint32_t color) override;
    void setColorTransform(const ColorTransform& transform) override;
    // Lays the glyphs out again first if the font has drawn them again since.
    void render(const Matrix& modelView, double parentAlpha) override;
    std::string toString() const override;

private:
    void layOut();
    void placeGlyphs(bool smoothing);

    Ref<GlimFont> _font;
    std::optional<double> _letterSpacing;
    std::string _text;
    bool _smoothing;
    bool _centered = false;
    double _maxWidth = 0;
    // The font's count of redraws when the glyphs were laid out.
    int _fontRedraws = 0;
    Ref<GlimImageCollection> _letterHolder;
    Ref<GlimText> _dropShadow;
};
