// A scrolling, read-only log of coloured lines.
#include "zeph/widgets/SimpleLog.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "zeph/widgets/SimpleScrollbar.h"
#include "zeph/widgets/SimpleStaticText.h"

// Shows coloured lines in a text field beside a scroll bar and keeps just the newest of them,
// within a limit in bytes. New lines go through keepNewest() into `_kept`; they are appended to
// the field, or the whole field is laid out anew when old lines were dropped. `_textLength` counts
// the characters shown, and the colour ranges depend on it, so it has to change together with the
// text. Field and bar report their scrolling to each other, and setDims() has to build the bar
// before updateScroll() can use it.
SimpleLog::SimpleLog(int width, int height, const Value& style)
    : _style(SimpleStyle::getStylesheet(style))
    , _text(make<SimpleStaticText>("", _style->get("textstyle"))) {
    _text->setAutoSize(clips::AutoSize::None);
    _text->setMultiline(true);
    _text->setWordWrap(true);
    addChild(_text);
    setDims(width, height);
    keep(_text->addEventListener(clips::TextField::SCROLL, {this, &SimpleLog::updateScroll}));
}

namespace {

// Whole characters, from its start.
std::string headOf(std::string text, size_t most) {
    if (text.size() <= most) return text;
    size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

} // namespace

bool SimpleLog::keepNewest(std::vector<Item>& items, size_t& bytes, Item item) {
    // One byte is left for the line's newline, so a single item never exceeds the limit and the
    // trimming below always spares the newest.
    item.text = headOf(std::move(item.text), MOST_KEPT_BYTES - 1);
    bytes += item.text.size() + 1;
    items.push_back(std::move(item));
    // Trimming waits for twice the limit and then goes down to the limit itself, so the costly new
    // layout comes once in many lines and not with each one.
    if (bytes <= 2 * MOST_KEPT_BYTES) return false;
    size_t gone = 0;
    while (bytes > MOST_KEPT_BYTES) bytes -= items[gone++].text.size() + 1;
    items.erase(items.begin(), items.begin() + static_cast<ptrdiff_t>(gone));
    return true;
}

void SimpleLog::addItem(const std::string& text, uint32_t color) {
    addItems({{Item{text, color}}});
}

void SimpleLog::addItems(std::span<const Item> items) {
    bool trimmed = false;
    // The `|=` does not short-circuit, so every item is kept even after one has caused a trim.
    for (const Item& item : items) trimmed |= keepNewest(_kept, _keptBytes, item);
    if (trimmed) return showKept();
    // Nothing was dropped, so the last entries are exactly the new ones. They are read from
    // `_kept` because their texts may have been shortened there.
    const std::span added = std::span(_kept).last(items.size());
    std::string text;
    for (const Item& item : added) text += item.text + "\n";
    _text->appendText(text);
    for (const Item& item : added) {
        // Ranges count characters, while `_keptBytes` counts bytes. With 10 characters shown,
        // "abc" gets the range 10 to 14, its newline included.
        const int start = std::exchange(_textLength, _textLength + Text::length(item.text) + 1);
        _text->colorRange(item.color, start, _textLength);
    }
    // The log follows its newest line, except while the user drags the bar.
    if (!_pinned) _text->setScrollV(_text->maxScrollV());
}

// Lays the kept lines out anew, once the oldest have gone.
void SimpleLog::showKept() {
    std::string text;
    text.reserve(_keptBytes);
    for (const Item& item : _kept) text += item.text + "\n";
    _text->setText(std::move(text));
    // The field was filled from scratch, so the ranges are counted from zero again.
    _textLength = 0;
    for (const Item& item : _kept) {
        const int start = std::exchange(_textLength, _textLength + Text::length(item.text) + 1);
        _text->colorRange(item.color, start, _textLength);
    }
    if (!_pinned) _text->setScrollV(_text->maxScrollV());
    updateScroll();
}

void SimpleLog::clear() {
    _kept.clear();
    _keptBytes = 0;
    _textLength = 0;
    _text->setText("");
    // Lines are counted from 1, not 0.
    _text->setScrollV(1);
    updateScroll();
}

const std::string& SimpleLog::getText() const {
    return _text->text();
}

void SimpleLog::setDims(int width, int height) {
    SimpleStyle::drawBox(graphics(), *_style, width, height);
    removeChild(_scrollBar);
    _scrollBar = make<SimpleScrollbar>(height, _style->get("scrollbar"));
    _scrollBar->setX(width - _scrollBar->Width);
    addChild(_scrollBar);
    // The text gets the width that the bar leaves: 300 wide with a bar of 15 makes 285.
    _text->setBoxSize(_scrollBar->x(), height);

    // The bar keeps these subscriptions itself, so they go with it when the next setDims()
    // replaces it.
    _scrollBar->keep(_scrollBar->addEventListener(SimpleEvent::SCROLLED,
                                                  {this, [this] { _text->setScrollV(toInt(_scrollBar->getPos())); }}));
    _scrollBar->keep(_scrollBar->addEventListener(SimpleEvent::SCROLLING, {this, [this] { _pinned = true; }}));
    _scrollBar->keep(_scrollBar->addEventListener(SimpleEvent::DONESCROLLING, {this, [this] { _pinned = false; }}));
    // The new bar knows neither the range nor the position of the text yet.
    updateScroll();
}

void SimpleLog::scrollBy(int lines) {
    _scrollBar->setPos(_text->scrollV() + lines);
}

void SimpleLog::updateScroll() {
    // The range comes first, so that the position is set against the current number of lines.
    _scrollBar->setRange(1, _text->maxScrollV());
    _scrollBar->setPos(_text->scrollV());
}
