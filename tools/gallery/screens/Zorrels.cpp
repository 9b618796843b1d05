// The two celebrations, caught in mid-dance.
#include "gallery/Screen.h"
#include "glimmet/GlimStage.h"
#include "pelmo/effects/characters/HoleInOutAnimation.h"

namespace {

WeakRef<InstanceNamedAnimation> shown;

void celebrate(drive::Session& session, int stars, int frame) {
    const auto party = GlimStage::current()->addChild(HoleInOutAnimation::getHoleOutAnimationForResult(stars));
    shown = party;
    party->Play();
    session.waitUntil([&] { return party->currentFrame() >= frame; }, 10);
    party->Pause();
}

void endCelebration() {
    if (const auto party = shown.lock()) party->Cleanup();
}

const Screen small(
    "celebration-small", [](drive::Session& session) { celebrate(session, 1, 48); }, &endCelebration);
const Screen big(
    "celebration-big", [](drive::Session& session) { celebrate(session, 3, 67); }, &endCelebration);

} // namespace
