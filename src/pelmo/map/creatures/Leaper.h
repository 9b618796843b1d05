// A creature that plays one staged act at a place: it leaps, dives, surfaces or scuttles off, and is gone.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"
#include "pelmo/map/creatures/StagedAnimation.h"

struct LeaperSpecies {
    // A species with more than one place appends the creature's number.
    std::string place;
    bool numberedPlaces;
    // By number from 1; the last also serves all higher numbers.
    std::vector<Staging> acts;
};

// Moves from its construction.
class Leaper : public MapAnimation {
public:
    Leaper(const LeaperSpecies* species, int number, MapAnimationGroup& group);
};

extern const LeaperSpecies ArcticPenguin, ArcticSeal, DesertScorpion, EmeraldFish, EmeraldNessie, ForestFish,
    SkeetersFrog;
