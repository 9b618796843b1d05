// Everything that moves on one region's map, with the places, occluders and cached loops that its creatures share.
#pragma once

#include "pelmo/map/MapLayers.h"
#include "pelmo/map/creatures/MapAnimation.h"
#include "pelmo/map/creatures/MapAnimationSpawner.h"

class AnimationTemplate;
class Value;
namespace clips {
class MovieClip;
}

// Serves one load. It draws only through the layers, which are in the coordinates of the map's picture.
class MapAnimationGroup : public RefCounted {
public:
    // Every named part of the region clip, and of its part `inst_scene`, is a place; one with "mask" or "Mask" in its
    // name is also an occluder, drawn on the middle layer.
    MapAnimationGroup(std::string mapType, Ref<clips::MovieClip> regionClip, MapLayers layers);
    ~MapAnimationGroup() override;

    // The map type.
    const std::string& getName() const { return _name; }

    // Null for a place that the region lacks.
    const AnimationFrameInfo* getMatrixForIndex(std::string_view place) const;
    // Both warn of a place that the region lacks: the element then stays where it is, and the point is the origin.
    void setElementMatrix(const Ref<GlimElement>& element, std::string_view place) const;
    Point pointOf(std::string_view place) const;

    // A data block of the region clip; absent when there is none.
    const Value& data(std::string_view blockName) const;

    // A paused animation of every child of the clip, which plays once unless told to repeat. All those of one clip
    // share textures, which last until the group's cleanup.
    Ref<Animation> getAutoAnimation(std::string_view clipClass);

    // Adding starts nothing: `start` starts what is there at that moment.
    void addSpawner(MapAnimationSpawner::Factory factory, const SpawnRules& rules);
    // For a creature whose constructor takes the leading arguments, then (number, group).
    template <class Creature, class... Leading>
    void addSpawnerOf(const SpawnRules& rules, Leading... leading) {
        addSpawner([=](int number, MapAnimationGroup& group) { return make<Creature>(leading..., number, group); },
                   rules);
    }
    void addMapAnimation(Ref<MapAnimation> animation, MapLayer layer = MapLayer::Top);
    // Takes it off its layer and cleans it up.
    void removeMapAnimation(Ref<MapAnimation> animation);

    void start();
    // Ends with `cleanup`.
    void stop();
    // Frees everything and empties the layers. No creature reports its completion.
    void cleanup();
    bool isCleaned() const { return _cleaned; }

private:
    void recordPlaces(const clips::MovieClip& clip);
    void loadMasks();
    const Ref<GlimElementContainer>& getLayer(MapLayer layer) const;

    std::string _name;
    MapLayers _layers;
    Ref<clips::MovieClip> _regionClip;
    std::map<std::string, AnimationFrameInfo, std::less<>> _positions;
    Ref<Animation> _masks;
    std::vector<Ref<MapAnimation>> _mapAnimations;
    std::vector<Ref<MapAnimationSpawner>> _spawners;
    std::map<std::string, Ref<AnimationTemplate>, std::less<>> _templates;
    bool _cleaned = false;
};
