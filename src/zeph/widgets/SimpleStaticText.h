// A text that cannot be edited, styled from the sheet.
#pragma once

#include "platform/clips/TextField.h"
#include "zeph/widgets/SimpleStyle.h"

// Builds a text field whose whole look comes from one style entry, read once in the constructor;
// the text is set last, after the format, wrapping and auto-sizing that decide its layout.
class SimpleStaticText : public clips::TextField {
public:
    SimpleStaticText(std::string text, const Value& selector) {
        const Ref<const Dict> style = SimpleStyle::getStylesheet(selector);
        setTextFormat(SimpleStyle::textFormat(*style));
        setMultiline(style->get("multiline").asBool());
        setWordWrap(multiline());
        setEmbedFonts(style->get("embed").asBool());
        setAlpha(style->get("alpha").asNumber(1));
        setAutoSize(clips::AutoSize::Left);
        setText(std::move(text));
    }
};
