#include "pelmo/map/creatures/RegionCompositions.h"

#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/TestMapAnimation.h"
#include "platform/clips/Library.h"

#include <algorithm>

// On one layer, what is added later is drawn on top, and so spawned creatures cover the standing ones.
namespace {

using enum MapLayer;

void loadAlps([[maybe_unused]] MapAnimationGroup& group) {}

void loadArctic([[maybe_unused]] MapAnimationGroup& group) {}

void loadDesert([[maybe_unused]] MapAnimationGroup& group) {}

void loadEmerald([[maybe_unused]] MapAnimationGroup& group) {}

void loadForest([[maybe_unused]] MapAnimationGroup& group) {}

void loadHolland([[maybe_unused]] MapAnimationGroup& group) {}

void loadJapan([[maybe_unused]] MapAnimationGroup& group) {}

void loadMaya([[maybe_unused]] MapAnimationGroup& group) {}

void loadRoute66([[maybe_unused]] MapAnimationGroup& group) {}

void loadSkeeters([[maybe_unused]] MapAnimationGroup& group) {}

void loadTropical([[maybe_unused]] MapAnimationGroup& group) {}

struct Region {
    std::string_view mapType;
    std::string_view clip;
    void (*load)(MapAnimationGroup&);
};

constexpr Region REGIONS[] = {
    {"alps", "ma_alps_map", loadAlps},
    {"arctic", "ma_arctic_map", loadArctic},
    {"desert", "ma_desert_map", loadDesert},
    {"emerald", "ma_emerald_map", loadEmerald},
    {"forest", "ma_forest_map", loadForest},
    {"holland", "ma_hol_map", loadHolland},
    {"japan", "ma_japan_map", loadJapan},
    {"maya", "ma_maya_map", loadMaya},
    {"route66", "ma_route66_map", loadRoute66},
    {"skeeters", "ma_skeeters_map", loadSkeeters},
    {"tropical", "ma_tropical_map", loadTropical},
};

} // namespace

Ref<MapAnimationGroup> GetAnimationGroupForMapType(const std::string& mapType, const MapLayers& layers) {
    const Region* region = std::ranges::find(REGIONS, mapType, &Region::mapType);
    if (region == std::end(REGIONS)) {
        const auto group = make<MapAnimationGroup>(mapType, make<clips::MovieClip>(), layers);
        group->addMapAnimation(make<TestMapAnimation>(mapType));
        return group;
    }
    const auto group = make<MapAnimationGroup>(mapType, clips::Library::create(region->clip), layers);
    region->load(*group);
    return group;
}
