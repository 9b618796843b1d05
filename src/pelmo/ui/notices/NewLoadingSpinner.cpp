// A ring that turns, with the word for loading under it.
#include "pelmo/ui/notices/NewLoadingSpinner.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// The word keeps this far inside each side of the panel, clear of its frame.
constexpr double PANEL_MARGIN = 16;

// The caption's field is wider than the panel; a long word shrinks to the panel rather than to the field.
void narrowToPanel(clips::TextField& field, const clips::Sprite& clip, const clips::DisplayObject& panel) {
    const Rect room = panel.getBounds(clip);
    const Rect box = field.getBounds(clip);
    const double width = room.width - 2 * PANEL_MARGIN;
    if (width <= 0 || width >= box.width) return;
    field.setX(field.x() + (room.x + PANEL_MARGIN - box.x));
    field.setWidth(width);
}

} // namespace

NewLoadingSpinner::NewLoadingSpinner(double spinSeconds) {
    setName("spinner");
    const auto clip = ClipLayout::createClip("link_LoadingSpinner");
    const auto label = clip->clip("inst_loadingTxt");
    const auto panel = clip->getChildByName("inst_panel");
    if (panel) {
        narrowToPanel(*label->field("inst_text"), *clip, *panel);
        addImage(GlimUtils::displayObjectToTexture(panel));
    }
    const auto ring = addImage(GlimUtils::displayObjectToTexture(clip->part("inst_spinnerRing")));
    _turning = GenericEaser::ease(ring, spinSeconds)->addProp("rotation", 0, 360);
    _turning->Repeat = _turning->Reset = _turning->ActualTime = true;
    // It may turn as long as what it waits for is slow: ambient motion.
    ring->setAmbient(true);

    const Point place = label->position();
    Util::setMaskText(label, L["LOADING"]);
    addImage(GlimUtils::displayObjectToTexture(label), place.x, place.y);
}

void NewLoadingSpinner::cleanup() {
    if (_turning) _turning->stop();
    GlimUtils::disposeAtlases(this);
    removeChildren();
}
