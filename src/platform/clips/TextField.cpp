/*
 * Holds a box of text with its format, and measures, scrolls, edits and paints it through a layout
 * that is built on demand. Changes to text, format or box drop the layout, and the next
 * measurement or painting builds it anew. An automatic size then refits the box, and scrolling is
 * clamped to the new line count. Typing and erasing go through the same setters and dispatch
 * CHANGE afterwards.
 */
#include "platform/clips/TextField.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/clips/Stage.h"
#include "platform/clips/format/MarkedUpText.h"
#include "platform/clips/render/Canvas.h"
#include "platform/clips/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace clips {

TextField::TextField(double boxWidth, double boxHeight)
    : _boxWidth(boxWidth)
    , _boxHeight(boxHeight) {}

// Defined here because the header only declares TextLayout, and destroying the pointer to it needs
// the full type.
TextField::~TextField() = default;

void TextField::setText(std::string text) {
    // Equal text still goes on when there are runs, since setting plain text must remove them.
    if (text == _text && _runs.empty()) return;
    _allSelected = false;
    _text = std::move(text);
    _runs.clear();
    relayOut();
}

void TextField::appendText(std::string_view text) {
    // The runs stay: added text does not shift the positions before it.
    _text += text;
    relayOut();
}

int TextField::length() const {
    return Text::length(_text);
}

void TextField::setHtmlText(std::string_view html) {
    MarkedUpText parsed = parseMarkedUpText(html);
    _text = std::move(parsed.text);
    _runs = std::move(parsed.runs);
    relayOut();
}

void TextField::colorRange(uint32_t color, int begin, int end) {
    _runs.push_back({begin, end, color});
    // A colour does not alter the measurements, so the box and the scroll position need no update,
    // but the layout was built with the old runs.
    _layout.reset();
    invalidate();
}

void TextField::setTextFormat(TextFormat format) {
    if (format == _format) return;
    _format = std::move(format);
    relayOut();
}

void TextField::setFontSize(double size) {
    if (std::exchange(_format.size, size) != size) relayOut();
}

void TextField::setTextColor(uint32_t color) {
    _format.color = color;
    _format.gradient.clear();
    relayOut();
}

void TextField::setWordWrap(bool wrap) {
    if (std::exchange(_wordWrap, wrap) != wrap) relayOut();
}

void TextField::setAutoSize(AutoSize mode) {
    _autoSize = mode;
    relayOut();
}

void TextField::setVerticalAlign(VerticalAlign align) {
    // Alignment only enters through textOrigin, so the layout stays valid.
    _verticalAlign = align;
    invalidate();
}

void TextField::setBoxSize(double width, double height) {
    _boxWidth = width;
    _boxHeight = height;
    relayOut();
}

double TextField::width() const {
    return matrix().transformBounds({0, 0, _boxWidth, _boxHeight}).width;
}

double TextField::height() const {
    return matrix().transformBounds({0, 0, _boxWidth, _boxHeight}).height;
}

void TextField::setWidth(double width) {
    // The inverse of the scale: at scale 2, a width of 200 gives a box of 100. A mirrored field
    // has a negative scale, hence the absolute value, and a scale of 0 cannot be divided by.
    setBoxSize(scaleX() == 0 ? width : width / std::abs(scaleX()), _boxHeight);
}

void TextField::setHeight(double height) {
    setBoxSize(_boxWidth, scaleY() == 0 ? height : height / std::abs(scaleY()));
}

double TextField::textWidth() const {
    return layout().width();
}

double TextField::textHeight() const {
    return layout().height();
}

int TextField::numLines() const {
    return layout().lineCount();
}

bool TextField::breaksAWord() const {
    return layout().breaksAWord();
}

LineMetrics TextField::getLineMetrics(int line) const {
    LineMetrics metrics = layout().metrics(line);
    metrics.x += GUTTER;
    return metrics;
}

std::optional<Rect> TextField::getCharBoundaries(int index) const {
    const auto box = layout().characterBox(index);
    return box ? std::optional(box->translated(textOrigin())) : std::nullopt;
}

double TextField::maxScrollH() const {
    constexpr double ROUNDING_NOISE = 1e-6;
    const double needed = textWidth() + _format.leftMargin + _format.rightMargin + 2 * GUTTER;
    // Text 108.3 wide with no margins needs 112.3, so a box of 100 gives 13. Without the noise
    // term, an excess of a billionth would round up to a whole unit.
    return std::max(0.0, std::ceil(needed - _boxWidth - ROUNDING_NOISE));
}

int TextField::maxScrollV() const {
    // Ten lines with four visible give 7, at which the tenth is the last one shown.
    return std::max(1, numLines() - visibleLines() + 1);
}

void TextField::setScrollV(int line) {
    const int last = maxScrollV();
    line = std::clamp(line, 1, last);
    // A changed maximum is announced even when the line stays. Both values are stored before the
    // event, so a listener that sets the same line again stops here.
    if (line == _scrollV && last == _announcedMaxScroll) return;
    _scrollV = line;
    _announcedMaxScroll = last;
    invalidate();
    dispatchEvent(SCROLL);
}

void TextField::type(std::string_view characters) {
    std::u32string typed = Text::decode(characters);
    const std::u32string refused = Text::decode(_refused);
    std::erase_if(typed, [&](char32_t character) { return refused.find(character) != refused.npos; });
    // When every character was refused, marked text survives and no CHANGE is sent.
    if (typed.empty()) return;
    if (_allSelected) setText({});
    appendText(Text::encode(typed));
    dispatchEvent(CHANGE);
}

void TextField::eraseLast() {
    if (_text.empty()) return;
    setText(_allSelected ? std::string() : Text::left(_text, length() - 1));
    dispatchEvent(CHANGE);
}

void TextField::selectAll() {
    if (_text.empty() || std::exchange(_allSelected, true)) return;
    invalidate();
}

void TextField::clearSelection() {
    if (std::exchange(_allSelected, false)) invalidate();
}

Rect TextField::contentBounds() const {
    const Rect box{0, 0, _boxWidth, _boxHeight};
    // An input field is clipped to its box when painted, so its ink cannot reach outside.
    if (_text.empty() || _input) return box;
    return box.united(layout().inkBounds(_scrollV - 1, visibleLines()).translated(textOrigin()));
}

void TextField::paintContent(Canvas& canvas) const {
    cairo_t* context = canvas.context();
    if (_input) {
        // The clip is set in box coordinates and so has to come before the translation.
        cairo_rectangle(context, 0, 0, _boxWidth, _boxHeight);
        cairo_clip(context);
    }
    const Point origin = textOrigin();
    cairo_translate(context, origin.x, origin.y);
    const bool focused = _input && Stage::instance().focus() == this;
    if (focused && _allSelected) {
        // The marked text lies on a pale wash of its own colour.
        const uint32_t color = _format.color;
        cairo_set_source_rgba(context, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0,
                              (color & 0xff) / 255.0, 0.25);
        for (int line = 0; line < numLines(); ++line) {
            // Taken from the layout itself, because getLineMetrics adds the gutter that the
            // translation already includes.
            const LineMetrics metrics = layout().metrics(line);
            cairo_rectangle(context, metrics.x, line * metrics.height, metrics.width, metrics.ascent + metrics.descent);
        }
        cairo_fill(context);
    }
    layout().paint(context, _scrollV - 1, visibleLines());

    if (!focused) return;
    // Typing only goes to the end, so the caret is a bar one unit wide after the last line.
    const LineMetrics last = layout().metrics(numLines() - 1);
    setSourceColor(context, _format.color);
    cairo_rectangle(context, last.x + last.width, (numLines() - 1) * last.height, 1, last.ascent + last.descent);
    cairo_fill(context);
}

const TextLayout& TextField::layout() const {
    // Whatever changes one of these arguments must reset the layout. A box of 100 leaves 96 for
    // the text.
    if (!_layout) _layout = std::make_unique<TextLayout>(_text, _format, _runs, _boxWidth - 2 * GUTTER, _wordWrap);
    return *_layout;
}

// Laying out is put off unless something depends on it now.
void TextField::relayOut() {
    _layout.reset();
    invalidate();
    // The box is refitted first, because the scroll limit depends on its height.
    if (_autoSize != AutoSize::None) followText();
    if (_scrollV > 1 || hasEventListener(SCROLL)) setScrollV(_scrollV);
}

void TextField::followText() {
    _boxHeight = textHeight() + 2 * GUTTER;
    if (_wordWrap) return;
    const double width = textWidth() + _format.leftMargin + _format.rightMargin + _format.indent + 2 * GUTTER;
    const double anchor = _autoSize == AutoSize::Center ? 0.5 : _autoSize == AutoSize::Right ? 1 : 0;
    // Uses the old width, so it must precede the assignment. When a box of 100 shrinks to 60, a
    // centred field moves right by 20 and a right-aligned one by 40, in its own units.
    if (anchor > 0) setPosition(matrix().transform({(_boxWidth - width) * anchor, 0}));
    _boxWidth = width;
    // The layout just measured was made for the old width.
    _layout.reset();
}

// A line shows when most of it is inside the box, and the first always does.
int TextField::visibleLines() const {
    constexpr double ALLOWED_OVERHANG = 0.25;
    // The leading is added because none is needed after the last line. With a height of 95, a
    // pitch of 24 and no leading, 93 / 24 + 0.25 is 4.125, so four lines show though the fourth is
    // slightly cut.
    return std::max(1, floorToInt((_boxHeight - GUTTER + _format.leading) / layout().linePitch() + ALLOWED_OVERHANG));
}

Point TextField::textOrigin() const {
    const double share = _verticalAlign == VerticalAlign::Middle   ? 0.5
                         : _verticalAlign == VerticalAlign::Bottom ? 1
                                                                   : 0;
    // The height is measured only when it matters. A box of 100 with text 36 high has 60 to spare,
    // so middle alignment starts the text at 2 + 30 = 32.
    const double slack = share > 0 ? std::max(0.0, _boxHeight - 2 * GUTTER - textHeight()) : 0;
    // Typing keeps the end of the text in view.
    return {GUTTER - (_input ? maxScrollH() : 0), GUTTER + slack * share - (_scrollV - 1) * layout().linePitch()};
}

} // namespace clips
