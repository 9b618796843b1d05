// A grid with a button for each console command.
#include "zeph/console/TouchConsole.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"

namespace {

// Lays out buttons for console commands and runs a command when its button is tapped. addCommands
// turns the number of buttons already on the shared panel into a column and a row, so the panel
// must hold no other children. A tap passes the button's stored line to Console::handleInput and
// then closes the grid. Positions are in AppBase's screen units, and open fits the whole panel to
// the stage each time it is called.
constexpr double CELL_WIDTH = static_cast<double>(AppBase::ScreenWidth) / TouchConsole::MAX_COLUMNS;
constexpr double CELL_HEIGHT = static_cast<double>(AppBase::ScreenHeight) / TouchConsole::MAX_ROWS;

class TouchCommand : public clips::Sprite {
public:
    // Centres the label on the button's own origin, so that setPosition places the button's
    // middle. The text must be set before the label's size is read, and the label added before the
    // background, which is drawn around bounds().
    TouchCommand(const std::string& name, const std::string& params)
        : _command(params.empty() ? name : name + " " + params) {
        constexpr double MARGIN = 2;
        constexpr double CORNER = 10;
        const auto label = make<clips::TextField>();
        label->setTextFormat({.font = "Verdana", .size = 20, .bold = true, .align = clips::TextAlign::Center});
        label->setAutoSize(clips::AutoSize::Left);
        label->setText(name);
        label->setPosition({-label->width() / 2, -label->height() / 2});
        addChild(label);
        graphics().fillRect(bounds().inflated(MARGIN, MARGIN), 0xABABAB, 1, CORNER);
        setName(name);
        setMouseChildren(false);
        keep(addEventListener(clips::MouseEvent::CLICK, {this, &TouchCommand::run}));
    }

private:
    // The grid closes even when the parser refuses the line.
    void run() {
        Console::handleInput(_command);
        TouchConsole::close();
    }

    std::string _command;
};

struct Grid {
    Grid() {
        panel->graphics().fillRect({0, 0, AppBase::ScreenWidth, AppBase::ScreenHeight}, 0x000000, 0.8);
        panel->keep(panel->addEventListener(clips::MouseEvent::CLICK, &TouchConsole::close));
    }

    Ref<clips::Sprite> panel = make<clips::Sprite>();
};

clips::Sprite& panel() {
    return *immortal<Grid>().panel;
}

} // namespace

namespace TouchConsole {

void addCommands(const Console::CommandTable& commands) {
    for (const auto& [name, command] : commands) {
        // With 17 buttons present the next gets column 1, row 1. With 64 the column is 4, and the
        // command gets no button.
        const auto [column, row] = std::div(panel().numChildren(), MAX_ROWS);
        if (column >= MAX_COLUMNS) {
            Log::debug("No more columns available for commands...");
            continue;
        }
        const auto button = make<TouchCommand>(name, command.touchParams);
        button->setPosition({(column + 0.5) * CELL_WIDTH, (row + 0.5) * CELL_HEIGHT});
        panel().addChild(button);
    }
}

void toggle() {
    panel().stage() ? close() : open();
}

void open() {
    clips::Stage& stage = clips::Stage::instance();
    // The height decides the scale, and the width left over is split evenly. A stage narrower than
    // the scaled grid gives a negative x, which cuts both sides alike.
    const double scale = static_cast<double>(stage.stageHeight()) / AppBase::ScreenHeight;
    panel().setScale(scale);
    panel().setX((stage.stageWidth() - AppBase::ScreenWidth * scale) / 2);
    // Just above the application's own sprite, and so under the text console and the frame-rate box.
    if (!panel().stage()) stage.addChildAt(&panel(), std::min(1, stage.numChildren()));
}

void close() {
    panel().removeFromParent();
}

} // namespace TouchConsole
