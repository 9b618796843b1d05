/*
 * Sets up the developer tools and draws a small frame counter on the stage. consoleInit prepares
 * the text console before the game's commands are set up, and adds the counter last. From then on
 * the app's frame event drives the counter, and a click on it toggles the touch console.
 */
#include "pelmo/app/console/DevConsole.h"

#include "pelmo/app/console/ConsoleCommands.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/InputEvents.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "zeph/console/TextConsole.h"
#include "zeph/console/TouchConsole.h"

#include <fmt/format.h>

namespace DevConsole {

namespace {

// Frames a second, counted over each second of the real clock.
class FrameRateBox : public clips::Sprite {
public:
    FrameRateBox()
        : _text(make<clips::TextField>()) {
        constexpr double WIDTH = 56;
        constexpr double HEIGHT = 18;
        setName("frame_rate");
        graphics().fillRect({0, 0, WIDTH, HEIGHT}, 0x000000, 0.6);
        _text->setTextFormat({.font = "_sans", .size = 12, .color = 0xFFFFFF});
        _text->setBoxSize(WIDTH, HEIGHT);
        _text->setMouseEnabled(false);
        _text->setText("-- fps");
        addChild(_text);
        keep(addEventListener(clips::MouseEvent::CLICK, &TouchConsole::toggle));
        keep(platform::app().addEventListener(platform::ENTER_FRAME, {this, &FrameRateBox::onFrame}));
    }

private:
    void onFrame() {
        constexpr double SECOND = 1000;
        const double now = platform::Clock::milliseconds();
        ++_frames;
        // Zero means that no frame has come yet: the first span starts with the first frame, so
        // the time since construction is not counted.
        if (_since == 0) _since = now;
        if (now - _since < SECOND) return;
        // Divides by the time that really passed, as a span ends on the first frame past the
        // second: 31 frames in 1033 ms show as 30 fps.
        _text->setText(fmt::format("{:.0f} fps", _frames * SECOND / (now - _since)));
        _frames = 0;
        _since = now;
    }

    Ref<clips::TextField> _text;
    int _frames = 0;
    double _since = 0;
};

} // namespace

void consoleInit() {
    Console::init();
    Console::setTildeTrigger();
    ConsoleCommands::init();
    clips::Stage::instance().addChild(make<FrameRateBox>());
}

} // namespace DevConsole
