/*
 * Holds what the creatures of one map share: named places, animation templates, layers, and the
 * lists of creatures and spawners. The constructor reads the places from the region clip and
 * builds the masks; creatures then ask for places and animations by name. start() sets creatures
 * and spawners going, and stop() ends in a cleanup that takes effect only once.
 */
#include "pelmo/map/creatures/MapAnimationGroup.h"

#include "base/Log.h"
#include "pelmo/effects/animation/AnimationTemplate.h"
#include "pelmo/effects/animation/AutoAnimation.h"
#include "pelmo/effects/animation/InstanceNamedAnimation.h"
#include "platform/clips/Library.h"

namespace {

// Matches the word anywhere in a name, in two spellings: inst_mask and inst_hillMask both count,
// inst_MASK does not.
bool isOccluder(const std::string& place) {
    return place.find("mask") != std::string::npos || place.find("Mask") != std::string::npos;
}

void warnOfMissing(std::string_view place) {
    Log::warning("Could not find element info for name " + std::string(place));
}

} // namespace

MapAnimationGroup::MapAnimationGroup(std::string mapType, Ref<clips::MovieClip> regionClip, MapLayers layers)
    : _name(std::move(mapType))
    , _layers(std::move(layers))
    , _regionClip(std::move(regionClip)) {
    // The scene goes first because recordPlaces overwrites: where a name occurs in both, the
    // region's own part wins.
    if (const auto scene = _regionClip->findClip("inst_scene")) recordPlaces(*scene);
    recordPlaces(*_regionClip);
    loadMasks();
}

MapAnimationGroup::~MapAnimationGroup() = default;

void MapAnimationGroup::recordPlaces(const clips::MovieClip& clip) {
    for (const auto& part : clip.children()) _positions.insert_or_assign(part->name(), AnimationFrameInfo(part));
}

void MapAnimationGroup::loadMasks() {
    std::vector<std::string> occluders;
    // Only the region's direct children are searched, so a mask inside inst_scene is not picked
    // up.
    for (const auto& part : _regionClip->children()) {
        if (isOccluder(part->name())) occluders.push_back(part->name());
    }
    // An animation that never plays is a picture of each part in its place, and takes no taps.
    _masks = _layers.middle->addChild(
        make<InstanceNamedAnimation>(_regionClip, std::move(occluders), AnimationOptions{.useDisk = false}));
}

// Null for an unknown place, so callers must check. The pointer leads into the group's own table
// and must not outlive the group.
const AnimationFrameInfo* MapAnimationGroup::getMatrixForIndex(std::string_view place) const {
    const auto found = _positions.find(place);
    return found == _positions.end() ? nullptr : &found->second;
}

void MapAnimationGroup::setElementMatrix(const Ref<GlimElement>& element, std::string_view place) const {
    const AnimationFrameInfo* matrix = getMatrixForIndex(place);
    // An unknown place leaves the element's transform as it was.
    if (!matrix) return warnOfMissing(place);
    element->applyMatrix2D(*matrix);
}

Point MapAnimationGroup::pointOf(std::string_view place) const {
    if (const AnimationFrameInfo* matrix = getMatrixForIndex(place)) return {matrix->tx, matrix->ty};
    warnOfMissing(place);
    // After the warning, the caller gets a default point and carries on.
    return {};
}

const Value& MapAnimationGroup::data(std::string_view blockName) const {
    return _regionClip->data(blockName);
}

// The first request for a clip builds the animation, wraps it in a template and hands out that
// same animation; later requests get clones from the template.
Ref<Animation> MapAnimationGroup::getAutoAnimation(std::string_view clipClass) {
    if (const auto cached = _templates.find(clipClass); cached != _templates.end()) return cached->second->getClone();
    const Ref<Animation> first = make<AutoAnimation>(clips::Library::create(clipClass));
    _templates.emplace(clipClass, make<AnimationTemplate>(first));
    return first;
}

void MapAnimationGroup::addSpawner(MapAnimationSpawner::Factory factory, const SpawnRules& rules) {
    _spawners.push_back(make<MapAnimationSpawner>(*this, std::move(factory), rules));
}

void MapAnimationGroup::addMapAnimation(Ref<MapAnimation> animation, MapLayer layer) {
    _mapAnimations.push_back(getLayer(layer)->addChild(std::move(animation)));
}

// Taken by value on purpose: a reference into _mapAnimations would be left dangling by the erase,
// and the creature has to live through its cleanup.
void MapAnimationGroup::removeMapAnimation(Ref<MapAnimation> animation) {
    animation->removeFromParent();
    animation->cleanup();
    std::erase(_mapAnimations, animation);
}

void MapAnimationGroup::start() {
    // Walks a copy, since a creature that completes in start() can be removed from the list
    // meanwhile.
    for (const auto& animation : std::vector(_mapAnimations)) animation->start();
    for (const auto& spawner : _spawners) spawner->start();
}

void MapAnimationGroup::stop() {
    for (const auto& animation : std::vector(_mapAnimations)) animation->stop();
    // The spawners and templates go too, so a stopped group cannot be started again.
    cleanup();
}

void MapAnimationGroup::cleanup() {
    // By a second time, the layers may be another group's.
    if (std::exchange(_cleaned, true)) return;
    // Each list is emptied before it is walked, so a removal during cleanup cannot upset the loop.
    // Creatures go before the templates from which their animations were cloned.
    for (const auto& animation : std::exchange(_mapAnimations, {})) animation->cleanup();
    for (const auto& spawner : std::exchange(_spawners, {})) spawner->cleanup();
    _masks->Cleanup();
    for (const auto& [clipClass, cached] : std::exchange(_templates, {})) cached->cleanup();
    for (const auto& layer : {_layers.underwater, _layers.bottom, _layers.middle, _layers.top, _layers.stationary}) {
        layer->removeChildren();
    }
}

const Ref<GlimElementContainer>& MapAnimationGroup::getLayer(MapLayer layer) const {
    switch (layer) {
    case MapLayer::Underwater: return _layers.underwater;
    case MapLayer::Bottom: return _layers.bottom;
    case MapLayer::Mid: return _layers.middle;
    case MapLayer::Top: return _layers.top;
    case MapLayer::StationaryTop: break;
    }
    // StationaryTop leaves the switch to arrive here, as would any value without a case, so a
    // layer is returned on every path.
    return _layers.stationary;
}
