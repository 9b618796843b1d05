/*
 * Builds the living scenery of a map type. The lookup at the end matches the type to a row of the
 * region table, makes a group around that row's clip and runs the row's loader on it. A loader
 * fills the group in two ways: standing animations are made on the spot and added to a layer,
 * while spawners are registered with limits and, for the general creature classes, the address of
 * the definition they work from. A type with no row still gets a usable group.
 */
#include "pelmo/map/creatures/RegionCompositions.h"

#include "pelmo/map/creatures/AlpsHouse.h"
#include "pelmo/map/creatures/ArcticSheen.h"
#include "pelmo/map/creatures/HollandTulipField.h"
#include "pelmo/map/creatures/HollandWindmill.h"
#include "pelmo/map/creatures/JapanBlossoms.h"
#include "pelmo/map/creatures/JapanHeronStand.h"
#include "pelmo/map/creatures/Leaper.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/MapRipples.h"
#include "pelmo/map/creatures/MapRocks.h"
#include "pelmo/map/creatures/MapWaterfall.h"
#include "pelmo/map/creatures/MapWeather.h"
#include "pelmo/map/creatures/MayaJaguar.h"
#include "pelmo/map/creatures/MayaSunbeam.h"
#include "pelmo/map/creatures/PathCreature.h"
#include "pelmo/map/creatures/PerchingBird.h"
#include "pelmo/map/creatures/SkeetersCoop.h"
#include "pelmo/map/creatures/TestMapAnimation.h"
#include "pelmo/map/creatures/TropicalDragonfly.h"
#include "platform/clips/Library.h"

#include <algorithm>

// On one layer, what is added later is drawn on top, and so spawned creatures cover the standing ones.
namespace {

using enum MapLayer;

// The falls are numbered from 1 and named after the group, so a count of 2 adds two whose names
// end in 1 and 2. A count of 0 adds none.
void addWaterfalls(MapAnimationGroup& group, int count) {
    for (int falls = 1; falls <= count; ++falls)
        group.addMapAnimation(make<MapWaterfall>(group.getName() + std::to_string(falls), group), Bottom);
}

void loadAlps(MapAnimationGroup& group) {
    // The house number, from 1, is passed on so that the two instances can differ.
    for (int house = 1; house <= 2; ++house) group.addMapAnimation(make<AlpsHouse>(house, group), Bottom);
    group.addSpawnerOf<PerchingBird>({.maxNumber = 4, .layer = Top}, &AlpsHawk);
    group.addSpawnerOf<PathCreature>({.maxNumber = 4, .layer = Underwater}, &AlpsFish);
    group.addSpawnerOf<PathCreature>({.maxNumber = 5, .layer = Bottom}, &AlpsRock);
    // Snow goes on StationaryTop and not on Top, where the hawks are.
    group.addMapAnimation(make<MapSnow>(group.getName()), StationaryTop);
}

void loadArctic(MapAnimationGroup& group) {
    group.addMapAnimation(make<ArcticSheen>(group), Bottom);
    // The rock is kept in a local because it is used twice: it is added to the group, and then
    // given the matrix that the group holds under the rock's own name.
    const auto rock = make<ArcticRockShift>(group);
    group.addMapAnimation(rock, Top);
    group.setElementMatrix(rock, rock->name());
    group.addSpawnerOf<Leaper>({.maxNumber = 3, .layer = Bottom}, &ArcticPenguin);
    group.addSpawnerOf<Leaper>({.maxNumber = 3, .layer = Bottom}, &ArcticSeal);
    group.addMapAnimation(make<MapSnow>(group.getName()), StationaryTop);
}

// This region has no standing animations. Everything in it comes from spawners, so nothing is
// added to a layer directly here.
void loadDesert(MapAnimationGroup& group) {
    group.addSpawnerOf<Leaper>({.maxNumber = 5, .layer = Bottom}, &DesertScorpion);
    group.addSpawnerOf<PathCreature>({.maxNumber = 3, .layer = Top}, &DesertVulture);
    group.addSpawnerOf<PathCreature>({.maxNumber = 7, .layer = Bottom}, &DesertSandswirl);
}

void loadEmerald(MapAnimationGroup& group) {
    group.addMapAnimation(make<EmeraldRockRoll>(group), Top);
    group.addMapAnimation(make<EmeraldRockShift>(group), Top);
    // The ripples share Top with the two rock animations and are added after them, so they are
    // drawn over the rocks.
    group.addMapAnimation(make<EmeraldRipples>(group, 1), Top);
    group.addMapAnimation(make<MapRain>(group.getName()), StationaryTop);
    group.addSpawnerOf<Leaper>({.maxNumber = 20, .layer = Bottom}, &EmeraldFish);
    group.addSpawnerOf<PerchingBird>({.maxNumber = 3, .layer = Top}, &EmeraldCrow);
    // No maxNumber is given, so the default of the options applies. The rarity is set by the wait
    // range of 5 to 500 and by the spawnChance instead.
    group.addSpawnerOf<Leaper>({.layer = Bottom, .minWait = 5, .maxWait = 500, .spawnChance = 4}, &EmeraldNessie);
}

// The snails creep beneath the ripples, and the ripples spread beneath the falls.
void loadForest(MapAnimationGroup& group) {
    group.addSpawnerOf<PerchingBird>({.maxNumber = 5, .layer = Top}, &ForestEagle);
    group.addSpawnerOf<Leaper>({.maxNumber = 3, .layer = Underwater}, &ForestFish);
    group.addSpawnerOf<PathCreature>({.maxNumber = 2, .layer = Top}, &ForestEagleFlyOnly);
    // The snails are standing animations although they use the same class as spawned path
    // creatures: five are made at once, and each gets its own number.
    for (int snail = 1; snail <= 5; ++snail)
        group.addMapAnimation(make<PathCreature>(&ForestSnail, snail, group), Bottom);
    group.addMapAnimation(make<MapRain>(group.getName()), StationaryTop);
    for (int pool = 1; pool <= 5; ++pool) group.addMapAnimation(make<ForestRipples>(group, pool), Bottom);
    // The falls come last here because snails and ripples share Bottom with them. Calling this
    // earlier, as the japan and tropical loaders do, would put the ripples over the falls.
    addWaterfalls(group, 2);
}

void loadHolland(MapAnimationGroup& group) {
    group.addMapAnimation(make<HollandWindmill>(group), Top);
    // The tulip field takes no definition: its class is the whole creature, so the spawner gets
    // nothing but options.
    group.addSpawnerOf<HollandTulipField>({.layer = Bottom});
    group.addSpawnerOf<PerchingBird>({.maxNumber = 4, .layer = Top}, &HollandOrangeBird);
    group.addSpawnerOf<PathCreature>({.maxNumber = 8, .layer = Bottom}, &HollandFish);
}

void loadJapan(MapAnimationGroup& group) {
    // The falls go in before the heron stand, which is also on Bottom and so is drawn over them.
    addWaterfalls(group, 5);
    for (int koi = 1; koi <= 3; ++koi) group.addMapAnimation(make<PathCreature>(&JapanKoi, koi, group), Underwater);
    // The roll gives a number from 1 to 6, both included. It is made once, while the group is
    // loaded, so the stand keeps that number for the life of the group.
    group.addMapAnimation(make<JapanHeronStand>(MapAnimation::RollDieMinMax(1, 6), group), Bottom);
    group.addSpawnerOf<PathCreature>({.maxNumber = 2, .layer = Top}, &JapanHeronFlyOnly);
    group.addMapAnimation(make<JapanBlossomBG>(group), Top);
    // Added after the other blossom background on the same layer, so it is drawn over it. Swapping
    // the two lines would change the picture.
    group.addMapAnimation(make<JapanBlossomBGDk>(group), Top);
    group.addSpawnerOf<JapanBlossomForeground>({.maxNumber = 9, .layer = Top, .maxWait = 2});
}

void loadMaya(MapAnimationGroup& group) {
    for (int jaguar = 1; jaguar <= 2; ++jaguar) group.addMapAnimation(make<MayaJaguar>(jaguar, group), Top);
    // The sunbeam follows the jaguars on Top and so falls across them.
    group.addMapAnimation(make<MayaSunbeam>(group), Top);
    group.addSpawnerOf<PerchingBird>({.maxNumber = 4, .layer = Top}, &MayaToucan);
    group.addSpawnerOf<PathCreature>({.maxNumber = 6, .layer = Bottom}, &MayaArmadillo);
}

void loadRoute66(MapAnimationGroup& group) {
    group.addSpawnerOf<PathCreature>({.maxNumber = 3, .layer = Top}, &Route66Vulture);
    group.addSpawnerOf<PathCreature>({.maxNumber = 7, .layer = Bottom}, &Route66Armadillo);
    group.addSpawnerOf<PathCreature>({.maxNumber = 7, .layer = Bottom}, &Route66Scorpion);
    // These swirls are on Top, unlike those of the desert, which are on Bottom among the
    // scorpions.
    group.addSpawnerOf<PathCreature>({.maxNumber = 9, .layer = Top}, &Route66Sandswirl);
}

void loadSkeeters(MapAnimationGroup& group) {
    group.addMapAnimation(make<SkeetersCoop>(group), Bottom);
    group.addSpawnerOf<Leaper>({.maxNumber = 5, .layer = Bottom}, &SkeetersFrog);
    group.addSpawnerOf<PathCreature>({.maxNumber = 4, .layer = Bottom}, &SkeetersSnake);
    group.addSpawnerOf<PerchingBird>({.maxNumber = 6, .layer = Top}, &SkeetersCrow);
}

void loadTropical(MapAnimationGroup& group) {
    addWaterfalls(group, 4);
    group.addMapAnimation(make<TropicalDragonfly>(group), Top);
    group.addSpawnerOf<PerchingBird>({.maxNumber = 6, .layer = Top}, &TropicalMacaw);
    // The lower and upper bounds are equal, which fixes the number of fish at three instead of
    // leaving a range.
    group.addSpawnerOf<PathCreature>({.minNumber = 3, .maxNumber = 3, .layer = Underwater}, &TropicalFish);
}

// One row of the table. The views point at string literals, which live as long as the program, and
// the loader is a plain function pointer, so the table can be constexpr.
struct Region {
    std::string_view mapType;
    std::string_view clip;
    void (*load)(MapAnimationGroup&);
};

// The clip is spelled out because it doesn't always follow from the map type: "holland" uses
// "ma_hol_map". A new region needs a loader above and a row here. Map types must be unique, since
// the search stops at the first match.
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

// For "japan" the search finds the row with "ma_japan_map", the group is made around that clip,
// and loadJapan fills it.
Ref<MapAnimationGroup> GetAnimationGroupForMapType(const std::string& mapType, const MapLayers& layers) {
    // The comparison is exact and case-sensitive, so "Holland" would count as unknown.
    const Region* region = std::ranges::find(REGIONS, mapType, &Region::mapType);
    if (region == std::end(REGIONS)) {
        // With no region there is no clip to load, so the group is built around an empty one. The
        // test animation is added without naming a layer and takes the default.
        const auto group = make<MapAnimationGroup>(mapType, make<clips::MovieClip>(), layers);
        group->addMapAnimation(make<TestMapAnimation>(mapType));
        return group;
    }
    // The group must exist, with its name and clip, before the loader runs: loaders pass the group
    // to the creatures they construct and name weather and waterfalls after it.
    const auto group = make<MapAnimationGroup>(mapType, clips::Library::create(region->clip), layers);
    region->load(*group);
    return group;
}
