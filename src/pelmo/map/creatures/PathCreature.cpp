/*
 * Turns a species and a number into a creature on the move: the number picks both the route's data
 * block and the body clip. The body loops in place while a second animation, made by the route,
 * carries it along. The species table holds all that differs between creatures, so a new one needs
 * a row and no new code.
 */
#include "pelmo/map/creatures/PathCreature.h"

#include "base/Log.h"
#include "base/Value.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"

namespace {

// Bounds of the chance shift in map units, used only for species with anyHeight set: the eagle and
// the heron.
constexpr int MIN_HEIGHT_SHIFT = -200;
constexpr int MAX_HEIGHT_SHIFT = 1000;

constexpr const char* TROTTING = "ma_maya_armadilloRun1";
constexpr const char* BOUNDING = "ma_maya_armadilloRun2";

} // namespace

// clang-format off
const PathSpecies AlpsFish{"ma_alpsFish", {"ma_alpsFishSwim"}, 34, Facing::Above};
const PathSpecies AlpsRock{"ma_alpsIce", {"ma_alpsIceDrift"}, 13, Facing::Fixed};
const PathSpecies DesertSandswirl{"ma_desert_sandPath", {"ma_desertSandSwirl"}, 40, Facing::Fixed};
const PathSpecies DesertVulture{"ma_desert_vulture", {"ma_vultureFlap"}, 125};
const PathSpecies ForestEagleFlyOnly{
    "ma_forestEagleFly", {"ma_forestEagleFly"}, 190, Facing::Side, RouteEnds::FadeBoth, true};
// With FadeIn the constructor hooks up no completion, so the snail does not report the end of its
// route.
const PathSpecies ForestSnail{"ma_forestSlugPath", {"ma_slugAnim"}, 1.5, Facing::Side, RouteEnds::FadeIn};
const PathSpecies HollandFish{"ma_hollandFishPath", {"ma_hollandFishSchool"}, 38, Facing::Above};
const PathSpecies JapanHeronFlyOnly{
    "ma_japan_heronFlyPath", {"ma_japan_heronFly"}, 140, Facing::Side, RouteEnds::FadeBoth, true};
const PathSpecies JapanKoi{
    "ma_japan_koiSwimPath", {"ma_japanKoiSpotted", "ma_japanKoiCalico", "ma_japanKoiYellow"}, 26, Facing::Above, RouteEnds::Loop};
// Position in the list is the creature's number, which is why clips repeat: only number 4 bounds,
// and from 5 on all of them trot.
const PathSpecies MayaArmadillo{"ma_maya_armadilloPath", {TROTTING, TROTTING, TROTTING, BOUNDING, TROTTING}, 58};
const PathSpecies Route66Armadillo{"ma_66_dillo", {TROTTING, TROTTING, BOUNDING, BOUNDING, BOUNDING, TROTTING}, 52};
const PathSpecies Route66Sandswirl{"ma_66_sand", {"ma_desertSandSwirl"}, 46, Facing::Fixed};
const PathSpecies Route66Scorpion{"ma_66_scorp", {"ma_desertScorpionRun"}, 38};
const PathSpecies Route66Vulture{"ma_66_vulture", {"ma_vultureFlap"}, 125};
const PathSpecies SkeetersSnake{"ma_skeeters_snakeAnim", {"link_ske_snakeSwim"}, 42, Facing::Above};
const PathSpecies TropicalFish{"ma_tropical_fishPath", {"ma_tropical_fishSchool"}, 44, Facing::Above};
// clang-format on

PathCreature::PathCreature(const PathSpecies* species, int number, MapAnimationGroup& group) {
    setName(species->route + std::to_string(number));
    const Value& block = group.data(name());
    if (block.isAbsent()) Log::warning("Could not find the route " + name());
    const Route route{Route::parsePoints(block["via"].asString()), species->facing, species->ends};

    // Numbers past the end of the list share the last body. For the koi, 2 gives
    // ma_japanKoiCalico, and 5 is cut to 3 and gives ma_japanKoiYellow. Numbers start at 1; a 0
    // would make at() throw.
    const size_t bodyNumber = std::min<size_t>(number, species->bodies.size());
    const auto body = addAnimation(group.getAutoAnimation(species->bodies.at(bodyNumber - 1)), false);
    body->SetRepeating(true);
    body->Play();

    // The speed is turned into a length in frames, so a longer route takes longer: at 125 units a
    // second, 1000 units take 8 seconds.
    const auto path = addAnimation(route.carry(body, route.framesAt(species->speed)));
    if (route.ends == RouteEnds::FadeBoth) path->SetOnComplete({this, &PathCreature::complete});
    path->Play();
    // Moves the whole creature, so route and body shift together and the route keeps its shape.
    if (species->anyHeight) setY(RollDieMinMax(MIN_HEIGHT_SHIFT, MAX_HEIGHT_SHIFT));
}
