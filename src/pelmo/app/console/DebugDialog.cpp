/*
 * Builds a grey box out of filled rectangles and centred text, laid out in fixed units, and scales
 * the whole sprite to the stage. The constructor wires Cancel to close and adds the sprite to the
 * stage last, once its size and place are set. Handlers given to onOK join the listeners of the OK
 * button, and the panel stays open after OK unless a handler calls close.
 */
#include "pelmo/app/console/DebugDialog.h"

#include "platform/InputEvents.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"

namespace {

constexpr double WIDTH = 300;
constexpr double HEIGHT = 200;
// Centres the panel across the 1024-wide layout: (1024 - 300) / 2 = 362.
constexpr double LEFT = 362;
constexpr double TOP = 100;
constexpr double BUTTON_WIDTH = 150;
constexpr double BUTTON_HEIGHT = 40;
constexpr double MESSAGE_SIZE = 20;
constexpr double BUTTON_SIZE = 24;

Ref<clips::TextField> label(const std::string& text, double size, uint32_t color, double width, double height) {
    const auto field = make<clips::TextField>();
    field->setTextFormat({.font = "_sans", .size = size, .color = color, .align = clips::TextAlign::Center});
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setBoxSize(width, height);
    field->setText(text);
    // The caption is not to be a click's target itself: the listeners sit on the button sprite
    // that holds it.
    field->setMouseEnabled(false);
    return field;
}

Ref<clips::Sprite> button(const std::string& text, double x) {
    const auto target = make<clips::Sprite>();
    target->setName(text);
    target->graphics().fillRect({0, 0, BUTTON_WIDTH, BUTTON_HEIGHT}, 0xDDDDDD);
    target->addChild(label(text, BUTTON_SIZE, 0x3366FF, BUTTON_WIDTH, BUTTON_HEIGHT));
    // Measured from the panel's corner: at x 0 and 150 the two buttons fill the width of 300 side
    // by side, with their tops at 200 - 40 = 160.
    target->setPosition({x, HEIGHT - BUTTON_HEIGHT});
    return target;
}

} // namespace

DebugDialog::DebugDialog(const std::string& message)
    : OKButton(button("OK", 0))
    , CancelButton(button("Cancel", WIDTH / 2)) {
    constexpr double MESSAGE_LEFT = 10;
    constexpr double MESSAGE_TOP = 20;
    setName("debug_dialog");
    graphics().fillRect({0, 0, WIDTH, HEIGHT}, 0xDDDDDD);
    const auto text = label(message, MESSAGE_SIZE, 0x000000, WIDTH - 2 * MESSAGE_LEFT, HEIGHT - BUTTON_HEIGHT - 10);
    text->setPosition({MESSAGE_LEFT, MESSAGE_TOP});
    addChild(text);
    addChild(OKButton);
    addChild(CancelButton);
    keep(CancelButton->addEventListener(clips::MouseEvent::CLICK, {this, &DebugDialog::onClickCancel}));

    // In the game's own 1024-wide space, scaled to the height and centred, like the rest of the game.
    clips::Stage& stage = clips::Stage::instance();
    const double scale = static_cast<double>(stage.stageHeight()) / AppBase::ScreenHeight;
    setScale(scale);
    // With a stage 2400 wide and a scale of 2, the game's space takes 2048, the margin is 176 and
    // the panel starts at 176 + 724 = 900.
    setPosition({(stage.stageWidth() - AppBase::ScreenWidth * scale) / 2 + LEFT * scale, TOP * scale});
    stage.addChild(this);
}

void DebugDialog::onOK(const Callback<>& handler) {
    // Adds a listener and replaces none, so after two calls one click runs both handlers.
    keep(OKButton->addEventListener(clips::MouseEvent::CLICK, {this, [handler] { handler(); }}));
}

void DebugDialog::close() {
    removeFromParent();
}
