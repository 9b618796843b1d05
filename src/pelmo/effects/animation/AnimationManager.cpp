/*
 * Steps the registered animations from a single frame listener. They are grouped by frame time,
 * and each group gathers measured seconds until one frame time is full, then advances its members
 * once. Completions run after all the groups have been stepped, from a list that is emptied first,
 * so one queued by another completion waits for the next update.
 */
#include "pelmo/effects/animation/AnimationManager.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "pelmo/effects/animation/Animation.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace {

// Takes out one entry only: an animation registered twice needs two removals.
bool removeFirst(std::vector<Ref<Animation>>& animations, const Ref<Animation>& animation) {
    const auto found = std::find(animations.begin(), animations.end(), animation.get());
    if (found == animations.end()) return false;
    animations.erase(found);
    return true;
}

} // namespace

AnimationManager& AnimationManager::instance() {
    Ref<AnimationManager>& manager = immortal<Ref<AnimationManager>>();
    if (!manager) {
        manager = make<AnimationManager>();
        manager->_frames = TimeMan::frameListen({manager, &AnimationManager::update}, true);
    }
    return *manager;
}

void AnimationManager::registerAnimation(const Ref<Animation>& animation) {
    _trackers[animation->getFrameRate()].animations.push_back(animation);
}

// The group is looked up by the animation's present frame rate, so unregister it before changing
// that value, or it stays in its old group.
void AnimationManager::unRegisterAnimation(const Ref<Animation>& animation) {
    const auto tracker = _trackers.find(animation->getFrameRate());
    if (tracker != _trackers.end() && removeFirst(tracker->second.animations, animation)) return;
    Console::info("Attempted to remove animation " + animation->toString() +
                  (tracker == _trackers.end() ? " but there are no animations at framerate "
                                              : " but it was not registered at framerate ") +
                  numberToText(animation->getFrameRate()));
}

void AnimationManager::completeOnNextFrame(const Ref<Animation>& animation) {
    _completingAnimations.push_back(animation);
}

void AnimationManager::removeFromCompletion(const Ref<Animation>& animation) {
    removeFirst(_completingAnimations, animation);
}

void AnimationManager::update(const UpdateEvent& event) {
    if (TimeMan::isPaused()) return;
    for (auto& [frameTime, tracker] : _trackers) updateAnims(tracker, frameTime, event.UpdateActualDelta);
    const Animations completing = std::exchange(_completingAnimations, {});
    for (const auto& animation : completing | std::views::reverse) animation->Complete();
}

void AnimationManager::updateAnims(AnimationTracker& tracker, double frameTime, double timeDelta) {
    tracker.elapsed += timeDelta;
    if (tracker.elapsed < frameTime) return;
    // Keeps the remainder and drops whole frames missed: with a frame time of 0.04 and 0.10
    // gathered, 0.02 stays and the animations advance once.
    tracker.elapsed = std::fmod(tracker.elapsed, frameTime);
    // Walking a copy lets animations be registered or unregistered during the pass. One removed
    // meanwhile is kept alive by the copy and still gets this step.
    _advancing = tracker.animations;
    for (const auto& animation : _advancing | std::views::reverse) animation->advanceFrame();
    _advancing.clear();
}
