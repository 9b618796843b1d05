// The map's creatures on real region clips: loading, spawning, routes, perching and taps.
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimTarget.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/map/creatures/AlpsHouse.h"
#include "pelmo/map/creatures/ArcticSheen.h"
#include "pelmo/map/creatures/ArcticSheenAnimation.h"
#include "pelmo/map/creatures/HollandTulipField.h"
#include "pelmo/map/creatures/HollandWindmill.h"
#include "pelmo/map/creatures/JapanBlossoms.h"
#include "pelmo/map/creatures/JapanHeronStand.h"
#include "pelmo/map/creatures/Leaper.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/MapAnimationManager.h"
#include "pelmo/map/creatures/MapRipples.h"
#include "pelmo/map/creatures/MapRocks.h"
#include "pelmo/map/creatures/MapWaterclouds.h"
#include "pelmo/map/creatures/MapWaterfall.h"
#include "pelmo/map/creatures/MayaJaguar.h"
#include "pelmo/map/creatures/MayaSunbeam.h"
#include "pelmo/map/creatures/PerchingBird.h"
#include "pelmo/map/creatures/Route.h"
#include "pelmo/map/creatures/SkeetersCoop.h"
#include "pelmo/map/creatures/TropicalDragonfly.h"
#include "platform/Random.h"
#include "platform/clips/Library.h"
#include "platform/gpu/Gpu.h"
#include "support/LogCapture.h"
#include "support/Switched.h"
#include "support/UiFixture.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"

#include <algorithm>
#include <cmath>

namespace {

// The common ground of these tests: a manager and any hand-made groups put their creatures on one
// set of five layers, hung under the fixture's own layer. Nearly all tests follow one pattern:
// take counts, add creatures, let time run, stop or unload, then compare the counts and look for
// warnings in the log.
class MapCreatures : public UiFixture {
protected:
    MapCreatures() {
        for (const auto& each : allLayers()) layer->addChild(each);
    }

    // Lists the layers from underwater to stationary. The constructor attaches them in this order,
    // and the region tests walk the same list to find a piece and to see that each layer ends up
    // empty.
    std::vector<Ref<GlimElementContainer>> allLayers() const {
        return {layers.underwater, layers.bottom, layers.middle, layers.top, layers.stationary};
    }

    // Makes a group outside the manager, with a region's clip but none of its creatures, so that a
    // test adds just those it examines. The clip is where pointOf and getMatrixForIndex find their
    // places. The manager knows nothing of such a group, so the test itself must end it with
    // stop() or cleanup().
    Ref<MapAnimationGroup> emptyGroup(const char* clip) const {
        return make<MapAnimationGroup>("any", clips::Library::create(clip), layers);
    }

    // Has to stay above the manager, whose initialiser reads it: members are built in the order in
    // which they are declared.
    MapLayers layers;
    Ref<MapAnimationManager> manager = make<MapAnimationManager>(layers);
    LogCapture log;
};

// Runs each of its tests once for each region name, which goes to loadMap as it stands.
class MapCreaturesOfRegion : public MapCreatures, public testing::WithParamInterface<const char*> {
protected:
    // Looks through the layers in order and gives the first child of that name, or null when no
    // layer has one. It looks at the layers' direct children by way of getChildByName, so a caller
    // need not know which layer a region uses.
    Ref<GlimElementContainer> onAnyLayer(const std::string& name) const {
        for (const auto& each : allLayers()) {
            if (const auto found = each->getChildByName(name)) return found.as<GlimElementContainer>();
        }
        return nullptr;
    }
};

// The moving water that each region lays over its painting, by name.
const std::map<std::string, std::vector<std::string>> SCENERY = {
    {"alps", {"inst_house1", "inst_house2"}},
    {"arctic", {"sheen", "inst_rockMove"}},
    {"emerald", {"ma_emeraldRipples1", "rockRoll", "rockShift"}},
    {"forest",
     {"forest1", "forest2", "ma_forestRipples1", "ma_forestRipples2", "ma_forestRipples3", "ma_forestRipples4",
      "ma_forestRipples5"}},
    {"holland", {"inst_windmillStill"}},
    {"japan", {"japan1", "japan2", "japan3", "japan4", "japan5", "blossomsLight", "blossomsDeep"}},
    // The sunbeams, which show nothing between bursts, have a test of their own.
    {"maya", {"inst_jaguar1", "inst_jaguar2"}},
    {"skeeters", {"inst_coopWindow"}},
    {"tropical", {"tropical1", "tropical2", "tropical3", "tropical4", "dragonfly"}},
};

// Loads a region, lets it play, unloads it, and compares textures, timers and layers with what was
// there before.
TEST_P(MapCreaturesOfRegion, AllFindTheirPlacesAndLeaveNothingBehind) {
    // The first animation to play starts the frame listener that all of them share.
    const auto first = make<Animation>();
    first->Play();
    // The pictures of the weather are the game's own, uploaded once for the whole run.
    for (const auto& picture : {Particles::RainTexture, Particles::SnowTexture}) {
        layer->addChild(make<GlimImage>(picture))->setName("weather");
    }
    stepFrames(10);
    while (const auto picture = layer->getChildByName("weather")) picture->removeFromParent();
    // Both counts are taken after the shared listener has started and the weather pictures have
    // come and gone. Taken any sooner, what those two leave in place for the whole run would be
    // held against the region.
    const int textures = platform::gpu::statistics().textures;
    const int timers = TimeMan::pendingCount();

    const Switched debugging(MapAnimation::GlobalDebug, true);
    manager->loadMap(GetParam(), 1);
    manager->onShow();
    advanceSeconds(12);
    drawFrame();
    // Shows that the region really drew something; without this, the equal texture counts at the
    // end could also come from a region that loaded nothing.
    EXPECT_GT(platform::gpu::statistics().textures, textures);
    // Three of the regions, desert, route66 and other, have no entry in the table, and so skip the
    // check by name but not the rest.
    if (const auto scenery = SCENERY.find(GetParam()); scenery != SCENERY.end()) {
        for (const auto& name : scenery->second) {
            const auto piece = onAnyLayer(name);
            // An assertion rather than an expectation, since the next line reads through the
            // pointer. A missing piece ends the test with its name.
            ASSERT_NE(piece, nullptr) << name;
            EXPECT_GT(piece->numChildren(), 0) << name;
        }
    }
    // Rocks and sunbeams wait before they move, and a piece may make its pictures only then: all have moved by now.
    advanceSeconds(std::max(RockWait::MAX, MayaSunbeam::MAX_WAIT) + 8);
    // Drawn once more before the unload, so that textures of pictures made late are in play too
    // when the release is checked.
    drawFrame();

    manager->unloadMap();
    stepFrames(10);
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
    EXPECT_EQ(platform::gpu::statistics().textures, textures);
    EXPECT_EQ(TimeMan::pendingCount(), timers);
    for (const auto& each : allLayers()) EXPECT_EQ(each->numChildren(), 0);
}

// The last argument turns the region into the end of the test's name, as in
// AllFindTheirPlacesAndLeaveNothingBehind/route66. Such names may hold just letters, digits and
// underscores, and no two may be alike, which a new region's name has to respect.
INSTANTIATE_TEST_SUITE_P(MapCreatures, MapCreaturesOfRegion,
                         testing::Values("alps", "arctic", "desert", "emerald", "forest", "holland", "japan", "maya",
                                         "route66", "skeeters", "tropical", "other"),
                         [](const auto& each) { return each.param; });

TEST_F(MapCreatures, ForestSnailsCreepBeneathTheRipplesAndTheRipplesBeneathTheFalls) {
    manager->loadMap("forest", 1);
    // The rank of each standing piece of the bottom layer: 0 a snail, 1 a ripple, 2 a waterfall.
    std::vector<int> ranks;
    // The children are read in their order in the layer, and each recognised name adds its rank.
    // Pieces with other names add nothing, so they may stand anywhere between. The expected list,
    // five snails, five ripples and two falls, fails both on a wrong order and on a wrong number
    // of pieces.
    for (const auto& child : layers.bottom->children()) {
        const std::string& name = child->name();
        if (name.starts_with("ma_forestSlugPath")) ranks.push_back(0);
        if (name.starts_with("ma_forestRipples")) ranks.push_back(1);
        if (name == "forest1" || name == "forest2") ranks.push_back(2);
    }
    EXPECT_EQ(ranks, (std::vector{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2}));
    manager->unloadMap();
}

TEST_F(MapCreatures, ASecondLoadComplainsAndReplacesOnlyAnotherCourse) {
    manager->loadMap("japan", 1);
    // One creature of the first load is kept as a marker: as long as it has a parent, that load
    // still stands. Holding it here lets its parent be asked for even after it has been taken off.
    const auto koi = layers.underwater->getChildAt(0);
    manager->loadMap("japan", 1);
    EXPECT_TRUE(log.contains("Don't load before unloading previous map!"));
    EXPECT_NE(koi->parent(), nullptr);

    // The region is the same and just the course number differs, which is enough to replace the
    // creatures: the marker loses its parent, and three new children stand in the underwater
    // layer.
    manager->loadMap("japan", 12);
    EXPECT_EQ(koi->parent(), nullptr);
    EXPECT_EQ(layers.underwater->numChildren(), 3);
    EXPECT_TRUE(manager->isLoadedForCourse("japan", 12));
    EXPECT_FALSE(manager->isLoadedForCourse("japan", 1));
}

// Traces the numbers 2 and 3 through a spawner: both come once, then nothing more comes while they
// live. When 3 completes, its number is free again, so the next to come is a second 3 and not a
// second 2.
TEST_F(MapCreatures, ASpawnerUsesEachNumberOnceUntilItsCreatureCompletes) {
    const auto group = emptyGroup("ma_alps_map");
    // A multiset, because a plain set would hide a number that was spawned twice.
    std::multiset<int> spawned;
    const auto record = [&](int number, MapAnimationGroup&) {
        spawned.insert(number);
        const auto creature = make<MapAnimation>();
        // Named by its number, so that the test can later find this one creature on the layer and
        // complete it.
        creature->setName(std::to_string(number));
        return creature;
    };
    group->addSpawner(record,
                      {.minNumber = 2, .maxNumber = 3, .layer = MapLayer::Top, .maxWait = 1, .spawnChance = 20});
    // A second spawner with no chance at all. Were it to spawn, its numbers would turn up in the
    // same record and spoil the counts below.
    group->addSpawner(record, {.maxWait = 1, .spawnChance = 0});
    group->start();
    advanceSeconds(0.9);
    EXPECT_TRUE(spawned.empty());
    advanceSeconds(15);
    EXPECT_EQ(spawned, (std::multiset{2, 3}));

    // Completing the creature must also take it off the layer, which leaves the one numbered 2.
    layers.top->getChildByName("3").as<MapAnimation>()->complete();
    EXPECT_EQ(layers.top->numChildren(), 1);
    advanceSeconds(15);
    EXPECT_EQ(spawned, (std::multiset{2, 3, 3}));
    group->stop();
}

TEST_F(MapCreatures, ARoutePassesItsPointsAtAnEvenSpeedAndFacesItsWay) {
    const auto body = make<GlimElement>();
    // The two legs are unequal on purpose: 20 units, then 220. The whole way is 240 units, which
    // at 120 a second takes 2 seconds, and the 48 frames expected are those 2 seconds at 24 frames
    // each.
    const Route route{Route::parsePoints("300 50, 280 50, 60 50")};
    const int frames = route.framesAt(120);
    EXPECT_NEAR(frames, 48, 2);
    const auto path = route.carry(body, frames);
    path->Play();

    ASSERT_TRUE(runUntil([&] { return path->currentFrame() == frames / 2; }));
    // Half of the frames should cover half of the distance: 300 - 120 = 180. If each leg were
    // given the same time instead, the body would be near 280 here. The tolerance allows for a
    // frame or so of travel, at about 5 units a frame.
    EXPECT_NEAR(body->mX(), 180, 8);
    // The route runs to the left, so the horizontal scale is negative, which mirrors the body,
    // while the vertical scale stays positive, which keeps it upright.
    EXPECT_LT(body->getLocalTransform().a, 0);
    EXPECT_GT(body->getLocalTransform().d, 0);
    ASSERT_TRUE(runUntil([&] { return !path->isPlaying(); }));
    EXPECT_NEAR(body->mX(), 60, 0.01);
    // The route ends with the body fully faded out, at its last point.
    EXPECT_EQ(body->alpha(), 0);
}

TEST_F(MapCreatures, OnlyAPerchedBirdIsScaredOffAndTheTapStillReachesWhatLiesBeneath) {
    Util::TouchClickEvent = MouseEvent::MOUSE_DOWN;
    int tapsBeneath = 0;
    // The target is put in at index 0, ahead of the five layers, and covers 1024 by 768. It counts
    // the presses that get past the creature above it, so a creature that kept a tap to itself
    // would leave the count short.
    const Subscription beneath =
        layer->addChildAt(make<GlimTarget>(1024, 768), 0)->addEventListener(MouseEvent::MOUSE_DOWN, [&] {
            ++tapsBeneath;
        });
    const auto group = emptyGroup("ma_emerald_map");
    const auto crow = make<PerchingBird>(&EmeraldCrow, 3, *group);
    bool gone = false;
    crow->setOnComplete([&] { gone = true; });
    group->addMapAnimation(crow);
    group->start();
    // The crow numbered 3 sits at the place numbered 5: a bird's number and that of its place need
    // not agree. The tap is aimed 25 units above the place, as y grows downwards, and is turned
    // into stage coordinates.
    const Point perch = layers.top->localToGlobal(group->pointOf("inst_crowSit5") - Point{0, 25});

    // The first tap comes while the bird is still flying in, and must leave it doing so.
    tap(perch.x, perch.y);
    EXPECT_EQ(crow->state(), PerchingBird::State::FlyIn);
    ASSERT_TRUE(runUntil([&] { return crow->state() == PerchingBird::State::Idle; }));
    advanceSeconds(4.5);
    // The bird must still be sitting just before the second tap; otherwise the flight that follows
    // might be its own leaving and not the answer to the tap.
    ASSERT_EQ(crow->state(), PerchingBird::State::Idle);

    tap(perch.x, perch.y);
    EXPECT_EQ(tapsBeneath, 2);
    // Ends when the bird completes or when it is in any state but FlyOut. If the tap had not sent
    // it off, this would end at once with gone still false, and the next line would fail.
    EXPECT_TRUE(runUntil([&] { return gone || crow->state() != PerchingBird::State::FlyOut; }));
    EXPECT_TRUE(gone);
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
    group->stop();
}

// By number: how many puffs of sand a scorpion kicks up on its run, and whether it halts to strike on the way.
TEST_F(MapCreatures, ScorpionsRunTheirOwnStagesFromTheirPlaces) {
    struct Run {
        int number;
        size_t puffs;
        bool strikes;
    };
    const auto group = emptyGroup("ma_desert_map");
    // The first scorpion kicks up seven puffs and strikes, the second kicks up ten and does not
    // strike, the third strikes without a puff, and the last two just run.
    for (const Run run : {Run{1, 7, true}, Run{2, 10, false}, Run{3, 0, true}, Run{4, 0, false}, Run{5, 0, false}}) {
        const std::string place = "inst_scorpion" + std::to_string(run.number);
        const auto scorpion = make<Leaper>(&DesertScorpion, run.number, *group);
        bool gone = false;
        scorpion->setOnComplete([&] { gone = true; });
        group->addMapAnimation(scorpion, MapLayer::Bottom);
        EXPECT_EQ(scorpion->getLocalTransform().tx, group->pointOf(place).x) << place;
        EXPECT_EQ(scorpion->getLocalTransform().ty, group->pointOf(place).y) << place;
        // The scorpion's first child is the animation of its whole run; the puffs, the strike and
        // the run itself are named clips nested in it.
        const auto stages = scorpion->getChildAt(0).as<Animation>();
        // What has been set going by the run, rather than merely shown.
        std::set<std::string> started;
        // The condition doubles as a recorder: each time it is asked, it notes the names of the
        // nested clips that are playing. The set keeps a name once, however many frames its clip
        // lasts, so its size counts clips and not frames. The answer is given after the noting, so
        // the last step is recorded too.
        ASSERT_TRUE(runUntil([&] {
            for (const auto& element : stages->GetElements()) {
                const auto nested = element->getElement().as<Animation>();
                if (nested && nested->isPlaying()) started.insert(element->getInstanceName());
            }
            return gone;
        })) << place;
        EXPECT_EQ(std::ranges::count_if(started, [](const auto& name) { return name.starts_with("inst_smoke"); }),
                  run.puffs)
            << place;
        EXPECT_EQ(started.contains("inst_scorpionTrans"), run.strikes) << place;
        EXPECT_TRUE(started.contains("inst_scorpionRun")) << place;
        // The completion callback refers to gone, which lives for this round alone, so the
        // scorpion leaves the group before the round ends.
        group->removeMapAnimation(scorpion);
    }
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
    group->stop();
}

TEST_F(MapCreatures, TheWindmillRestsBetweenGustsAndStopsWithItsRegion) {
    const auto group = emptyGroup("ma_hol_map");
    const auto windmill = make<HollandWindmill>(*group);
    group->addMapAnimation(windmill);
    EXPECT_EQ(windmill->mPosition(), group->pointOf("inst_windmillStill"));
    group->start();
    windmill->start();
    // The two checks close in on the moment from both sides: still at 0.2 seconds before the wait
    // is over, turning by 0.2 seconds after it. The rest between gusts is checked in the same way,
    // counted from when the sails come to a halt.
    advanceSeconds(HollandWindmill::FIRST_WAIT - 0.2);
    EXPECT_FALSE(windmill->turning());
    advanceSeconds(0.4);
    ASSERT_TRUE(windmill->turning());

    ASSERT_TRUE(runUntil([&] { return !windmill->turning(); }));
    advanceSeconds(HollandWindmill::REST - 0.2);
    EXPECT_FALSE(windmill->turning());
    advanceSeconds(0.4);
    EXPECT_TRUE(windmill->turning());

    // Stopped while it rests, it gives up the next gust.
    ASSERT_TRUE(runUntil([&] { return !windmill->turning(); }));
    // Taken while the mill rests, when the timer for its next gust is pending. Stopping the group
    // must take away exactly that one, hence the count less one below.
    const int timers = TimeMan::pendingCount();
    group->stop();
    EXPECT_EQ(windmill->parent(), nullptr);
    EXPECT_EQ(TimeMan::pendingCount(), timers - 1);
    advanceSeconds(10);
    EXPECT_FALSE(windmill->turning());
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// Its looks and its rings keep their own time, and both end with the region.
TEST_F(MapCreatures, TheHeronWadesInEachPoolLooksAboutAndRipples) {
    // The looks and rings come by chance; a fixed seed makes the test take the same course on each
    // run.
    platform::Random::seed(5);
    const auto group = emptyGroup("ma_japan_map");
    // The first animation to play starts the frame listener that all of them share.
    make<Animation>()->Play();
    const int timers = TimeMan::pendingCount();
    // A heron stands in each of the six pools, so that a place missing for any of them can show as
    // a warning. The one followed below is the first added, that of pool 1.
    for (int pool = 1; pool <= 6; ++pool) {
        group->addMapAnimation(make<JapanHeronStand>(pool, *group), MapLayer::Bottom);
    }
    const auto heron = layers.bottom->getChildAt(0).as<JapanHeronStand>();
    bool looked = false;
    bool rippledWhileLooking = false;
    EXPECT_TRUE(runUntil(
        [&] {
            // Both flags stay true once set, and the wait ends when the heron looks about and
            // ripples at the same moment, which shows that neither cycle holds up the other. If
            // that never happens, looked tells whether the heron at least looked about.
            looked = looked || heron->looking();
            rippledWhileLooking = rippledWhileLooking || (heron->looking() && heron->rippling());
            return rippledWhileLooking;
        },
        120));
    EXPECT_TRUE(looked);
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());

    group->stop();
    // The count was taken before the herons were added, so the timers of all six have to be gone.
    EXPECT_EQ(TimeMan::pendingCount(), timers);
    EXPECT_FALSE(heron->looking());
}

// Each spot holds one ring at a time, and finished rings come back for later ones, on top of those still spreading.
TEST_F(MapCreatures, RipplesOpenOneToASpotAndReuseTheirRings) {
    platform::Random::seed(7);
    const auto group = emptyGroup("ma_forest_map");
    make<Animation>()->Play();
    const int timers = TimeMan::pendingCount();
    const auto field = make<ForestRipples>(*group, 4);
    group->addMapAnimation(field, MapLayer::Bottom);
    ASSERT_EQ(field->numSpots(), 4);

    // Far more calls than there are spots. Once the four are taken, the further calls must neither
    // put a second ring on a spot nor build a spare one.
    for (int roll = 0; roll < 100; ++roll) field->spawnRipple();
    EXPECT_EQ(field->numInPlay(), 4);
    EXPECT_EQ(field->numChildren(), 4);

    bool reused = false;
    for (int frame = 0; frame < 240; ++frame) {
        const int before = field->numInPlay();
        stepFrames(1);
        // The positions of the visible rings go into a set, which drops repeats: three rings of
        // which two share a spot would give a size of 2 against 3 visible, and fail.
        std::set<std::pair<double, double>> spots;
        int visible = 0;
        for (int child = 0; child < field->numChildren(); ++child) {
            const auto ring = field->getChildAt(child);
            if (!ring->visible()) continue;
            ++visible;
            spots.emplace(ring->x(), ring->y());
        }
        EXPECT_EQ(visible, field->numInPlay());
        EXPECT_EQ(spots.size(), static_cast<size_t>(visible));
        // The ring last in the list of children, which is the one on top.
        const auto top = field->getChildAt(field->numChildren() - 1).as<Animation>();
        // A rise in the number in play means that a ring opened during this step. If the top ring
        // is then on one of its first two frames, it is the new one, brought to the top. That it
        // is an old ring used again follows from the number of children, which is still four at
        // the end.
        if (field->numInPlay() > before && top->currentFrame() <= 2) reused = true;
    }
    EXPECT_TRUE(reused);
    EXPECT_EQ(field->numChildren(), 4);

    group->stop();
    EXPECT_EQ(TimeMan::pendingCount(), timers);
    EXPECT_EQ(field->numInPlay(), 0);
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

TEST_F(MapCreatures, AWaterfallThatNoRegionNamesInstallsNothing) {
    const auto group = emptyGroup("ma_japan_map");
    // An unknown name is not an error here: it gives a waterfall without pieces and no warning,
    // while a known one on the same clip gives three.
    EXPECT_EQ(make<MapWaterfall>("japan6", *group)->numPieces(), 0);
    EXPECT_EQ(make<MapWaterfall>("japan5", *group)->numPieces(), 3);
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
    group->cleanup();
}

// Every tropical cloud set draws one picture of each part, made by the first set, and the last set to go frees them.
TEST_F(MapCreatures, TropicalCloudSetsShareTheirPicturesUntilTheLastIsGone) {
    make<Animation>()->Play();
    drawFrame();
    // Counted after a draw and before any set exists, so that the difference further down is the
    // work of the first set alone.
    const int textures = platform::gpu::statistics().textures;
    const auto first = layer->addChild(make<MapWaterclouds>());
    drawFrame();
    const int made = platform::gpu::statistics().textures - textures;
    EXPECT_EQ(MapWaterclouds::cachedTextures(), static_cast<size_t>(MapWaterspray::DROPS + 1));
    EXPECT_EQ(made, MapWaterspray::DROPS + 1);
    const auto second = layer->addChild(make<MapWaterclouds>());
    drawFrame();
    // The second set has been drawn too, yet adds no texture, since it uses the pictures that the
    // first one made.
    EXPECT_EQ(platform::gpu::statistics().textures, textures + made);
    ASSERT_EQ(second->pieces().size(), 14u);
    stepFrames(5);
    for (const auto& piece : second->pieces()) {
        EXPECT_TRUE(piece->isPlaying());
        EXPECT_EQ(piece->parent(), second.get());
    }

    // One set still uses the pictures, so the first one's going must free none of them.
    first->Cleanup();
    drawFrame();
    EXPECT_EQ(platform::gpu::statistics().textures, textures + made);
    second->Cleanup();
    // Cleaned up twice on purpose: the set may be counted off just once. A second counting off
    // would leave the number of live sets at -1 and not 0.
    second->Cleanup();
    drawFrame();
    EXPECT_EQ(platform::gpu::statistics().textures, textures);
    EXPECT_EQ(MapWaterclouds::liveSets(), 0);
    // By now the last set has freed the pictures, so this is a call on an empty cache, which must
    // pass without a warning.
    MapWaterclouds::ClearTextures();
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// Its clouds turn and its drops fly on their own, stacked as they were built with the drops on top.
TEST_F(MapCreatures, AJapanSprayStacksItsTurningCloudsBeneathItsDrops) {
    const auto group = emptyGroup("ma_japan_map");
    make<Animation>()->Play();
    // Each clip goes with its number of clouds. The drops make one piece more, so the first spray
    // has 12 pieces and the second 8.
    for (const auto& [clip, clouds] : {std::pair{"ma_japanWatersprayFalls", 11}, {"ma_japanWatersprayFalls2", 7}}) {
        const auto spray = make<JapanWaterspray>(clip, *group);
        layer->addChild(spray);
        spray->Play();
        stepFrames(3);
        ASSERT_EQ(spray->pieces().size(), static_cast<size_t>(clouds + 1)) << clip;
        // Runs up to and including the number of clouds, since the last index is that of the
        // drops: for the first clip, 0 to 10 are clouds and 11 the drops. Equal order in the
        // children and in the pieces is what keeps the drops on top.
        for (int piece = 0; piece <= clouds; ++piece) {
            EXPECT_EQ(spray->getChildAt(piece), spray->pieces()[piece]) << clip;
            EXPECT_TRUE(spray->pieces()[piece]->isPlaying()) << clip;
        }
        spray->Cleanup();
        EXPECT_TRUE(spray->pieces().empty());
    }
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
    group->cleanup();
}

// The four phases start 0, 0.5, 1.5 and 3 seconds into a round of five; each drift hides when it has fallen.
TEST_F(MapCreatures, BackgroundBlossomsDriftInFourPhasesARound) {
    const auto group = emptyGroup("ma_japan_map");
    make<Animation>()->Play();
    const int timers = TimeMan::pendingCount();
    const auto blossoms = make<JapanBlossomBG>(*group);
    group->addMapAnimation(blossoms, MapLayer::Top);
    // One helper wants every drift of a phase visible and the other wants none, so a phase that is
    // partly shown passes as neither.
    const auto drifting = [&](int phase) {
        return std::ranges::all_of(blossoms->phase(phase), [](const auto& drift) { return drift->visible(); });
    };
    const auto resting = [&](int phase) {
        return std::ranges::none_of(blossoms->phase(phase), [](const auto& drift) { return drift->visible(); });
    };
    ASSERT_EQ(blossoms->phase(4).size(), 6u);
    EXPECT_TRUE(drifting(1) && resting(2) && resting(3) && resting(4));
    // The steps add up to times just past each start: 0.55 seconds for the second phase, 1.55 for
    // the third, 3.05 for the fourth. At 4.95 the first has fallen and the round is not yet over;
    // at 5.2 it drifts again.
    advanceSeconds(0.55);
    EXPECT_TRUE(drifting(2) && resting(3));
    advanceSeconds(1);
    EXPECT_TRUE(drifting(3) && resting(4));
    advanceSeconds(1.5);
    EXPECT_TRUE(drifting(4));
    advanceSeconds(1.9);
    EXPECT_TRUE(resting(1));
    advanceSeconds(0.25);
    EXPECT_TRUE(drifting(1));
    // A low frame number, 0.2 seconds into the second round, shows that the drift began anew and
    // did not just become visible part of the way through.
    EXPECT_LE(blossoms->phase(1).front()->currentFrame(), 8);
    // A drift at the last place of the last phase stands where the region puts it.
    const Point last = group->pointOf("inst_lt24");
    EXPECT_EQ(blossoms->phase(4).back()->getLocalTransform().tx, last.x);
    EXPECT_EQ(blossoms->phase(4).back()->getLocalTransform().ty, last.y);

    group->stop();
    EXPECT_EQ(TimeMan::pendingCount(), timers);
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// The last three crowns borrow drifts of others, but let them go from their own places.
TEST_F(MapCreatures, ForegroundBlossomsFallFromTheirOwnCrownAndComplete) {
    const auto group = emptyGroup("ma_japan_map");
    make<Animation>()->Play();
    for (int version : {3, 7, 9}) {
        // The blossom is neither added to the group nor started: it plays from when it is made
        // until it completes. For the same reason the test has to clean it up by itself at the end
        // of each round.
        const auto blossom = make<JapanBlossomForeground>(version, *group);
        bool completed = false;
        blossom->setOnComplete([&] { completed = true; });
        const Point crown = group->pointOf("inst_blossom" + std::to_string(version));
        EXPECT_EQ(blossom->getLocalTransform().tx, crown.x) << version;
        EXPECT_EQ(blossom->getLocalTransform().ty, crown.y) << version;
        EXPECT_TRUE(runUntil([&] { return completed; }, 10)) << version;
        blossom->cleanup();
    }
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
    group->cleanup();
}

TEST_F(MapCreatures, ATappedJaguarActsOnceAndTheTapStillReachesWhatLiesBeneath) {
    Util::TouchClickEvent = MouseEvent::MOUSE_DOWN;
    int tapsBeneath = 0;
    const Subscription beneath =
        layer->addChildAt(make<GlimTarget>(1024, 768), 0)->addEventListener(MouseEvent::MOUSE_DOWN, [&] {
            ++tapsBeneath;
        });
    const auto group = emptyGroup("ma_maya_map");
    const auto jaguar = make<MayaJaguar>(1, *group);
    group->addMapAnimation(jaguar);
    // Aimed 10 units above the place of the resting jaguar, in stage coordinates.
    const Point lair = layers.top->localToGlobal(group->pointOf("inst_jaguarStill1") - Point{0, 10});

    // Not until the map shows.
    tap(lair.x, lair.y);
    EXPECT_FALSE(jaguar->acting());
    jaguar->start();
    tap(lair.x, lair.y);
    EXPECT_TRUE(jaguar->acting());
    ASSERT_TRUE(runUntil([&] { return !jaguar->acting(); }, 5));
    tap(lair.x, lair.y);
    EXPECT_TRUE(jaguar->acting());
    // All three taps arrive beneath: the one before the start, which the jaguar ignored, and the
    // two that set it going.
    EXPECT_EQ(tapsBeneath, 3);

    // The jaguar is in the middle of its act here, with one timer pending for it, and stopping the
    // group must cancel that timer.
    const int timers = TimeMan::pendingCount();
    group->stop();
    EXPECT_EQ(TimeMan::pendingCount(), timers - 1);
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// A tap sends it off at once unless it is already on the wing; it flies at an even 300 units a second, and lands on a
// spot of the region, seen from behind when it flew up the map.
TEST_F(MapCreatures, ATappedDragonflyDartsToAnotherSpotAndIgnoresTapsInFlight) {
    platform::Random::seed(11);
    Util::TouchClickEvent = MouseEvent::MOUSE_DOWN;
    const auto group = emptyGroup("ma_tropical_map");
    make<Animation>()->Play();
    const int timers = TimeMan::pendingCount();
    const auto dragonfly = make<TropicalDragonfly>(*group);
    group->addMapAnimation(dragonfly);
    // The places are gathered from the region's clip, not written out here. Numbers that a stem
    // does not have come back as null and are skipped. The spots seen from behind are kept a
    // second time, because the clip at rest depends on them.
    std::set<std::pair<double, double>> spots;
    std::set<std::pair<double, double>> backSpots;
    for (const char* stem : {"inst_dragonflyBack", "inst_dragonflyFront"}) {
        for (int i = 1; i <= 13; ++i) {
            const auto* spot = group->getMatrixForIndex(stem + std::to_string(i));
            if (!spot) continue;
            spots.emplace(spot->tx, spot->ty);
            // The comparison with a string_view compares the text; two plain character pointers
            // would be compared by address.
            if (stem == std::string_view("inst_dragonflyBack")) backSpots.emplace(spot->tx, spot->ty);
        }
    }
    // Moves the top layer so that the dragonfly comes to 512, 384, the middle of the stage. Its
    // place is worked out after the move, or the tap would go to where it was before.
    const auto tapIt = [&] {
        // Scrolled to wherever it is, as a player would.
        layers.top->setPosition(512 - dragonfly->x(), 384 - dragonfly->y());
        const Point at = layers.top->localToGlobal(dragonfly->position() - Point{0, 8});
        tap(at.x, at.y);
    };
    // Compares exactly, without a tolerance: a landing has to end on the very coordinates of a
    // spot, not merely near them.
    const auto onASpot = [&] { return spots.contains({dragonfly->x(), dragonfly->y()}); };
    EXPECT_TRUE(onASpot());

    for (int flight = 0; flight < 3; ++flight) {
        // Taps whenever the dragonfly is found at rest, until it is on the wing. It does not
        // matter here if it sets off by itself first.
        ASSERT_TRUE(runUntil(
            [&] {
                if (!dragonfly->moving()) tapIt();
                return dragonfly->moving();
            },
            10));
        const Point from = dragonfly->position();
        // Read during the flight, because landing changes the clip.
        const bool upwards = dragonfly->clip() == "ma_tropicalDragonflyBackFly";
        stepFrames(2);
        // A tap in mid-flight. If it started the flight again, the duration or the landing below
        // would no longer fit.
        tapIt();
        EXPECT_TRUE(dragonfly->moving());
        const double started = TimeMan::getCurrTime();
        ASSERT_TRUE(runUntil([&] { return !dragonfly->moving(); }, 10));
        const Point to = dragonfly->position();
        EXPECT_TRUE(onASpot());
        EXPECT_EQ(upwards, from.y >= to.y);
        // The time has to match the straight distance at 300 units a second: 150 units take half a
        // second. The clock was read a few frames after take-off, which the tolerance has to
        // cover.
        EXPECT_NEAR(TimeMan::getCurrTime() - started, std::hypot(to.x - from.x, to.y - from.y) / 300, 0.1);
        EXPECT_EQ(dragonfly->clip(), backSpots.contains({to.x, to.y}) ? "ma_tropicalDragonflyBackIdle1"
                                                                      : "ma_tropicalDragonflyFrontIdle1");
    }

    // Sends it off once more, so that the group is stopped during a flight and has to end that as
    // well.
    tapIt();
    group->stop();
    EXPECT_EQ(TimeMan::pendingCount(), timers);
    EXPECT_FALSE(dragonfly->moving());
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// The runs are planted in the painting as they are listed, so between them they must cover every tulip of every bed
// exactly once, each run along a single row of one bed.
TEST(TulipBeds, TheRunsCoverEveryTulipOfEveryBedOnce) {
    // Maps each tulip, by bed, row and number, to the run that planted it, so that a clash can
    // name both runs.
    std::map<std::tuple<int, int, int>, std::string_view> planted;
    std::set<std::string_view> values;
    for (const TulipGroup& run : MapPositionsHolland::groups()) {
        EXPECT_TRUE(values.insert(run.value).second) << run.constant;
        ASSERT_GE(run.field, 1);
        ASSERT_LE(run.field, MapPositionsHolland::NUM_FIELDS);
        EXPECT_GE(run.from, 1) << run.constant;
        // A run counts its first tulip, so its last is from + count - 1: one that starts at 3 and
        // has 4 tulips ends at 6, which must not lie beyond the width of its bed.
        EXPECT_LE(run.from + run.count - 1, MapPositionsHolland::FIELD_WIDTHS[run.field - 1]) << run.constant;
        // The constant's name has to agree with its data. In GROUP_F5R3, the two characters from
        // index 6 are F5, for bed 5, and the one at index 8 is R, the first letter of the colour,
        // whatever its case.
        EXPECT_EQ(run.constant.substr(6, 2), "F" + std::to_string(run.field));
        EXPECT_EQ(std::toupper(run.constant[8]), std::toupper(run.colour[0])) << run.constant;
        for (int tulip = run.from; tulip < run.from + run.count; ++tulip) {
            // Where the tulip is already planted, emplace changes nothing and returns the earlier
            // entry, whose run the message then names.
            const auto [where, fresh] = planted.emplace(std::tuple{run.field, run.row, tulip}, run.constant);
            EXPECT_TRUE(fresh) << run.constant << " and " << where->second;
        }
    }
    EXPECT_EQ(MapPositionsHolland::groups().size(), HollandTulipField::MAX_VERSION);
    // The tulips of all beds together. As no tulip is entered twice, a smaller number planted
    // means a gap.
    size_t tulips = 0;
    for (int width : MapPositionsHolland::FIELD_WIDTHS) tulips += width * MapPositionsHolland::ROWS;
    EXPECT_EQ(planted.size(), tulips);
}

// While debugging, fields walk through every run in turn, faster, and each completes once its last flower is still.
TEST_F(MapCreatures, TulipFieldsSwayOnTheirOwnRunAndWalkThroughAllRunsWhileDebugging) {
    const auto group = emptyGroup("ma_hol_map");
    make<Animation>()->Play();
    const Switched debugging(MapAnimation::GlobalDebug, true);
    // The walk begins at the last run, so that three fields also show it going round: the first
    // field gets the last run, and the next two carry on from the beginning of the list.
    const Switched version(HollandTulipField::DebugVersion, HollandTulipField::MAX_VERSION);
    std::vector<std::string> seen;
    for (int field = 0; field < 3; ++field) {
        // Each field is asked for version 1, yet the runs seen differ, since debugging puts the
        // walk in place of the number asked for.
        const auto tulips = make<HollandTulipField>(1, *group);
        seen.emplace_back(tulips->tulipGroup().constant);
        group->addMapAnimation(tulips, MapLayer::Bottom);
        bool completed = false;
        tulips->setOnComplete([&] { completed = true; });
        const TulipGroup& run = tulips->tulipGroup();
        ASSERT_EQ(tulips->flowers().size(), static_cast<size_t>(run.count));
        EXPECT_EQ(tulips->flowersPlaying(), run.count);
        // The foot of the run's first flower, on the map, is that of the painted tulip.
        const Point bed = group->pointOf("inst_tulipField" + std::to_string(run.field));
        const Point foot =
            layers.bottom->globalToLocalTransform().transform(tulips->flowers().front()->localToGlobal());
        // The painted place is the bed's point on the map plus the tulip's offset within the bed.
        // The flower's own place went through two transforms, hence the small tolerance.
        const Point painted = bed + MapPositionsHolland::tulipInBed(run.field, run.row, run.from);
        EXPECT_NEAR(foot.x, painted.x, 0.01);
        EXPECT_NEAR(foot.y, painted.y, 0.01);

        const double started = TimeMan::getCurrTime();
        ASSERT_TRUE(runUntil([&] { return completed; }, 5));
        EXPECT_LT(TimeMan::getCurrTime() - started, 1.2);
        EXPECT_EQ(tulips->flowersPlaying(), 0);
        group->removeMapAnimation(tulips);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"GROUP_F5R3", "GROUP_F1P1", "GROUP_F1R1"}));
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
    group->cleanup();
}

TEST_F(MapCreatures, ATapOpensAnIdleCoopAtOnceButNotOneThatIsOpening) {
    Util::TouchClickEvent = MouseEvent::MOUSE_DOWN;
    int tapsBeneath = 0;
    const Subscription beneath =
        layer->addChildAt(make<GlimTarget>(1024, 768), 0)->addEventListener(MouseEvent::MOUSE_DOWN, [&] {
            ++tapsBeneath;
        });
    const auto group = emptyGroup("ma_skeeters_map");
    make<Animation>()->Play();
    const int timers = TimeMan::pendingCount();
    const auto coop = make<SkeetersCoop>(*group);
    group->addMapAnimation(coop, MapLayer::Bottom);
    // The coop stands low on the map: scroll down to it.
    layers.bottom->setY(-600);
    // Worked out after the scroll, since the tap needs the window's place on the stage as it is
    // now.
    const Point window = layers.bottom->localToGlobal(group->pointOf("inst_coopWindowStill"));

    // A hen that came out again at the second tap would stay out ten frames longer.
    coop->start();
    tap(window.x, window.y);
    ASSERT_TRUE(coop->animating());
    const double opened = TimeMan::getCurrTime();
    stepFrames(10);
    tap(window.x, window.y);
    ASSERT_TRUE(runUntil([&] { return !coop->animating(); }, 5));
    // The limit is what shows that the second tap was ignored: ten frames had passed before it,
    // and an opening begun again would run past this time.
    EXPECT_LT(TimeMan::getCurrTime() - opened, 2.7);
    EXPECT_EQ(tapsBeneath, 2);

    // Left alone, it opens again within its longest wait.
    EXPECT_TRUE(runUntil([&] { return coop->animating(); }, SkeetersCoop::MAX_WAIT + 0.5));
    group->stop();
    EXPECT_EQ(TimeMan::pendingCount(), timers);
    EXPECT_FALSE(coop->animating());
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// Every shaft of every burst shows the one beam, drawn once; a burst comes only after the last has gone, and the beam's
// picture goes with the map.
TEST_F(MapCreatures, SunbeamsComeOneBurstAtATimeAndShareOneBeam) {
    platform::Random::seed(4);
    const auto group = emptyGroup("ma_maya_map");
    make<Animation>()->Play();
    stepFrames(10);
    drawFrame();
    const int textures = platform::gpu::statistics().textures;
    const int timers = TimeMan::pendingCount();
    const auto sunbeams = make<MayaSunbeam>(*group);
    group->addMapAnimation(sunbeams);
    sunbeams->start();
    std::set<int> shafts;
    // Bursts come with three shafts or with five, by chance. The loop ends once both sizes have
    // been seen, and gives up after twelve bursts.
    for (int burst = 0; burst < 12 && shafts.size() < 2; ++burst) {
        ASSERT_TRUE(runUntil([&] { return sunbeams->shining(); }, MayaSunbeam::MAX_WAIT + 1));
        const auto beam = sunbeams->beam();
        shafts.insert(beam->numChildren());
        // A set of the textures' addresses: shafts that share one picture leave a single entry,
        // however many shafts there are.
        std::set<const GlimTexture*> pictures;
        for (int shaft = 0; shaft < beam->numChildren(); ++shaft) {
            pictures.insert(beam->getChildAt(shaft).as<GlimImage>()->texture().get());
        }
        EXPECT_EQ(pictures.size(), 1u);
        drawFrame();
        // One texture more than before the sunbeams, in a later burst as in the first: the picture
        // is neither made anew nor added to.
        EXPECT_EQ(platform::gpu::statistics().textures, textures + 1);
        ASSERT_TRUE(runUntil([&] { return !sunbeams->shining(); }, 10));
        // The burst is held by this test, so that it can still be asked for its parent after it
        // has ended.
        EXPECT_EQ(beam->parent(), nullptr);
    }
    EXPECT_EQ(shafts, (std::set{3, 5}));
    // Removing the sunbeams from the group, without stopping the group, must already release the
    // picture and the timers.
    group->removeMapAnimation(sunbeams);
    drawFrame();
    EXPECT_EQ(platform::gpu::statistics().textures, textures);
    EXPECT_EQ(TimeMan::pendingCount(), timers);
    group->stop();
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// Both of a chalet's cycles run from the load: the chimney smokes now and then and hides between times, and the lamps
// come on and go off one by one in any mix.
TEST_F(MapCreatures, AChaletSmokesNowAndThenAndItsLampsFlickerFromTheLoad) {
    platform::Random::seed(9);
    const auto group = emptyGroup("ma_alps_map");
    make<Animation>()->Play();
    const int timers = TimeMan::pendingCount();
    const auto house = make<AlpsHouse>(2, *group);
    group->addMapAnimation(house, MapLayer::Bottom);
    for (int light = 1; light <= AlpsHouse::LIGHTS; ++light) EXPECT_FALSE(house->lightIsOn(light));
    EXPECT_FALSE(house->smoking());
    std::set<std::vector<bool>> mixes;
    bool smoked = false;
    bool stoppedSmoking = false;
    for (int second = 0; second < 240; ++second) {
        advanceSeconds(1);
        // The state of all lamps at this second, as one pattern. Lamps that switched together
        // could show just two patterns, all on and all off, so the five or more wanted below prove
        // that they switch separately.
        std::vector<bool> mix;
        for (int light = 1; light <= AlpsHouse::LIGHTS; ++light) mix.push_back(house->lightIsOn(light));
        mixes.insert(mix);
        // Turns true at a second without smoke that follows one with it, so it takes both a start
        // and an end of smoking.
        stoppedSmoking = stoppedSmoking || (smoked && !house->smoking());
        smoked = smoked || house->smoking();
    }
    EXPECT_GE(mixes.size(), 5u);
    EXPECT_TRUE(stoppedSmoking);
    group->stop();
    EXPECT_EQ(TimeMan::pendingCount(), timers);
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// The sweeps are built a tenth of a second apart, and a region unloaded meanwhile builds no more.
TEST_F(MapCreatures, TheIceGleamsStopBeingBuiltWithTheirRegion) {
    const auto group = emptyGroup("ma_arctic_map");
    make<Animation>()->Play();
    const int timers = TimeMan::pendingCount();
    const auto sheen = make<ArcticSheen>(*group);
    group->addMapAnimation(sheen, MapLayer::Bottom);
    // Half a step past the fifth, so that a small shift in timing cannot change the number built.
    advanceSeconds(ArcticSheen::LOAD_STEP * 5.5);
    EXPECT_EQ(sheen->numSweeps(), 5);
    group->stop();
    // Long enough for the rest: at a tenth of a second each, all 21 sweeps would be built after
    // 2.1 seconds, so any building that went on would show here.
    advanceSeconds(3);
    EXPECT_EQ(sheen->numSweeps(), 0);
    EXPECT_EQ(sheen->numChildren(), 0);
    EXPECT_EQ(TimeMan::pendingCount(), timers);
}

// A wave lights the 21 patches in turn, each gleam seen only through its own patch; the next wave comes 15 to 20
// seconds after the last sweep began.
TEST_F(MapCreatures, AWaveOfGleamsRunsOverEveryPatchInTurn) {
    platform::Random::seed(2);
    const auto group = emptyGroup("ma_arctic_map");
    make<Animation>()->Play();
    const auto sheen = make<ArcticSheen>(*group);
    group->addMapAnimation(sheen, MapLayer::Bottom);
    // The sweeps are built one by one, so the test waits until the last is there before it looks
    // at them.
    ASSERT_TRUE(runUntil([&] { return sheen->numSweeps() == ArcticSheen::NUM_SHEENS; }, 3));
    for (const auto& sweep : sheen->sweeps()) {
        // A sweep bears the name of its patch in the region's clip, by which its place can be
        // looked up.
        const Point patch = group->pointOf(sweep->name());
        EXPECT_EQ(sweep->mPosition(), patch) << sweep->name();
        ASSERT_NE(sweep->gleam(), nullptr);
        ASSERT_NE(sweep->gleam()->mask(), nullptr) << sweep->name();
        EXPECT_GT(sweep->window().width, 40) << sweep->name();
        EXPECT_FALSE(sweep->visible());
    }

    ASSERT_TRUE(runUntil([&] { return sheen->index() > 0; }, ArcticSheen::MAX_DELAY + 1));
    const double first = TimeMan::getCurrTime();
    ASSERT_TRUE(runUntil([&] { return sheen->sweeps().back()->isPlaying(); }, 10));
    EXPECT_NEAR(TimeMan::getCurrTime() - first, 91 * ArcticSheen::FRAME_TIME, 0.1);
    // The clock is read when the last sweep begins, not when it ends, because the pause before the
    // next wave is counted from there.
    const double last = TimeMan::getCurrTime();
    ASSERT_TRUE(runUntil([&] { return std::ranges::none_of(sheen->sweeps(), &Animation::isPlaying); }, 5));
    for (const auto& sweep : sheen->sweeps()) EXPECT_FALSE(sweep->visible()) << sweep->name();
    ASSERT_TRUE(runUntil([&] { return sheen->sweeps().front()->isPlaying(); }, ArcticSheen::MAX_DELAY + 1));
    EXPECT_GE(TimeMan::getCurrTime() - last, ArcticSheen::MIN_DELAY - 0.1);
    EXPECT_LE(TimeMan::getCurrTime() - last, ArcticSheen::MAX_DELAY + 0.1);
    group->stop();
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// As the console shows it: on its own, at its container's origin, looping.
TEST_F(MapCreatures, AGleamWithoutARegionLoopsWhereItStands) {
    make<Animation>()->Play();
    const auto sweep = make<ArcticSheenAnimation>(1);
    layer->addChild(sweep);
    sweep->SetRepeating(true);
    sweep->SetFramesPerSecond(12);
    sweep->Play();
    EXPECT_EQ(sweep->mPosition(), Point{});
    int wrapped = 0;
    int was = sweep->currentFrame();
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        // A frame lower than at the step before means that the gleam has passed its end and begun
        // again.
        if (sweep->currentFrame() < was) ++wrapped;
        was = sweep->currentFrame();
    }
    EXPECT_GE(wrapped, 1);
    EXPECT_TRUE(sweep->isPlaying());
    sweep->Cleanup();
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

// One rock for the tests below: the end of the test's name, the region's clip and a way to make
// it. The maker is a plain function pointer, to which a lambda converts when it captures nothing
// and returns exactly Ref<MapRock>; that is why the lambdas in the list spell out their return
// type.
struct RockCase {
    const char* name;
    const char* clip;
    Ref<MapRock> (*make)(MapAnimationGroup&);
};

class RocksOfRegion : public MapCreatures, public testing::WithParamInterface<RockCase> {};

// A rock moves once, some while after its map loads, and then rests on its last frame; a map unloaded before it moves
// leaves it unmoved and calls nothing more.
TEST_P(RocksOfRegion, MoveOnceAndRestWhereTheyCameTo) {
    const auto group = emptyGroup(GetParam().clip);
    make<Animation>()->Play();
    const int timers = TimeMan::pendingCount();
    // This rock is added and taken off again before it can move. Its timer must be gone at once,
    // and it is kept to the end of the test to see that it never moved.
    const auto early = GetParam().make(*group);
    group->addMapAnimation(early);
    group->removeMapAnimation(early);
    EXPECT_EQ(TimeMan::pendingCount(), timers);

    const auto rock = GetParam().make(*group);
    group->addMapAnimation(rock);
    stepFrames(1);
    EXPECT_FALSE(rock->rock()->isPlaying());
    ASSERT_TRUE(runUntil([&] { return rock->moved(); }, RockWait::MAX + 1));
    ASSERT_TRUE(runUntil([&] { return !rock->rock()->isPlaying(); }, 10));
    const int last = rock->rock()->currentFrame();
    // Rest may come up to three frames short of the total: a rock of 60 frames has to reach at
    // least 57.
    EXPECT_GE(last, rock->rock()->GetNumberOfFrames() - 3);
    // The cast gives null for any other kind of rock, so the puffs are checked for the arctic pile
    // alone. Each puff must have left its first frame.
    if (const auto pile = rock->rock().as<ArcticRockShiftAnim>()) {
        ASSERT_EQ(pile->puffs().size(), static_cast<size_t>(ArcticRockShiftAnim::NUM_PUFFS));
        for (const auto& puff : pile->puffs()) EXPECT_GT(puff->currentFrame(), 1);
    }
    // Time enough to see that the rock does not set off again; the rock removed early must stay
    // unmoved through it too.
    advanceSeconds(40);
    EXPECT_EQ(rock->rock()->currentFrame(), last);
    EXPECT_FALSE(early->moved());
    group->stop();
    EXPECT_EQ(TimeMan::pendingCount(), timers);
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    MapCreatures, RocksOfRegion,
    testing::Values(RockCase{"arcticShift", "ma_arctic_map",
                             [](MapAnimationGroup& group) -> Ref<MapRock> { return make<ArcticRockShift>(group); }},
                    RockCase{"emeraldRoll", "ma_emerald_map",
                             [](MapAnimationGroup& group) -> Ref<MapRock> { return make<EmeraldRockRoll>(group); }},
                    RockCase{"emeraldShift", "ma_emerald_map",
                             [](MapAnimationGroup& group) -> Ref<MapRock> { return make<EmeraldRockShift>(group); }}),
    [](const auto& each) { return std::string(each.param.name); });

// One bird of one species: the region's clip, the bird's number, the state in which it looks about
// or flaps, and the place where it must then stand. The name of that place also names the test.
struct BirdCase {
    const char* clip;
    const BirdSpecies* species;
    int number;
    PerchingBird::State idle;
    const char* lookPlace;
};

class BirdsOfRegion : public MapCreatures, public testing::WithParamInterface<BirdCase> {};

// Birds come and go one after another until three of them have looked about or flapped. Once the region has
// rasterised that clip, it makes no textures of its own.
TEST_P(BirdsOfRegion, LookFromTheirOwnPlaceWithTheGroupsCachedClip) {
    platform::Random::seed(3);
    const auto [clip, species, number, idle, lookPlace] = GetParam();
    const auto group = emptyGroup(clip);
    // Makes sure that the place exists before its point is used as the measure.
    ASSERT_NE(group->getMatrixForIndex(lookPlace), nullptr);
    const Point lookPoint = group->pointOf(lookPlace);
    // Draws before it counts, so that the textures of whatever shows at this moment are included.
    const auto textures = [] {
        drawFrame();
        return platform::gpu::statistics().textures;
    };
    std::vector<int> texturesAddedByLooks;
    // A bird may leave without having looked about, so birds are sent until three looks are
    // recorded, or forty birds have gone.
    for (int bird = 0; bird < 40 && texturesAddedByLooks.size() < 3; ++bird) {
        const auto crow = make<PerchingBird>(species, number, *group);
        bool gone = false;
        crow->setOnComplete([&] { gone = true; });
        group->addMapAnimation(crow);
        crow->start();
        PerchingBird::State was = crow->state();
        int texturesWhilePerched = 0;
        ASSERT_TRUE(runUntil(
            [&] {
                const PerchingBird::State now = crow->state();
                // Acts on the change of state and not on the state, so once for each perching. The
                // count is taken afresh here, which leaves the flight and the perched picture out
                // of what the look is charged with.
                if (now != was && now == PerchingBird::State::Idle) texturesWhilePerched = textures();
                if (now != was && now == idle) {
                    texturesAddedByLooks.push_back(textures() - texturesWhilePerched);
                    EXPECT_EQ(crow->position().x, lookPoint.x);
                    EXPECT_EQ(crow->position().y, lookPoint.y);
                }
                was = now;
                return gone;
            },
            300));
        group->removeMapAnimation(crow);
    }
    ASSERT_GE(texturesAddedByLooks.size(), 3);
    // The first look may rasterise the clip, so it is left out; the later ones must add nothing.
    // Counts of 4, 0, 0 pass, and 4, 0, 1 fail.
    EXPECT_EQ(std::vector(texturesAddedByLooks.begin() + 1, texturesAddedByLooks.end()),
              std::vector<int>(texturesAddedByLooks.size() - 1, 0));
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
    group->stop();
}

using enum PerchingBird::State;
// Dropping the first five characters, inst_, turns the place into the test's name: inst_crowFlap5
// gives crowFlap5. The places must therefore differ between cases, as they do for the two birds
// that share the species HollandOrangeBird.
INSTANTIATE_TEST_SUITE_P(MapCreatures, BirdsOfRegion,
                         testing::Values(BirdCase{"ma_emerald_map", &EmeraldCrow, 3, Look, "inst_crowFlap5"},
                                         BirdCase{"ma_skeeters_map", &SkeetersCrow, 6, Look, "inst_crow6Flap"},
                                         BirdCase{"ma_alps_map", &AlpsHawk, 2, Look, "inst_hawkLook2"},
                                         BirdCase{"ma_hol_map", &HollandOrangeBird, 3, Flap, "inst_birdFlap3"},
                                         BirdCase{"ma_hol_map", &HollandOrangeBird, 4, Look, "inst_birdLook4"},
                                         BirdCase{"ma_maya_map", &MayaToucan, 1, Flap, "inst_toucanFlap1"},
                                         BirdCase{"ma_tropical_map", &TropicalMacaw, 5, Flap, "inst_parrotSquak5"},
                                         BirdCase{"ma_forest_map", &ForestEagle, 4, Look, "inst_eagleLook4"}),
                         [](const auto& each) { return std::string(each.param.lookPlace).substr(5); });

} // namespace
