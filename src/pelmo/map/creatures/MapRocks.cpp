/*
 * Builds three rock animations and gives each to a MapRock, which shows it at once and plays it
 * after a random wait. The arctic pile is built in steps: its snow puffs are made first, handed
 * over by instance name, raised above the stones, and tied to the frames where stones land. The
 * emerald rocks are plain clips, set at a place of the region before they are handed over. Cleanup
 * cancels the wait, so a rock whose map goes early never moves.
 */
#include "pelmo/map/creatures/MapRocks.h"

#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "platform/clips/Library.h"
#include "zeph/TimeMan.h"

namespace {

std::string puffName(int puff) {
    return "inst_smoke" + std::to_string(puff);
}

// The stones and the puffs between them, from the back.
std::vector<std::string> pileNames() {
    std::vector<std::string> names{"inst_rock1"};
    for (int puff = 1; puff <= 6; ++puff) names.push_back(puffName(puff));
    names.insert(names.end(), {"inst_rock2", "inst_rock3"});
    for (int puff = 7; puff <= 9; ++puff) names.push_back(puffName(puff));
    names.emplace_back("inst_rock4");
    for (int puff = 10; puff <= 13; ++puff) names.push_back(puffName(puff));
    names.emplace_back("inst_rock5");
    return names;
}

std::vector<Ref<Animation>> puffsOf(MapAnimationGroup& group) {
    std::vector<Ref<Animation>> puffs;
    for (int puff = 1; puff <= ArcticRockShiftAnim::NUM_PUFFS; ++puff) {
        puffs.push_back(group.getAutoAnimation("ma_arcticSnowSmoke"));
    }
    return puffs;
}

// The list counts from 0 and the names from 1: puffs[0] goes in as inst_smoke1, and puffs[12] as
// inst_smoke13.
AnimationOptions wearing(const std::vector<Ref<Animation>>& puffs) {
    AnimationOptions options{.useDisk = false};
    for (size_t puff = 0; puff < puffs.size(); ++puff) {
        options.instanceElements[puffName(static_cast<int>(puff) + 1)] = puffs[puff];
    }
    return options;
}

// Where a stone lands, by frame of the pile's clip: the puffs, from 1, that fly up there.
struct Landing {
    int frame;
    std::vector<int> puffs;
};

// Each of the 13 puffs appears once. At the 12 frames a second that ArcticRockShift sets, the
// stretch from frame 7 to frame 27 takes 20 / 12, about 1.7 seconds.
const Landing LANDINGS[] = {
    {7, {9}}, {8, {7, 8}}, {11, {5, 6}}, {13, {3, 4}}, {16, {1, 2}}, {26, {10, 11, 12}}, {27, {13}},
};

Ref<Animation> placed(Ref<Animation> rock, const MapAnimationGroup& group, std::string_view place) {
    group.setElementMatrix(rock, place);
    return rock;
}

Ref<Animation> emeraldRock(const char* clip, std::vector<std::string> parts) {
    return make<InstanceNamedAnimation>(clips::Library::create(clip), std::move(parts),
                                        AnimationOptions{.useDisk = false});
}

} // namespace

// The puffs must exist before the base class is built, since its options carry them; delegating
// makes them first.
ArcticRockShiftAnim::ArcticRockShiftAnim(MapAnimationGroup& group)
    : ArcticRockShiftAnim(group, puffsOf(group)) {}

// The base class is built before _puffs, so `wearing` still reads the full list, which only then
// moves into the member.
ArcticRockShiftAnim::ArcticRockShiftAnim(MapAnimationGroup& /*group*/, std::vector<Ref<Animation>> puffs)
    : InstanceNamedAnimation(clips::Library::create("ma_arcticRockShift"), pileNames(), wearing(puffs))
    , _puffs(std::move(puffs)) {
    // Snow flies in front of every stone.
    for (const auto& puff : _puffs) {
        // Each puff in turn goes to the top, which leaves them in number order with the highest in
        // front; one that is not a child of the pile is passed over.
        if (puff->parent() == this) setChildIndex(puff, numChildren() - 1);
    }
    for (const Landing& landing : LANDINGS) {
        for (int puff : landing.puffs) {
            // At the framework's own rate, however fast the pile plays.
            CallFunctionAtFrame({this,
                                 [flying = WeakRef<Animation>(_puffs[puff - 1])] {
                                     // The frame call holds the puff weakly, and does nothing once
                                     // the puff is gone.
                                     if (const auto snow = flying.lock()) {
                                         snow->Reset();
                                         snow->Play();
                                     }
                                 }},
                                landing.frame);
        }
    }
}

void ArcticRockShiftAnim::Cleanup() {
    InstanceNamedAnimation::Cleanup();
    // The list is emptied as it is read, so a second Cleanup finds no puffs.
    for (const auto& puff : std::exchange(_puffs, {})) puff->Cleanup();
}

MapRock::MapRock(Ref<Animation> rock, double framesPerSecond)
    : _rock(std::move(rock)) {
    // A rate of 0, the default, leaves the animation at its own rate.
    if (framesPerSecond > 0) _rock->SetFramesPerSecond(framesPerSecond);
    addAnimation(_rock);
    _rock->SetOnComplete({this, &MapRock::complete});
    TimeMan::callAfter({this, &MapRock::startRock}, RollDieMinMax(RockWait::MIN, RockWait::MAX));
}

void MapRock::startRock() {
    if (!_rock) return;
    _moved = true;
    _rock->Play();
}

void MapRock::cleanup() {
    TimeMan::cancelCall({this, &MapRock::startRock});
    // From here on rock() is null, which startRock takes as the sign to do nothing.
    _rock.reset();
    MapAnimation::cleanup();
}

ArcticRockShift::ArcticRockShift(MapAnimationGroup& group)
    : MapRock(make<ArcticRockShiftAnim>(group), FRAMES_PER_SECOND) {
    setName("inst_rockMove");
}

EmeraldRockRoll::EmeraldRockRoll(MapAnimationGroup& group)
    : MapRock(placed(emeraldRock("ma_emerald_rockRollAnim", {"inst_rock4", "inst_rock3", "inst_rock2", "inst_rock1"}),
                     group, "inst_rockRollStill")) {
    setName("rockRoll");
}

EmeraldRockShift::EmeraldRockShift(MapAnimationGroup& group)
    : MapRock(placed(emeraldRock("ma_emerald_rockShiftAnim", {"inst_rockShift", "inst_rock"}), group,
                     "inst_rockShiftStill")) {
    setName("rockShift");
}
