// A scrolling, read-only log of coloured lines.
#pragma once

#include "platform/clips/Sprite.h"

#include <span>
#include <vector>

class Dict;
class SimpleScrollbar;
class SimpleStaticText;
class Value;

// The view follows the newest line, except while the scrollbar's thumb is held. It keeps the newest lines only, so
// that a run that logs without end costs no more than a few screens of history, and a frame that adds lines lays out
// no more than those.
class SimpleLog : public clips::Sprite {
public:
    struct Item {
        std::string text;
        uint32_t color;
    };

    // The texts of the lines kept: once they come to twice as much, the oldest go until they fit again. A longer line
    // keeps its head.
    static constexpr size_t MOST_KEPT_BYTES = 16 * 1024;

    // Adds an item to lines kept so, whose texts come to `bytes`; tells whether the oldest went.
    static bool keepNewest(std::vector<Item>& items, size_t& bytes, Item item);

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
    void showKept();

    Ref<const Dict> _style;
    Ref<SimpleStaticText> _text;
    Ref<SimpleScrollbar> _scrollBar;
    std::vector<Item> _kept;
    size_t _keptBytes = 0;
    int _textLength = 0;
    bool _pinned = false;
};
