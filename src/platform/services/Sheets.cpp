// What the stand-ins' own screens have in common.
#include "platform/services/Sheets.h"

#include "platform/App.h"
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

// Dimmed whole, with the clip in the middle at the stage's height.
void fit(clips::Sprite& sheet, clips::MovieClip& clip) {
    const Rect whole(0, 0, stageWidth(), stageHeight());
    sheet.graphics().clear();
    sheet.graphics().fillRect(whole, DIM_COLOR, DIM_ALPHA);
    clip.setPosition(whole.center());
    clip.setScale(whole.height / DESIGN_HEIGHT);
}

} // namespace

Ref<clips::MovieClip> open(clips::Sprite& sheet, const char* linkage) {
    const auto clip = clips::Library::create(linkage);
    fit(sheet, *clip);
    sheet.addChild(clip);
    // A window dragged to another shape gets the sheet that one opened on it has.
    sheet.keep(app().addEventListener(STAGE_RESIZED, {&sheet, [&sheet, face = clip.get()] { fit(sheet, *face); }}));
    clips::Stage::instance().addChild(Ref<clips::Sprite>(&sheet));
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
