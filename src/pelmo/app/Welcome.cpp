// The game's name and a waving gopher, on the overlay.
#include "pelmo/app/Welcome.h"

#include "platform/clips/Library.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "zeph/AppBase.h"

namespace {

constexpr const char* GOPHER = "kit_gopherWave";
constexpr Point GOPHER_CENTER{0, 470};
constexpr double GOPHER_HEIGHT = 340;

} // namespace

void showWelcome(const std::string& title) {
    clips::Stage& stage = clips::Stage::instance();
    const auto screen = make<clips::Sprite>();
    screen->setName("welcome");
    // Puts the origin in the middle of the stage, so the children's x runs from minus half the
    // width.
    screen->setX(stage.stageWidth() / 2.0);
    // The factor 1.0 keeps the division from being done in whole numbers.
    screen->setScale(1.0 * stage.stageHeight() / AppBase::ScreenHeight);
    stage.addChild(screen);

    const auto heading = make<clips::TextField>(AppBase::ScreenWidth, 140);
    heading->setTextFormat(
        {.font = "Cherry Bomb", .size = 96, .color = 0xFFFFFF, .align = clips::TextAlign::Center, .outline = 0x1D4A1A});
    heading->setText(title);
    heading->setPosition({AppBase::ScreenWidth / -2.0, 110});
    screen->addChild(heading);

    const Ref<clips::MovieClip> gopher = clips::Library::create(GOPHER);
    gopher->setScale(GOPHER_HEIGHT / gopher->height());
    // Brings the middle of the clip's bounds, not its origin, to GOPHER_CENTER. A clip 170 high is
    // scaled by 2; with its bounds centred at (10, 85) it is placed at (-20, 300).
    gopher->setPosition(GOPHER_CENTER - gopher->bounds().center() * gopher->scaleX());
    gopher->play();
    screen->addChild(gopher);
}
