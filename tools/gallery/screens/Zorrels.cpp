// The two celebrations, caught in mid-dance, standing as over the won hole's dialog: on its backdrop, in the layer of
// dialogs, beneath the top bar.
#include "gallery/Screen.h"
#include "glimmet/GlimStage.h"
#include "pelmo/effects/characters/HoleInOutAnimation.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"

namespace {

WeakRef<InstanceNamedAnimation> shown;

void celebrate(drive::Session& session, int stars, int frame) {
    BlurOverlays::addBlurOverlay();
    const auto party =
        GlimStage::current()->getDefaultUILayer()->addChild(HoleInOutAnimation::getHoleOutAnimationForResult(stars));
    shown = party;
    party->Play();
    session.waitUntil([&] { return party->currentFrame() >= frame; }, 10);
    party->Pause();
}

void endCelebration() {
    if (const auto party = shown.lock()) party->Cleanup();
    BlurOverlays::removeBlurOverlay();
}

const Screen small(
    "celebration-small", [](drive::Session& session) { celebrate(session, 1, 48); }, &endCelebration);
const Screen big(
    "celebration-big", [](drive::Session& session) { celebrate(session, 3, 67); }, &endCelebration);

} // namespace
