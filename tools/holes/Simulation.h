// A quick model of a hole's play, for first estimates.
#pragma once

#include <cstdint>

class HoleSettings;

struct SimulatedGame {
    int draws = 0;
    // Without the bonus for the cards left in the pile.
    int score = 0;
    // The longest run of the kind that the objective asks for; for a draw limit, of draws.
    int longestRun = 0;
};

// Clears every tableau from an endless pile, as a player would who thinks a few moves ahead, by the rules of rules/:
// legal moves, the magic deal, points and runs. It leaves out power-ups, score modes, extra cards and the spreading of
// crabgrass, and helper cards set off no others.
SimulatedGame simulate(const HoleSettings& hole, uint32_t seed);
