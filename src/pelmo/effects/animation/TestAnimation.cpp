/*
 * Puts the map type into a new clip's text before handing the clip to InstanceNamedAnimation,
 * whose constructor makes the pictures; text set later would not show.
 */
#include "pelmo/effects/animation/TestAnimation.h"

#include "platform/clips/Library.h"
#include "platform/clips/TextField.h"

namespace {

Ref<clips::MovieClip> labelledClip(const std::string& mapType) {
    const auto clip = clips::Library::create("anim_test");
    clip->field("inst_name.inst_text")->setText(mapType);
    return clip;
}

} // namespace

TestAnimation::TestAnimation(const std::string& mapType)
    : InstanceNamedAnimation(labelledClip(mapType), {"inst_test", "inst_name"}, {.useDisk = false}) {
    SetRepeating(true);
}
