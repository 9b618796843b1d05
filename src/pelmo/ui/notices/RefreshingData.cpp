// The one busy indicator.
#include "pelmo/ui/notices/RefreshingData.h"

#include "base/Immortal.h"
#include "glimmet/GlimStage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/ui/notices/Dimmer.h"
#include "pelmo/ui/notices/NewLoadingSpinner.h"
#include "zeph/AppBase.h"

namespace RefreshingData {

namespace {

constexpr double RAISED_BY = 20;

struct Showing {
    Ref<NewDimmer> dimmer;
    Ref<NewLoadingSpinner> spinner;
};

} // namespace

void show(bool dimmer, double offsetX) {
    Showing& showing = immortal<Showing>();
    if (showing.spinner) return;
    if (dimmer) showing.dimmer = NewDimmer::addDimmer();
    showing.spinner = TolvanePelmo::GameStage->getLayerOverlay()->addChild(make<NewLoadingSpinner>());
    showing.spinner->setPosition(AppBase::ScreenWidth / 2.0 + offsetX, AppBase::ScreenHeight / 2.0 - RAISED_BY);
}

void showDimmed() {
    show();
}

void clear() {
    const auto [dimmer, spinner] = std::exchange(immortal<Showing>(), {});
    if (dimmer) dimmer->clear();
    if (!spinner) return;
    spinner->removeFromParent();
    spinner->cleanup();
}

bool isDimming() {
    return static_cast<bool>(immortal<Showing>().dimmer);
}

} // namespace RefreshingData
