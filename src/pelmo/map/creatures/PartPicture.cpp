/*
 * Gets a part's picture by building a short-lived animation of that part alone over an empty
 * dictionary, then taking out what the animation put there.
 */
#include "pelmo/map/creatures/PartPicture.h"

#include "pelmo/effects/animation/InstanceNamedAnimation.h"
#include "platform/clips/Library.h"

Ref<GlimTexture> drawPartOnce(std::string_view clip, const std::string& part) {
    const auto drawn = std::make_shared<AnimationTextures>();
    make<InstanceNamedAnimation>(clips::Library::create(clip), std::vector{part},
                                 AnimationOptions{.useDisk = false, .texturesDictionary = drawn})
        ->Cleanup();
    // The dictionary is held here and outlives the animation, so it can still be searched after
    // the Cleanup.
    const auto found = drawn->find(part);
    return found == drawn->end() ? nullptr : found->second;
}
