// A box of text, with its top-left corner at the origin.
#pragma once

#include "platform/clips/DisplayObject.h"
#include "platform/clips/TextFormat.h"

namespace clips {

class TextLayout;

// The box follows the size of the text, and this edge or middle of it stays in place.
enum class AutoSize { None, Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// A stretch of text that departs from the field's format.
struct TextRun {
    int begin = 0;
    int end = 0;
    std::optional<uint32_t> color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct LineMetrics {
    double x = 0;
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

// A field has one format, for the text it holds and for any it is given. Positions count 16-bit units. In every
// font a line is 1.2 times the size high, with the capitals in its middle. Util::setText sets text and fits it.
class TextField : public DisplayObject {
public:
    static constexpr const char* CHANGE = "change";
    static constexpr const char* SCROLL = "scroll";
    // The free margin inside each edge of the box.
    static constexpr double GUTTER = 2;

    explicit TextField(double boxWidth = 100, double boxHeight = 100);
    ~TextField() override;

    std::string className() const override { return "TextField"; }

    const std::string& text() const { return _text; }
    void setText(std::string text);
    void appendText(std::string_view text);
    int length() const;
    // Understands <b>, <i>, <u>, <font color>, <br>, <p> and the XML entities; drops other tags.
    void setHtmlText(std::string_view html);
    // Holds until the text is next set.
    void colorRange(uint32_t color, int begin, int end);

    const TextFormat& textFormat() const { return _format; }
    void setTextFormat(TextFormat format);
    void setFontSize(double size);
    // Also drops a gradient.
    void setTextColor(uint32_t color);
    // The size that fitting starts from, however far an earlier text was shrunk; unset until the first fitting.
    std::optional<double> designedSize() const { return _designedSize; }
    void setDesignedSize(std::optional<double> size) { _designedSize = size; }
    // Whether the format's font is one of the game's own. Drawing does not depend on it.
    bool embedFonts() const { return _embedFonts; }
    void setEmbedFonts(bool embedded) { _embedFonts = embedded; }

    bool multiline() const { return _multiline; }
    void setMultiline(bool multiline) { _multiline = multiline; }
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap);
    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize mode);
    VerticalAlign verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(VerticalAlign align);

    // The box before the field's scale.
    double boxWidth() const { return _boxWidth; }
    double boxHeight() const { return _boxHeight; }
    void setBoxSize(double width, double height);
    // The box in the parent's space; setting these resizes the box and leaves the scale.
    double width() const override;
    double height() const override;
    void setWidth(double width) override;
    void setHeight(double height) override;

    // The extent of the laid-out text, its outline's width included, before the field's scale.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Whether wrapping had to break a word that is wider than the box.
    bool breaksAWord() const;
    LineMetrics getLineMetrics(int line) const;
    // In the field's space; nothing for a line break or a position outside the text.
    std::optional<Rect> getCharBoundaries(int index) const;

    // How far the widest line runs past the box.
    double maxScrollH() const;
    // The first line shown, from 1. SCROLL is dispatched when it or its maximum changes.
    int scrollV() const { return _scrollV; }
    int maxScrollV() const;
    void setScrollV(int line);

    // An input field takes the stage's focus when tapped, then typing at its end, and dispatches CHANGE.
    bool isInput() const { return _input; }
    void setInput(bool input) { _input = input; }
    // Characters that typing cannot enter.
    void setRefusedCharacters(std::string characters) { _refused = std::move(characters); }
    void type(std::string_view characters);
    void eraseLast();
    // Marks the whole text, so that the next character typed replaces it and an erase clears it.
    void selectAll();
    void clearSelection();
    bool allSelected() const { return _allSelected; }

protected:
    // The box, and any ink that overflows it.
    Rect contentBounds() const override;
    void paintContent(Canvas& canvas) const override;

private:
    const TextLayout& layout() const;
    void relayOut();
    void followText();
    int visibleLines() const;
    // Where the first line of the whole text begins.
    Point textOrigin() const;

    std::string _text;
    std::vector<TextRun> _runs;
    TextFormat _format;
    std::optional<double> _designedSize;
    std::string _refused;
    double _boxWidth;
    double _boxHeight;
    AutoSize _autoSize = AutoSize::None;
    VerticalAlign _verticalAlign = VerticalAlign::Top;
    int _scrollV = 1;
    int _announcedMaxScroll = 1;
    bool _embedFonts = false;
    bool _multiline = false;
    bool _wordWrap = false;
    bool _input = false;
    bool _allSelected = false;
    mutable std::unique_ptr<TextLayout> _layout;
};

} // namespace clips
