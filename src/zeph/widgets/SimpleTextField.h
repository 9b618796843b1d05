// A plain one-line text input.
#pragma once

#include "platform/clips/Sprite.h"

class Value;

namespace clips {
class KeyEvent;
}

// While it is active and has the focus it keeps every key from its containers, and reports Enter, Tab, Up and Down as
// SimpleEvents.
class SimpleTextField : public clips::Sprite {
public:
    SimpleTextField(int width, int height, const Value& style);

    const std::string& getInput() const;
    void clear();
    void setTextColor(uint32_t color);

    const Ref<clips::TextField> Text;
    bool Active = true;
    // Characters whose keys it leaves alone.
    std::vector<int> EventPassthroughCodes;

private:
    void onKeyDown(clips::KeyEvent& event);
};
