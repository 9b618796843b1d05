// The stock ray styles, and reading one from a clip's data block.
#include "pelmo/effects/NewRayEffectStyle.h"

#include "base/Value.h"

namespace {

// These two serve both the stock styles and a block that gives no value of its own.
constexpr int USUAL_RAYS = 15;
constexpr int USUAL_RATE = 60;

} // namespace

const NewRayEffectStyle NewRayEffectStyle::DefaultRayAnimationStyle{USUAL_RAYS, USUAL_RATE, true};
const NewRayEffectStyle NewRayEffectStyle::DefaultRayAnimationStyleNoEmitter{USUAL_RAYS, USUAL_RATE, false};

// The constructor takes the fields that have no default in the struct, and the rest are then
// overwritten one by one. The scales fall back to 1, since 0 would flatten the rays to nothing. A
// block with only numRays 20 gives 20 rays at 60 degrees a second.
NewRayEffectStyle NewRayEffectStyle::createRayEffectStyleFromScript(const Value& block) {
    NewRayEffectStyle style(block["numRays"].asInt(USUAL_RAYS), block["rotationRate"].asInt(USUAL_RATE),
                            block["showEmitter"].asBool());
    style.onTop = block["onTop"].asBool();
    style.horizontalScale = block["horizontalScale"].asNumber(1);
    style.verticalScale = block["verticalScale"].asNumber(1);
    style.horizontalOffset = block["horizontalOffset"].asInt();
    style.verticalOffset = block["verticalOffset"].asInt();
    style.ellipseHalfWidth = block["halfWidth"].asNumber();
    style.ellipseHalfHeight = block["halfHeight"].asNumber();
    return style;
}
