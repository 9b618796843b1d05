// A text in a vector font, fitted into a fixed box and drawn from a texture of its own.
#pragma once

#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/TextBox.h"

namespace clips {
class Bitmap;
}

// The origin is the box's top-left corner. Changes only mark the texture stale: it is redrawn once, at the next draw
// or measurement, and so is a text drawn before the screen's density changed. Takes no taps.
class GlimTextRendered : public GlimImage {
public:
    // The box is cut to whole virtual units.
    GlimTextRendered(double width, double height, std::string text, clips::TextFormat format, bool multiline = false,
                     bool useLocale = true);
    // Takes the field's box, format, vertical alignment, filters, text and place. The field is left as it is.
    static Ref<GlimTextRendered> fromTextField(const Ref<clips::TextField>& field, bool useLocale = true);

    const std::string& text() const { return _text; }
    void setText(std::string text);
    // In virtual units.
    const clips::Filters& filters() const { return _box.filters; }
    void setFilters(clips::Filters filters);
    // The element's own copy. A change to it shows at the next redraw, which forceRedraw or setTextFormat asks for.
    clips::TextFormat& textFormat() { return _box.format; }
    void setTextFormat(clips::TextFormat format);
    // From now on a text that would shrink far below its size is cut short with an ellipsis instead, as a player's
    // name is.
    void setCut(bool cut);
    // Top unless it came from a field.
    void setVerticalAlign(clips::VerticalAlign align);
    void forceRedraw() { _requiresRedraw = true; }

    // The box, not the text.
    const TextBox& box() const { return _box; }
    double width() const { return _box.width; }
    double height() const { return _box.height; }
    // The laid-out text, after fitting.
    double textWidth();
    double textHeight();
    // Around all that is drawn: in device pixels from the box's corner, and its size in virtual units.
    Rect getPixelBounds();
    // The opacity, 0 to 255, of what is drawn at that device pixel, counted as `getPixelBounds` counts; 0 outside. A
    // run that paints nothing has drawn no letters, unless `drawLetters` has drawn them.
    int opacityAt(int x, int y);
    // Draws the letters' pixels even in a run that paints nothing, for a check that reads them.
    void drawLetters();
    double pixelWidth();
    double pixelHeight();

    // From now on the pivot follows the middle of the text.
    void center() override;
    // While set, as it is at first, leaving the stage frees the texture.
    void setDisposable(bool disposable) { _disposable = disposable; }

    void dispose() override;
    void render(const Matrix& modelView, double parentAlpha) override;
    Point pictureSize() const override;
    Ref<GlimElement> hitTest(double, double) override { return nullptr; }
    std::string toString() const override;

private:
    void updateTexture();
    void paint(clips::TextField& field);
    void placePivot();

    TextBox _box;
    std::string _text;
    Ref<clips::Bitmap> _bitmap;
    // Rows of the bitmap above the box, and below it.
    int _bleed = 0;
    // The screen's density that the texture was drawn at.
    double _paintedDensity = 0;
    // The text's extent, and how far the vertical alignment has lowered it.
    Point _textSize;
    double _textTop = 0;
    bool _requiresRedraw = true;
    bool _centered = false;
    bool _disposable = true;
};
