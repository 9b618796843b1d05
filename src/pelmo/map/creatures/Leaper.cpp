/*
 * Describes each creature's act as a table and plays one such act per creature. A staging names
 * the main clip and its parts, with the clip that belongs to a part and the frames at which it is
 * set off; a species pairs a place with its stagings. The constructor finds the place, picks the
 * act by number and starts it at once, and the end of the act completes the creature.
 */
#include "pelmo/map/creatures/Leaper.h"

#include "pelmo/map/creatures/MapAnimationGroup.h"

namespace {

constexpr const char* RIPPLE = "ma_rippleAnimation";
constexpr const char* SPLASH = "ma_splish";
constexpr const char* ICY_SPLASH = "ma_arcticSplashAnimation";
constexpr const char* SPRAY = "ma_forestWaterCloud";
constexpr const char* HUMP = "ma_emerald_humpBobAnim";

// Marks a part as masked and gives it no frames of its own. Both tables that use it list inst_mask
// ahead of such parts.
StagedPart submerging(std::string name, std::string clip = {}) {
    return {.name = std::move(name), .clip = std::move(clip), .masked = true};
}

// Frames that agree belong to one event. At 242 and 264 the first splash goes off with clouds 3
// and 4, and clouds 1 and 2 follow two frames later; inst_splish2 shares 94, 105 and 282 with the
// ripples. Move such frames together.
const Staging FOREST_LEAP{"ma_forestFishPath1",
                          {{"inst_fish", "ma_forestFishSwim"},
                           {"inst_ripple1", RIPPLE, {94}},
                           {"inst_ripple2", RIPPLE, {105, 123, 282}},
                           {"inst_ripple3", RIPPLE, {109}},
                           {"inst_fishJump", "ma_forestFishJump"},
                           {"inst_splish1", SPLASH, {242, 264}},
                           {"inst_cloud1", SPRAY, {244, 266}},
                           {"inst_cloud2", SPRAY, {244, 266}},
                           {"inst_cloud3", SPRAY, {242, 264}},
                           {"inst_cloud4", SPRAY, {242, 264}},
                           {"inst_splish2", SPLASH, {94, 105, 242, 282}}}};

// The order of the parts is not that of time: the fish comes out at frame 1, and goes in with a
// splash at 14 and a ripple at 16.
const Staging EMERALD_LEAP{"ma_emerald_fishJump",
                           {{"inst_rippleIn", RIPPLE, {16}},
                            {"inst_rippleOut", RIPPLE, {1}},
                            {"inst_splishIn", SPLASH, {14}},
                            {"inst_splishOut", SPLASH, {1}},
                            {"inst_fish", "ma_emerald_fishFlap"}}};

// The rings start from the high numbers: ripples 10, 9, 8, 7 and 6 first appear at frames 7, 8,
// 10, 13 and 19. The splash shares frame 133 with the last ring of inst_ripple10.
const Staging NESSIE_SURFACING{"ma_emerald_nessieAnim",
                               {{"inst_ripple1", RIPPLE, {115}},
                                {"inst_ripple2", RIPPLE, {50, 120}},
                                {"inst_ripple3", RIPPLE, {61, 101}},
                                {"inst_ripple4", RIPPLE, {61, 99}},
                                {"inst_ripple5", RIPPLE, {57, 97}},
                                {"inst_ripple6", RIPPLE, {19, 57, 88}},
                                {"inst_ripple7", RIPPLE, {13, 46, 86, 111}},
                                {"inst_ripple8", RIPPLE, {10, 39, 84, 109}},
                                {"inst_ripple9", RIPPLE, {8, 32, 76}},
                                {"inst_ripple10", RIPPLE, {7, 26, 66, 133}},
                                {"inst_mask"},
                                submerging("inst_hump2", HUMP),
                                submerging("inst_hump1", HUMP),
                                submerging("inst_neck"),
                                submerging("inst_head"),
                                {"inst_splish", SPLASH, {133}}}};

// The parts are only named here, with neither clips nor frames.
const Staging SEAL_BASKING{"ma_arcticSeal1", {{"inst_ripple"}, {"inst_tail"}, {"inst_seal"}, {"inst_flipper"}}};

// Ripple and splash go off together, at frame 1 and again at 50.
const Staging SEAL_SURFACING{
    "ma_arcticSeal2",
    {{"inst_ripple", RIPPLE, {1, 50}}, {"inst_mask"}, submerging("inst_seal"), {"inst_splish", ICY_SPLASH, {1, 50}}}};

// The run lasts ten frames, from 1 to 11, and the leap seventeen, up to the splash and ripple at
// 28.
const Staging PENGUIN_DIVE{"ma_arc_penguinDive",
                           {{"inst_penguinRun", "ma_arc_penguinRun", {1}},
                            {"inst_penguinJump", "ma_arc_penguinJump2", {11}},
                            {"inst_splash", ICY_SPLASH, {28}},
                            {"inst_ripple", RIPPLE, {28}}}};

// Keeps the intervals of the other dive but starts one frame later, at 2, 12 and 29, and has its
// own jump clip.
const Staging PENGUIN_CLIFF_DIVE{"ma_arc_penguinDive2",
                                 {{"inst_penguinRun", "ma_arc_penguinRun", {2}},
                                  {"inst_penguinJump", "ma_arc_penguinJump", {12}},
                                  {"inst_splash", ICY_SPLASH, {29}},
                                  {"inst_ripple", RIPPLE, {29}}}};

// Both jumps share these parts and the landing at frame 34, so a change here affects forwards and
// backwards alike.
Staging frogJump(std::string clip) {
    return {std::move(clip),
            {{"inst_ripple", RIPPLE, {34}},
             {"inst_legs"},
             {"inst_throat"},
             {"inst_body"},
             {"inst_haunch"},
             {"inst_splish", SPLASH, {34}}}};
}

// The puffs of sand that a scorpion kicks up, each at its frame of the run.
Staging scorpionRun(int number, std::vector<int> puffs, int halt = 0) {
    Staging run{"ma_desertScorpionRun" + std::to_string(number), {}};
    // Puffs are numbered from 1 in the order given: {9, 16} would set off inst_smoke1 at frame 9
    // and inst_smoke2 at 16. An empty list adds none.
    for (size_t puff = 0; puff < puffs.size(); ++puff)
        run.parts.push_back({"inst_smoke" + std::to_string(puff + 1), "ma_desertSmokeEnd", {puffs[puff]}});
    run.parts.push_back({"inst_scorpionRun", "ma_desertScorpionRun"});
    // Zero means a run without a halt. Otherwise the standing scorpion and its transition are
    // added, the latter at the halting frame.
    if (halt > 0) {
        run.parts.push_back({"inst_scorpionStill"});
        run.parts.push_back({"inst_scorpionTrans", "ma_desertScorpionTrans", {halt}});
    }
    return run;
}

// Globals in one source file are initialised from top to bottom, so the stagings must stay above
// the species that copy them.
const Staging FROG_FORWARDS = frogJump("ma_skeeters_frogJumpFrontAnim");
const Staging FROG_BACKWARDS = frogJump("ma_skeeters_frogJumpBackAnim");

} // namespace

// Numbers 1 and 2 share the plain dive; from 3 on it is the cliff dive.
const LeaperSpecies ArcticPenguin{"inst_penguin", true, {PENGUIN_DIVE, PENGUIN_DIVE, PENGUIN_CLIFF_DIVE}};
const LeaperSpecies ArcticSeal{"inst_seal", true, {SEAL_BASKING, SEAL_SURFACING}};
// Only runs 1 and 3 halt, at frames 63 and 76, and only runs 1 and 2 raise sand.
const LeaperSpecies DesertScorpion{"inst_scorpion",
                                   true,
                                   {scorpionRun(1, {96, 100, 103, 106, 109, 113, 117}, 63),
                                    scorpionRun(2, {9, 16, 20, 25, 31, 35, 39, 44, 49, 53}), scorpionRun(3, {}, 76),
                                    scorpionRun(4, {}), scorpionRun(5, {})}};
const LeaperSpecies EmeraldFish{"inst_fish", true, {EMERALD_LEAP}};
// With a single place, the number is left out of the name.
const LeaperSpecies EmeraldNessie{"inst_nessie", false, {NESSIE_SURFACING}};
const LeaperSpecies ForestFish{"inst_fish", true, {FOREST_LEAP}};
// Odd numbers jump forwards and even ones backwards, but only up to 4: number 5 repeats the fourth
// act, backwards.
const LeaperSpecies SkeetersFrog{"inst_frog", true, {FROG_FORWARDS, FROG_BACKWARDS, FROG_FORWARDS, FROG_BACKWARDS}};

Leaper::Leaper(const LeaperSpecies* species, int number, MapAnimationGroup& group) {
    setName(species->place + (species->numberedPlaces ? std::to_string(number) : ""));
    group.setElementMatrix(this, name());
    // Numbers count from 1. With four acts, 7 is cut to 4 and reads index 3. Zero must not be
    // passed: the subtraction would wrap round, and at() would throw.
    const Staging& act = species->acts.at(std::min<size_t>(number, species->acts.size()) - 1);
    const auto stages = addAnimation(make<StagedAnimation>(act, group));
    // Set before Play, so that the end of the act cannot be missed.
    stages->SetOnComplete({this, &Leaper::complete});
    stages->Play();
}
