// The two zorrels beside the hole dialog: two rigs, and a table of costumes.
#include "pelmo/effects/characters/HoleInOutAnimation.h"

#include "pelmo/effects/characters/HoleOutAnimation.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/easing/GenericEaser.h"

namespace {

struct Costume {
    std::string_view mapType;
    // The left zorrel's; the right one's has "Right" after it.
    std::string_view clip;
};

// Worn on map types that have no row in the table below.
constexpr std::string_view BASE_CLIP = "hi_link_baseAnim";
// The clip name cannot be derived from the map type: "maya" goes with "hi_link_mayan".
constexpr Costume COSTUMES[] = {
    {"alps", "hi_link_alps"},         {"arctic", "hi_link_arctic"}, {"desert", "hi_link_desert"},
    {"emerald", "hi_link_emerald"},   {"forest", "hi_link_forest"}, {"holland", "hi_link_holland"},
    {"japan", "hi_link_japan"},       {"maya", "hi_link_mayan"},    {"route66", "hi_link_route66"},
    {"tropical", "hi_link_tropical"},
};

constexpr Point LEFT_PLACE{-50, 500};
// Both distances are positive; PopOut subtracts the hop from y and fall adds the depth, as y grows
// downwards.
constexpr double HOP_HEIGHT = 50;
constexpr double HOP_SECONDS = 0.05;
constexpr double FALL_DEPTH = 400;
constexpr double FALL_SECONDS = 0.2;

// Needs an exact match. The views returned point to string literals, so they may be kept.
std::string_view clipFor(std::string_view mapType) {
    for (const Costume& costume : COSTUMES) {
        if (costume.mapType == mapType) return costume.clip;
    }
    return BASE_CLIP;
}

// Backmost first, as InstanceNamedAnimation expects. The names must be those of direct children of
// every left clip, costumed or not.
std::vector<std::string> leftParts() {
    return {"inst_ground",     "inst_tail", "inst_body",  "inst_footLeft", "inst_footRight",  "inst_bucket",
            "inst_bucketArm",  "inst_head", "inst_eyes1", "inst_slyEyes",  "inst_closedEyes", "inst_snout",
            "inst_snoutCheer", "inst_hat",  "inst_arm",   "inst_keyBall"};
}

// The right rig has parts of its own, such as "inst_prop" and "inst_eyeBase", so the two lists
// cannot be exchanged.
std::vector<std::string> rightParts() {
    return {"inst_ground",   "inst_tail",          "inst_prop",     "inst_backArm",    "inst_body",
            "inst_footLeft", "inst_footRight",     "inst_frontArm", "inst_head",       "inst_eyeBase",
            "inst_slyEyes",  "inst_eyeBaseClosed", "inst_snout",    "inst_snoutCheer", "inst_hat"};
}

} // namespace

Ref<HoleInOutAnimation> HoleInOutAnimation::getLeftZorrelForMapType(std::string_view mapType) {
    const std::string_view clip = clipFor(mapType);
    // Only the base clip gets a shade on this side. For a costume the empty name tells the
    // constructor to make none.
    const auto zorrel = make<HoleInOutAnimation>(clip, leftParts(), clip == BASE_CLIP ? "hi_link_shadeBlue" : "");
    zorrel->setPosition(LEFT_PLACE);
    return zorrel;
}

// "japan" gives "hi_link_japanRight", and an unlisted type "hi_link_baseAnimRight". Unlike the
// left zorrel, this one has a shade in any costume, and its position is left to the caller.
Ref<HoleInOutAnimation> HoleInOutAnimation::getRightZorrelForMapType(std::string_view mapType) {
    return make<HoleInOutAnimation>(std::string(clipFor(mapType)) + "Right", rightParts(), "hi_link_shadeRed");
}

Ref<InstanceNamedAnimation> HoleInOutAnimation::getHoleOutAnimationForResult(int stars) {
    if (stars == 1 || stars == 2) return HoleOutAnimation::createLow();
    if (stars == 3) return HoleOutAnimation::createHigh();
    // Any other number of stars, 0 included, has no animation, so callers must expect a null
    // reference.
    return {};
}

HoleInOutAnimation::HoleInOutAnimation(std::string_view clip, std::vector<std::string> instanceNames,
                                       std::string_view shadeClip)
    : InstanceNamedAnimation(clips::Library::create(clip), std::move(instanceNames)) {
    if (shadeClip.empty()) return;
    _shade = make<InstanceNamedAnimation>(clips::Library::create(shadeClip), std::vector<std::string>{"inst_shade"},
                                          AnimationOptions{.useDisk = false});
    // Index 0 keeps the shade behind the zorrel in both cases: sampled parts are already children
    // and move up, while parts from a baked file are added after it later.
    addChildAt(_shade, 0);
}

void HoleInOutAnimation::Play(const Callback<>& onPlay) {
    setVisible(true);
    // The callback goes to the zorrel's own animation alone, so the shade does not call it a
    // second time.
    InstanceNamedAnimation::Play(onPlay);
    if (_shade) _shade->Play();
}

void HoleInOutAnimation::Pause() {
    InstanceNamedAnimation::Pause();
    if (_shade) _shade->Pause();
}

void HoleInOutAnimation::Stop() {
    // Stopping may release the last outside reference, and _shade is still read afterwards.
    const Ref<HoleInOutAnimation> self = this;
    InstanceNamedAnimation::Stop();
    if (_shade) _shade->Stop();
}

void HoleInOutAnimation::Cleanup() {
    // Leaving the parent may drop the last reference to this object; holding one keeps it alive
    // for the remaining steps.
    const Ref<HoleInOutAnimation> self = this;
    removeFromParent();
    InstanceNamedAnimation::Cleanup();
    if (_shade) _shade->Cleanup();
}

// Hops, falls, then cleans itself up, so it cannot be played again. From the left place, y goes
// from 500 to 450 in 0.05 seconds and then to 850 in 0.2.
void HoleInOutAnimation::PopOut() {
    GenericEaser::translateTo(Ref<GlimElement>(this), x(), y() - HOP_HEIGHT, HOP_SECONDS, GenericEaser::LINEAR,
                              {this, &HoleInOutAnimation::fall});
}

void HoleInOutAnimation::fall() {
    // Measured from the top of the hop, so the zorrel ends 350 below where it started.
    GenericEaser::translateTo(Ref<GlimElement>(this), x(), y() + FALL_DEPTH, FALL_SECONDS, GenericEaser::LINEAR,
                              {this, &HoleInOutAnimation::Cleanup});
}
