// The little HTML that a text field understands.
#pragma once

#include "platform/clips/TextField.h"

namespace clips {

struct MarkedUpText {
    std::string text;
    // Outer stretches come before those inside them.
    std::vector<TextRun> runs;
};

// Never fails: unknown tags are dropped, and open ones run to the end.
MarkedUpText parseMarkedUpText(std::string_view html);

} // namespace clips
