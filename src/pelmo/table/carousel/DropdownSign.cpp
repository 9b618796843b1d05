#include "pelmo/table/carousel/DropdownSign.h"

#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {
constexpr double DROP_TIME = 0.4;
constexpr double RAISE_TIME = 0.2;
// Between the screen's top edge and the plank's upper rim, as the plates of the top bar keep.
constexpr double TOP_GAP = 8;
} // namespace

DropdownSign::DropdownSign() {
    const auto plank = addChild(StoreArt::image("inst_storeTutorialPlank", {0.5, 0.2}));
    const Point size = plank->pictureSize();
    _text = addChild(StoreArt::text({size.x * 0.9, size.y * 0.7}, "", TextStyles::BROWN_STANDARD, 28, true));
    _text->setY(size.y / 2 - plank->offsetY());
    _hiddenY = -2 * size.y;
    // Hung by a point a fifth of the way down, the plank would lose its upper rim above the screen.
    _shownY = plank->offsetY() + TOP_GAP;
    setPosition(AppBase::ScreenWidth / 2.0, _hiddenY);
    setName("powerupHint");
    setInteractive(false);
}

void DropdownSign::drop(const std::string& text) {
    _text->setText(text);
    StoreArt::halt(_dropAnim);
    _dropAnim = GenericEaser::translateTo(this, x(), _shownY, DROP_TIME, GenericEaser::BOUNCE);
}

void DropdownSign::raise(const Callback<>& onUp) {
    StoreArt::halt(_dropAnim);
    if (y() <= _hiddenY) return onUp();
    GenericEaser::translateTo(this, x(), _hiddenY, RAISE_TIME, GenericEaser::POWERIN, onUp);
}
