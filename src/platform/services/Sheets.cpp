// What the stand-ins' own screens have in common.
#include "platform/services/Sheets.h"

#include "platform/clips/InputEvents.h"
#include "platform/clips/Library.h"
#include "platform/clips/Stage.h"

namespace platform::Sheets {
namespace {

using clips::MouseEvent;

constexpr double DESIGN_HEIGHT = 768;
constexpr uint32_t DIM_COLOR = 0x101A6E;
constexpr double DIM_ALPHA = 0.7;
constexpr double PRESSED_SCALE = 0.92;

} // namespace

Ref<clips::MovieClip> open(clips::Sprite& sheet, const char* linkage) {
    clips::Stage& screen = clips::Stage::instance();
    const Rect whole(0, 0, screen.stageWidth(), screen.stageHeight());
    sheet.graphics().fillRect(whole, DIM_COLOR, DIM_ALPHA);

    const auto clip = clips::Library::create(linkage);
    clip->setPosition(whole.center());
    clip->setScale(screen.stageHeight() / DESIGN_HEIGHT);
    sheet.addChild(clip);
    screen.addChild(Ref<clips::Sprite>(&sheet));
    return clip->clip("inst_page");
}

void wireButton(const Ref<clips::MovieClip>& button, const Callback<>& onTap) {
    const auto scaleTo = [face = button.get()](double scale) {
        return Listener(face, [face, scale] { face->setScale(scale); });
    };
    button->setMouseChildren(false);
    button->keep(button->addEventListener(MouseEvent::MOUSE_DOWN, scaleTo(PRESSED_SCALE)));
    button->keep(button->addEventListener(MouseEvent::MOUSE_UP, scaleTo(1)));
    button->keep(button->addEventListener(MouseEvent::MOUSE_OUT, scaleTo(1)));
    button->keep(button->addEventListener(MouseEvent::CLICK, [onTap] { onTap(); }));
}

} // namespace platform::Sheets
