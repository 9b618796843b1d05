#include "pelmo/map/creatures/ArcticSheenAnimation.h"

#include "base/Log.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"

ArcticSheenAnimation::ArcticSheenAnimation(int version, const Ref<MapAnimationGroup>& group)
    : _version(version)
    , _group(group) {
    notYetBuilt("ArcticSheenAnimation::ArcticSheenAnimation");
}

void ArcticSheenAnimation::Cleanup() {
    Animation::Cleanup();
}
