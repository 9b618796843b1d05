// The seven perching birds.
#include "pelmo/map/creatures/PerchingBird.h"

namespace {

using enum BirdHabits::Action;

// Both ranges are closed to a single value, so only the die leaves room for chance. An action may
// be listed more than once: in {Leave, Stay, Look, Stay, Stay}, Stay holds three of the five
// entries.
BirdHabits restless(std::vector<BirdHabits::Action> die) {
    return {.settling = {5, 5}, .pondering = {1, 1}, .die = std::move(die)};
}

// Shared by two species. The flapping clip sits in the fifth slot, where other birds keep their
// look, and the sixth is empty; that is why both crows list Look and not Flap.
const BirdArt CROW{"ma_emerald_crowSit",      "ma_emerald_crowFly",  "ma_emerald_crowFlyToSit",
                   "ma_emerald_crowSitToFly", "ma_emerald_crowFlap", ""};

} // namespace

// Clips, places and die have to agree: this bird has no flap clip and no flap place, so Flap is
// not on its die.
const BirdSpecies AlpsHawk{
    .art = {"ma_alpsHawkStill", "ma_alpsHawkFlyAnim", "ma_alpsHawkFlyToSitAnim", "ma_alpsHawkSitToFlyAnim",
            "ma_alpsHawkLookAnim", ""},
    .habits = restless({Leave, Stay, Look, Stay, Stay}),
    .flyIn = "inst_hawkFlyIn<n>",
    .perch = "inst_hawkSit<n>",
    .look = "inst_hawkLook<n>",
    .flyOut = "inst_hawkFlyOut<n>",
    .versions = {{1, 48}, {2, 33}, {3, 57}, {4, 58}},
};

// The versions skip from 2 to 5, so the first number of a pair is not its position in the list.
const BirdSpecies EmeraldCrow{
    .art = CROW,
    .habits = restless({Leave, Stay, Look, Stay, Stay}),
    .flyIn = "inst_crowFlyIn<n>",
    .perch = "inst_crowSit<n>",
    .look = "inst_crowFlap<n>",
    .flyOut = "inst_crowLeave<n>",
    .versions = {{1, 58}, {2, 44}, {5, 36}},
};

// The one bird that does without restless(): its ranges run from 2 to 10, and Leave is one entry
// in three instead of one in five.
const BirdSpecies ForestEagle{
    .art = {"ma_forestEagleStill", "ma_forestEagleFly", "ma_forestEagleFlyToSit", "ma_forestEagleSitToFly",
            "ma_forestEagleLook", ""},
    .habits = {.settling = {2, 10}, .pondering = {2, 10}, .die = {Look, Leave, Stay}},
    .flyIn = "inst_eagleFlyIn<n>",
    .perch = "inst_eagleStill<n>",
    .look = "inst_eagleLook<n>",
    .flyOut = "inst_eagleFlyOut<n>",
    .versions = {{1, 44}, {2, 60}, {3, 40}, {4, 36}, {5, 56}},
};

// The only species with both a look and a flap, and so the only one that fills all six clips and
// sets both places.
const BirdSpecies HollandOrangeBird{
    .art = {"ma_hol_birdSit", "ma_hol_birdFly", "ma_hol_birdFlyToSit", "ma_hol_birdSitToFly", "ma_hol_birdLook",
            "ma_hol_birdFlap"},
    .habits = restless({Leave, Flap, Look, Stay, Stay}),
    .flyIn = "inst_birdFlyIn<n>",
    .perch = "inst_birdStill<n>",
    .look = "inst_birdLook<n>",
    .flap = "inst_birdFlap<n>",
    .flyOut = "inst_birdFlyOut<n>",
    .versions = {{1, 44}, {2, 34}, {3, 54}, {4, 30}},
};

// Without a look, the fifth clip stays empty and the look place unset; the die lists Flap instead.
const BirdSpecies MayaToucan{
    .art = {"ma_maya_toucanSit", "ma_maya_toucanFly", "ma_maya_toucanFlyToStand", "ma_maya_toucanStandToFly", "",
            "ma_maya_toucanFlap"},
    .habits = restless({Leave, Stay, Flap, Stay, Stay}),
    .flyIn = "inst_toucanFlyIn<n>",
    .perch = "inst_toucanSit<n>",
    .flap = "inst_toucanFlap<n>",
    .flyOut = "inst_toucanFlyOut<n>",
    .versions = {{1, 44}, {2, 40}, {3, 40}, {4, 44}},
};

// The marker stands inside these names, not at their end, so a place name cannot be made by
// appending a number.
const BirdSpecies SkeetersCrow{
    .art = CROW,
    .habits = restless({Leave, Stay, Look, Stay, Stay}),
    .flyIn = "inst_crow<n>FlyIn",
    .perch = "inst_crow<n>Sit",
    .look = "inst_crow<n>Flap",
    .flyOut = "inst_crow<n>FlyOut",
    .versions = {{1, 54}, {2, 44}, {3, 54}, {4, 52}, {5, 44}, {6, 44}},
};

// The squawk takes the flap slot among both the clips and the places, so the die lists it as Flap;
// the look slot stays empty.
const BirdSpecies TropicalMacaw{
    .art = {"ma_tropical_macawSit", "ma_tropical_macawFly", "ma_tropical_macawFlyToStand",
            "ma_tropical_macawStandToFly", "", "ma_tropical_macawSquak"},
    .habits = restless({Leave, Stay, Flap, Stay, Stay}),
    .flyIn = "inst_parrotFlyIn<n>",
    .perch = "inst_parrotSit<n>",
    .flap = "inst_parrotSquak<n>",
    .flyOut = "inst_parrotFlyOut<n>",
    .versions = {{1, 44}, {2, 40}, {3, 40}, {4, 40}, {5, 50}, {6, 44}},
};
