/*
 * Runs two independent timer loops for a house on the map, one for its chimney smoke and one for
 * its lamps. Each loop waits a random time, changes what is visible and schedules itself again;
 * the smoke loop does so only once its animation has completed. Smoke and lamps are created hidden
 * and placed by named positions from the region's animation group. Cleanup has to cancel both
 * timers, since the loops would otherwise go on.
 */
#include "pelmo/map/creatures/AlpsHouse.h"

#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/PartPicture.h"
#include "platform/clips/Library.h"
#include "zeph/TimeMan.h"

namespace {

constexpr int PUFFS_A_TRAIL = 8;

// Gives 16 names: the copy trail from 8 down to 1, then the other trail likewise.
std::vector<std::string> puffNames() {
    std::vector<std::string> names;
    for (const char* trail : {"inst_smokeCopy", "inst_smoke"}) {
        for (int puff = PUFFS_A_TRAIL; puff >= 1; --puff) names.push_back(trail + std::to_string(puff));
    }
    return names;
}

AnimationOptions wearing(const Ref<GlimTexture>& puff) {
    AnimationOptions options{.useDisk = false};
    if (!puff) return options;
    options.texturesDictionary = std::make_shared<AnimationTextures>();
    for (const std::string& name : puffNames()) options.texturesDictionary->emplace(name, puff);
    return options;
}

void placeAt(const Ref<GlimElement>& element, const MapAnimationGroup& group, const std::string& place) {
    // A place that the region lacks leaves the part at the house's origin.
    if (const AnimationFrameInfo* matrix = group.getMatrixForIndex(place)) element->applyMatrix2D(*matrix);
}

} // namespace

AlpsChimneySmoke::AlpsChimneySmoke()
    : AlpsChimneySmoke(drawPartOnce("ma_alps_chimneySmoke", "inst_puff")) {}

AlpsChimneySmoke::AlpsChimneySmoke(Ref<GlimTexture> puff)
    : InstanceNamedAnimation(clips::Library::create("ma_alps_chimneySmokeAnim"), puffNames(), wearing(puff))
    , _puff(std::move(puff)) {}

// The exchange clears the member first, so a second call finds no picture to dispose.
void AlpsChimneySmoke::Cleanup() {
    if (const auto puff = std::exchange(_puff, {})) puff->atlas()->dispose();
    InstanceNamedAnimation::Cleanup();
}

AlpsHouse::AlpsHouse(int number, MapAnimationGroup& group) {
    setName("inst_house" + std::to_string(number));
    _smoke = make<AlpsChimneySmoke>();
    placeAt(_smoke, group, "inst_smoke" + std::to_string(number));
    _smoke->setVisible(false);
    addAnimation(_smoke);
    for (int light = 1; light <= LIGHTS; ++light) {
        // Lamps are numbered across both houses: house 1 takes 1 to 3, and house 2 starts at (2 -
        // 1) * 3 + 1 = 4 and takes 4 to 6.
        const std::string window = std::to_string((number - 1) * LIGHTS + light);
        const auto lamp = _lights.emplace_back(group.getAutoAnimation("ma_alpsLightsOn" + window));
        placeAt(lamp, group, "inst_lightsOn" + window);
        lamp->setVisible(false);
        addAnimation(lamp);
    }
    scheduleChimney();
    scheduleLights();
}

// Lights count from 1. A number out of range gives false, as does any number after cleanup has
// emptied the list.
bool AlpsHouse::lightIsOn(int light) const {
    return light >= 1 && light <= std::ssize(_lights) && _lights[light - 1]->visible();
}

void AlpsHouse::scheduleChimney() {
    TimeMan::callAfter({this, &AlpsHouse::startChimney}, RollDieMinMax(3, 30));
}

void AlpsHouse::startChimney() {
    if (!_smoke) return;
    _smoke->setVisible(true);
    _smoke->Reset();
    _smoke->SetOnComplete({this, &AlpsHouse::chimneyDone});
    _smoke->Play();
}

void AlpsHouse::chimneyDone() {
    if (_smoke) _smoke->setVisible(false);
    scheduleChimney();
}

void AlpsHouse::scheduleLights() {
    TimeMan::callAfter({this, &AlpsHouse::toggleLights}, RollDieMinMax(3, 20));
}

void AlpsHouse::toggleLights() {
    // One roll in four leaves the lamps as they are.
    const int light = RollDie(LIGHTS) + 1;
    // A 4 is past the three lamps, so it toggles none.
    if (light <= std::ssize(_lights)) _lights[light - 1]->setVisible(!_lights[light - 1]->visible());
    scheduleLights();
}

void AlpsHouse::cleanup() {
    TimeMan::cancelCall({this, &AlpsHouse::startChimney});
    TimeMan::cancelCall({this, &AlpsHouse::toggleLights});
    _smoke.reset();
    _lights.clear();
    MapAnimation::cleanup();
}
