// A plain rectangular button that can repeat while it is held.
#include "zeph/widgets/SimplePushbutton.h"

#include "platform/clips/InputEvents.h"
#include "platform/clips/Shape.h"
#include "platform/clips/Stage.h"
#include "zeph/widgets/HoldRepeater.h"
#include "zeph/widgets/SimpleStyle.h"

using clips::MouseEvent;

namespace {

Ref<clips::Shape> look(int width, int height, const Dict& style, const std::string& prefix) {
    const auto shape = make<clips::Shape>();
    SimpleStyle::drawBox(shape->graphics(), style, width, height, prefix);
    return shape;
}

} // namespace

SimplePushbutton::SimplePushbutton(int width, int height, const Value& style)
    : SimplePushbutton(width, height, SimpleStyle::getStylesheet(style)) {}

SimplePushbutton::SimplePushbutton(int width, int height, const Ref<const Dict>& style)
    : SimpleButton(look(width, height, *style, ""), look(width, height, *style, "hover"),
                   look(width, height, *style, "down"))
    , _repeater(make<HoldRepeater>(Callback<>(this, [this] { dispatchEvent(SimpleEvent::CLICK_REPEAT); }))) {
    const auto press = [this](Event& event) {
        event.stopPropagation();
        if (!SendRepeatEvents) return;
        _repeater->press();
        // The press may end anywhere, and a later press must not bring its repeats back.
        _releases =
            clips::Stage::instance().addEventListener(MouseEvent::MOUSE_UP, {this, &SimplePushbutton::endPress});
    };
    // A press that ended elsewhere shows when the pointer comes back without it.
    const auto enter = [this](MouseEvent& event) {
        event.buttonDown ? _repeater->setPointerOver(true) : _repeater->release();
    };
    keep(addEventListener(MouseEvent::MOUSE_DOWN, {this, press}));
    keep(addEventListener(MouseEvent::MOUSE_OVER, {this, enter}));
    keep(addEventListener(MouseEvent::MOUSE_OUT, {this, [this] { _repeater->setPointerOver(false); }}));
    keep(addEventListener(MouseEvent::MOUSE_UP, {this, &SimplePushbutton::endPress}));
    keep(addEventListener(REMOVED_FROM_STAGE, {this, &SimplePushbutton::endPress}));
    keep(addEventListener(MouseEvent::CLICK, [](Event& event) { event.stopPropagation(); }));
}

void SimplePushbutton::endPress() {
    _repeater->release();
    _releases.reset();
}
