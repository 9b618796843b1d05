// A text broken into lines, with its top-left corner at the origin.
#pragma once

#include "platform/clips/TextField.h"
#include "platform/clips/render/Typesetter.h"

#include <span>

namespace clips {

class TextLayout {
public:
    // Lines are aligned within `room` and, with `wrap`, broken to fit it.
    TextLayout(const std::string& text, const TextFormat& format, const std::vector<TextRun>& runs, double room,
               bool wrap);

    static double lineHeight(double fontSize);

    double width() const;
    double height() const;
    int lineCount() const { return static_cast<int>(_lines.size()); }
    // Whether a line begins inside a word, as wrapping does to a word longer than the room.
    bool breaksAWord() const;
    // From the top of one line to the top of the next.
    double linePitch() const;
    LineMetrics metrics(int line) const;
    std::optional<Rect> characterBox(int index) const;
    // Of lines first .. first + count - 1, with the outline.
    Rect inkBounds(int first, int count) const;
    void paint(cairo_t* context, int first, int count) const;

private:
    struct Line {
        PangoLayoutLine* glyphs;
        // Where the baseline begins.
        Point start;
        double width;
    };

    void applyAttributes(const std::vector<TextRun>& runs);
    void placeLines(double room);
    double ascent() const;
    double outlineReach() const;
    double dropDistance() const;
    std::span<const Line> lines(int first, int count) const;
    void paintOutline(cairo_t* context, const Line& line) const;
    void paintLetters(cairo_t* context, const Line& line) const;

    std::string _text;
    TextFormat _format;
    Typesetter::Layout _layout;
    std::vector<Line> _lines;
    bool _hasRuns;
};

} // namespace clips
