// A plain one-line text input.
#include "zeph/widgets/SimpleTextField.h"

#include "platform/InputEvents.h"
#include "platform/clips/InputEvents.h"
#include "platform/clips/TextField.h"
#include "zeph/widgets/SimpleStyle.h"

#include <algorithm>

// Draws a box, puts an input text field in it and filters the keys that bubble up from that field.
// The box is styled by the selected entry, the text by the entry that its "textstyle" names.
// onKeyDown turns four keys into events for the widget's listeners, then stops the key.
SimpleTextField::SimpleTextField(int width, int height, const Value& selector)
    : Text(make<clips::TextField>(width, height)) {
    const Ref<const Dict> style = SimpleStyle::getStylesheet(selector);
    const Ref<const Dict> textStyle = SimpleStyle::getStylesheet(style->get("textstyle"));
    SimpleStyle::drawBox(graphics(), *style, width, height);
    Text->setInput(true);
    Text->setTextFormat(SimpleStyle::textFormat(*textStyle));
    Text->setAlpha(textStyle->get("alpha").asNumber(1));
    addChild(Text);
    // Keys bubble from the focus, so they come here only while the text has it.
    keep(addEventListener(clips::KeyEvent::KEY_DOWN, {this, &SimpleTextField::onKeyDown}));
}

const std::string& SimpleTextField::getInput() const {
    return Text->text();
}

void SimpleTextField::clear() {
    Text->setText("");
}

void SimpleTextField::setTextColor(uint32_t color) {
    Text->setTextColor(color);
}

void SimpleTextField::onKeyDown(clips::KeyEvent& event) {
    static const std::map<int, const char*> REPORTED = {{platform::Key::ENTER, SimpleEvent::ENTER},
                                                        {platform::Key::TAB, SimpleEvent::TAB},
                                                        {platform::Key::UP, SimpleEvent::UP},
                                                        {platform::Key::DOWN, SimpleEvent::DOWN}};
    // A key let through here travels on untouched and is not reported either, even if it is Enter.
    // The exceptions are matched by character, the reports below by key code.
    if (!Active || std::ranges::count(EventPassthroughCodes, event.charCode) > 0) return;
    if (REPORTED.contains(event.keyCode)) dispatchEvent(REPORTED.at(event.keyCode));
    // Applies to unreported keys as well, or typing a letter could also set off a shortcut in a
    // container.
    event.stopImmediatePropagation();
}
