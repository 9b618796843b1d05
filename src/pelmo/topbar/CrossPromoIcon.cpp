// The picture of another game, under the token counter; a tap shows its advertisement.
#include "pelmo/topbar/CrossPromoIcon.h"

#include "base/Value.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTexture.h"
#include "pelmo/assets/CrossPromoIcons.h"
#include "pelmo/native/ChartboostInterface.h"
#include "zeph/easing/GenericEaser.h"

// Fetches a promotion, shows its picture and opens its advertisement on a tap. `update` notes the
// promotion's name and asks for the picture; `showPicture` reveals the icon when it arrives.
// Visibility doubles as the state: while the icon shows, `update` does nothing, so `hide` must
// come before another choice.
CrossPromoIcon::CrossPromoIcon(double side)
    : _side(side) {
    setName("crossPromo");
    hide();
    keep(addEventListener(MouseEvent::MOUSE_DOWN, {this, &CrossPromoIcon::onClick}));
}

void CrossPromoIcon::update() {
    if (visible()) return;
    const Value promotion = ChartboostInterface::getBestCrossPromoToShow();
    if (!promotion["icon"].isSet() || !promotion["name"].isSet()) return;
    _placement = promotion["name"].asString();
    CrossPromoIcons::retrieveIcon(promotion["icon"].asString(), {this, &CrossPromoIcon::showPicture});
}

void CrossPromoIcon::showPicture(const Ref<GlimTexture>& texture) {
    // Without a picture the icon stays hidden, so the next `update` tries again.
    if (!texture) return;
    removeChildren();
    // The longer side decides: with a side of 60, a 120 by 90 picture is scaled by 0.5 to 60 by
    // 45. The 1.0 prevents a division by zero for an empty texture.
    addChild(make<GlimImage>(texture))->setScale(_side / std::max({texture->width(), texture->height(), 1.0}));
    setVisible(true);
    GenericEaser::ease(Ref<GlimElement>(this), 0.2)->addProp("alpha", 0, 1);
    ChartboostInterface::showedCrossPromo(_placement);
}

void CrossPromoIcon::onClick() {
    ChartboostInterface::showInterstitial(_placement);
}
