// A creature that follows a route across its region: fish, birds on the wing, runners, ice and dust.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"
#include "pelmo/map/creatures/Route.h"

struct PathSpecies {
    // With the creature's number appended, the data block of the region clip whose `via` lists the route's points.
    std::string route;
    // Looping clips, by number from 1; the last also serves all higher numbers.
    std::vector<std::string> bodies;
    // Units a second.
    double speed;
    Facing facing = Facing::Side;
    // Only one that fades out reports its completion: the others stay until the region is unloaded.
    RouteEnds ends = RouteEnds::FadeBoth;
    // Whether the whole route is shifted up or down by chance.
    bool anyHeight = false;
};

// Moves from its construction.
class PathCreature : public MapAnimation {
public:
    PathCreature(const PathSpecies* species, int number, MapAnimationGroup& group);
};

extern const PathSpecies AlpsFish, AlpsRock, DesertSandswirl, DesertVulture, ForestEagleFlyOnly, ForestSnail,
    HollandFish, JapanHeronFlyOnly, JapanKoi, MayaArmadillo, Route66Armadillo, Route66Sandswirl, Route66Scorpion,
    Route66Vulture, SkeetersSnake, TropicalFish;
