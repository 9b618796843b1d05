// A scrolling, read-only log of coloured lines.
#pragma once

#include "platform/clips/Sprite.h"

#include <span>

class Dict;
class SimpleScrollbar;
class SimpleStaticText;
class Value;

// The view follows the newest line, except while the scrollbar's thumb is held.
class SimpleLog : public clips::Sprite {
public:
    struct Item {
        std::string text;
        uint32_t color;
    };

    SimpleLog(int width, int height, const Value& style);

    void addItem(const std::string& text, uint32_t color);
    // Lays the text out once for all of them.
    void addItems(std::span<const Item> items);
    void clear();
    // Every item, each ended by a line break.
    const std::string& getText() const;

    void setDims(int width, int height);
    // In lines; positive is towards the end.
    void scrollBy(int lines);
    bool isPinned() const { return _pinned; }

private:
    void updateScroll();

    Ref<const Dict> _style;
    Ref<SimpleStaticText> _text;
    Ref<SimpleScrollbar> _scrollBar;
    int _textLength = 0;
    bool _pinned = false;
};
