// A scrolling, read-only log of coloured lines.
#include "zeph/widgets/SimpleLog.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "zeph/widgets/SimpleScrollbar.h"
#include "zeph/widgets/SimpleStaticText.h"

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

void SimpleLog::addItem(const std::string& text, uint32_t color) {
    addItems({{Item{text, color}}});
}

void SimpleLog::addItems(std::span<const Item> items) {
    std::string added;
    for (const Item& item : items) added += item.text + "\n";
    _text->appendText(added);
    for (const Item& item : items) {
        const int start = std::exchange(_textLength, _textLength + Text::length(item.text) + 1);
        _text->colorRange(item.color, start, _textLength);
    }
    if (!_pinned) _text->setScrollV(_text->maxScrollV());
}

void SimpleLog::clear() {
    _textLength = 0;
    _text->setText("");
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
    _text->setBoxSize(_scrollBar->x(), height);

    _scrollBar->keep(_scrollBar->addEventListener(SimpleEvent::SCROLLED,
                                                  {this, [this] { _text->setScrollV(toInt(_scrollBar->getPos())); }}));
    _scrollBar->keep(_scrollBar->addEventListener(SimpleEvent::SCROLLING, {this, [this] { _pinned = true; }}));
    _scrollBar->keep(_scrollBar->addEventListener(SimpleEvent::DONESCROLLING, {this, [this] { _pinned = false; }}));
    updateScroll();
}

void SimpleLog::scrollBy(int lines) {
    _scrollBar->setPos(_text->scrollV() + lines);
}

void SimpleLog::updateScroll() {
    _scrollBar->setRange(1, _text->maxScrollV());
    _scrollBar->setPos(_text->scrollV());
}
