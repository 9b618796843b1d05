// A ring that turns, with the word for loading under it.
#include "pelmo/ui/notices/NewLoadingSpinner.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

NewLoadingSpinner::NewLoadingSpinner(double spinSeconds) {
    setName("spinner");
    const auto clip = ClipLayout::createClip("link_LoadingSpinner");
    if (const auto panel = clip->getChildByName("inst_panel")) addImage(GlimUtils::displayObjectToTexture(panel));
    const auto ring = addImage(GlimUtils::displayObjectToTexture(clip->part("inst_spinnerRing")));
    _turning = GenericEaser::ease(ring, spinSeconds)->addProp("rotation", 0, 360);
    _turning->Repeat = _turning->Reset = _turning->ActualTime = true;

    const auto label = clip->clip("inst_loadingTxt");
    const Point place = label->position();
    Util::setMaskText(label, L["LOADING"]);
    addImage(GlimUtils::displayObjectToTexture(label), place.x, place.y);
}

void NewLoadingSpinner::cleanup() {
    if (_turning) _turning->stop();
    GlimUtils::disposeAtlases(this);
    removeChildren();
}
