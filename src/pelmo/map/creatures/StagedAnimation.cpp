/*
 * Plays one path clip in which chosen parts are replaced by clips with their own timelines. The
 * nested clips are fetched from the group first, because the base class needs them when it is
 * built; the constructor body then applies masks and either loops a nested clip or hooks its
 * restarts to frames of the path. The nested clips are kept by part name so that cleanup can reach
 * them.
 */
#include "pelmo/map/creatures/StagedAnimation.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "platform/clips/Library.h"

#include <algorithm>

namespace {

std::vector<std::string> partNames(const Staging& staging) {
    std::vector<std::string> names;
    names.reserve(staging.parts.size());
    for (const StagedPart& part : staging.parts) names.push_back(part.name);
    return names;
}

// Parts without a clip get no entry. Entries are keyed by part name, and a repeated name would
// keep its first clip.
std::map<std::string, Ref<Animation>> nestedAnimations(const Staging& staging, MapAnimationGroup& group) {
    std::map<std::string, Ref<Animation>> nested;
    for (const StagedPart& part : staging.parts) {
        if (!part.clip.empty()) nested.emplace(part.name, group.getAutoAnimation(part.clip));
    }
    return nested;
}

} // namespace

StagedAnimation::StagedAnimation(const Staging& staging, MapAnimationGroup& group)
    : StagedAnimation(staging, nestedAnimations(staging, group)) {}

// The base is initialised before the member, so it copies from the nested map before that map is
// moved away.
StagedAnimation::StagedAnimation(const Staging& staging, Nested nested)
    : InstanceNamedAnimation(clips::Library::create(staging.pathClip), partNames(staging),
                             {.instanceElements = {nested.begin(), nested.end()}, .useDisk = false})
    , _nested(std::move(nested)) {
    for (const StagedPart& part : staging.parts) {
        if (part.masked) {
            // The result is used without a check, so a masked part must name an element of the
            // path.
            const auto element = *std::ranges::find(GetElements(), part.name, &AnimationElement::getInstanceName);
            GlimUtils::applyMask(element->getElement(), getImageForElement("inst_mask"));
        }
        if (part.clip.empty()) continue;
        const Ref<Animation> animation = _nested.at(part.name);
        if (part.restarts.empty()) {
            animation->SetRepeating(true);
            animation->Play();
        }
        // The callback holds its own reference to the clip, so it stays valid whatever happens to
        // the map of nested clips.
        const auto restart = [animation] {
            animation->Play();
            animation->Reset();
        };
        for (const int frame : part.restarts) CallFunctionAtFrame(restart, frame);
    }
}

void StagedAnimation::Cleanup() {
    // The map is emptied before its clips are cleaned, so a second Cleanup finds none left to
    // clean.
    for (const auto& [name, animation] : std::exchange(_nested, {})) animation->Cleanup();
    InstanceNamedAnimation::Cleanup();
}
