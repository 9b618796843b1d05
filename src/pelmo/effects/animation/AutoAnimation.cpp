/*
 * Walks a clip's timeline once, gathers a part for each child name with its placement on each
 * frame, then adds the parts in layer order and finalizes.
 */
#include "pelmo/effects/animation/AutoAnimation.h"

#include "glimmet/elements/GlimImage.h"
#include "platform/clips/MovieClip.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>

namespace {

// In the order in which they first appear.
AnimationElements sampleChildren(clips::MovieClip& clip) {
    AnimationElements parts;
    std::map<std::string, Ref<AnimationElement>> partsByName;
    for (int frame = 1; frame <= clip.totalFrames(); ++frame) {
        clip.gotoAndStop(frame);
        for (int layer = 0; layer < clip.numChildren(); ++layer) {
            const auto child = clip.getChildAt(layer);
            // The name ties a child to its part across frames. Children of the same name become
            // one part, whose picture comes from the first one seen.
            Ref<AnimationElement>& part = partsByName[child->name()];
            if (!part) {
                part = parts.emplace_back(make<AnimationElement>(child->name()));
                part->setFirstFrame(frame);
                part->setDisplayObject(child);
            }
            part->setLayer(std::max(part->getLayer(), layer));
            part->addFrame(frame, child);
        }
    }
    return parts;
}

} // namespace

AutoAnimation::AutoAnimation(const Ref<clips::MovieClip>& clip) {
    setName(clip->toString());
    setInteractive(false);
    SetNumberOfFrames(clip->totalFrames());
    Util::stopAll(clip);

    AnimationElements parts = sampleChildren(*clip);
    // A child at index 2 on one frame and 4 on another sorts as 4. The sort is stable, so parts of
    // equal layer stay in order of first appearance.
    std::ranges::stable_sort(parts, {}, [](const auto& part) { return part->getLayer(); });
    for (const auto& part : parts) {
        addChild(part->makeGlimElement());
        AddAnimationElement(part);
    }
    Finalize();
}
