/*
 * Draws one picture of a beam at construction, then shows it in bursts parted by random waits.
 * Each burst is a new animation whose parts all share that picture; its end removes it and plans
 * the next. A set _beam means that a burst is under way, and cleanup gives up the picture, the
 * burst and the timer.
 */
#include "pelmo/map/creatures/MayaSunbeam.h"

#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/effects/animation/InstanceNamedAnimation.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/PartPicture.h"
#include "platform/clips/Library.h"
#include "zeph/TimeMan.h"

namespace {

struct Burst {
    const char* clip;
    const char* place;
    int shafts;
};

constexpr Burst BURSTS[] = {
    {"ma_maya_sun1", "inst_sunbeams1", 3},
    {"ma_maya_sun2", "inst_sunbeams2", 5},
};

std::string shaftName(int shaft) {
    return "inst_sun" + std::to_string(shaft);
}

} // namespace

MayaSunbeam::MayaSunbeam(MapAnimationGroup& group)
    : _group(&group) {
    setName("sunbeams");
    // Every shaft of every burst shows this one picture.
    _beamTexture = drawPartOnce("ma_maya_sunbeam", "inst_beam");
}

void MayaSunbeam::start() {
    MapAnimation::start();
    scheduleCheck();
}

void MayaSunbeam::scheduleCheck() {
    TimeMan::callAfter({this, &MayaSunbeam::shine}, RollDieMinMax(MIN_WAIT, MAX_WAIT));
}

void MayaSunbeam::shine() {
    // Without the picture no burst is made and no further check is planned, so the cycle ends
    // here.
    if (!_beamTexture || _beam) return;
    // The roll is 1 or 2, one more than the index: a 2 picks ma_maya_sun2 with its five shafts.
    // The upper bound must match the number of rows in BURSTS.
    const Burst& burst = BURSTS[RollDieMinMax(1, 2) - 1];
    const auto shafts = std::make_shared<AnimationTextures>();
    std::vector<std::string> names;
    for (int shaft = 1; shaft <= burst.shafts; ++shaft) {
        names.push_back(shaftName(shaft));
        // Filling the dictionary beforehand gives each part name, such as inst_sun1 to inst_sun3,
        // the shared picture. The names are moved away only after this loop.
        shafts->emplace(names.back(), _beamTexture);
    }
    _beam =
        addAnimation(make<InstanceNamedAnimation>(clips::Library::create(burst.clip), std::move(names),
                                                  AnimationOptions{.useDisk = false, .texturesDictionary = shafts}));
    _group->setElementMatrix(_beam, burst.place);
    _beam->SetOnComplete({this, &MayaSunbeam::endShine});
    _beam->Play();
}

void MayaSunbeam::endShine() {
    // The field is emptied before the burst is taken down, so shining() is already false by then.
    if (const auto beam = std::exchange(_beam, {})) {
        removeAnimation(beam);
        beam->Cleanup();
    }
    scheduleCheck();
}

void MayaSunbeam::cleanup() {
    if (const auto texture = std::exchange(_beamTexture, {})) texture->atlas()->dispose();
    if (const auto beam = std::exchange(_beam, {})) {
        removeAnimation(beam);
        beam->Cleanup();
    }
    TimeMan::cancelCall({this, &MayaSunbeam::shine});
    MapAnimation::cleanup();
}
