// Darken the whole screen, and keep the pointer from all that lies behind.
#include "pelmo/ui/notices/Dimmer.h"

#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/TolvanePelmo.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"

namespace {

Rect visibleScreen() {
    return {static_cast<double>(AppBase::VisibleOffset), 0, static_cast<double>(AppBase::VisibleWidth),
            AppBase::ScreenHeight};
}

// Being the topmost thing under the pointer is all that it takes to shield what lies behind.
void reportTaps(EventDispatcher& dimmer, const Callback<>& onClick) {
    dimmer.keep(dimmer.addEventListener(Util::TouchClickEvent, [onClick] { onClick(); }));
}

} // namespace

NewDimmer::NewDimmer(const Callback<>& onClick, double alpha) {
    const Rect screen = visibleScreen();
    const auto shade = addChild(make<GlimRect>(screen.width, screen.height, 0x000000));
    shade->setX(screen.x);
    shade->setAlpha(alpha);
    reportTaps(*this, onClick);
    // On a window dragged to another shape it darkens, and shields, the whole screen still.
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED, {this, [rect = shade.get()] {
                                                                                     const Rect now = visibleScreen();
                                                                                     rect->setX(now.x);
                                                                                     rect->setScaleX(now.width /
                                                                                                     rect->width());
                                                                                 }}));
}

Ref<NewDimmer> NewDimmer::addDimmer(const Callback<>& onClick, double alpha) {
    return TolvanePelmo::GameStage->getLayerOverlay()->addChild(make<NewDimmer>(onClick, alpha));
}

Dimmer::Dimmer(const Callback<>& onClick, double alpha) {
    graphics().fillRect(visibleScreen(), 0x000000, alpha);
    reportTaps(*this, onClick);
}

Ref<Dimmer> Dimmer::addDimmer(const Callback<>& onClick, double alpha) {
    const auto dimmer = make<Dimmer>(onClick, alpha);
    TolvanePelmo::ModalOverlay->addChild(dimmer);
    return dimmer;
}
