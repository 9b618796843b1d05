/*
 * Gives creatures a shared way to own animations and to end. Whatever addAnimation takes in is
 * released by cleanup(), and complete() reports the end through a callback that is used once.
 */
#include "pelmo/map/creatures/MapAnimation.h"

#include "base/Numbers.h"
#include "platform/Random.h"

int MapAnimation::RollDieMinMax(int min, int max) {
    // The + 1 brings max within reach: 2 to 10 spans nine values.
    return min + toInt(platform::Random::nextForScenery() * (max - min + 1));
}

void MapAnimation::cleanup() {
    _playing = false;
    removeChildren();
    clear();
}

void MapAnimation::complete() {
    // The callback may drop the last other reference to this creature, which must outlive the
    // call.
    const Ref<MapAnimation> self = this;
    _onComplete.callOnce();
}

Ref<GlimElement> MapAnimation::handleMouseEvent(MouseEvent& event, double localX, double localY) {
    GlimElementContainer::handleMouseEvent(event, localX, localY);
    return nullptr;
}

Ref<Animation> MapAnimation::addAnimation(Ref<Animation> animation, bool addAsChild) {
    if (addAsChild) addChild(animation);
    return _animationsToCleanup.emplace_back(std::move(animation));
}

void MapAnimation::removeAnimation(Ref<Animation> animation) {
    if (!animation) return;
    animation->removeFromParent();
    std::erase(_animationsToCleanup, animation);
}

void MapAnimation::clear() {
    // The list is emptied first, so a repeated cleanup finds nothing left to do.
    for (const auto& animation : std::exchange(_animationsToCleanup, {})) animation->Cleanup();
}
