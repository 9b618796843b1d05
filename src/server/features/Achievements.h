// Achievements whose deeds other features see: lives given and received, friends, the login, stickers.
#pragma once

#include <utility>

namespace server {

class Call;

// The objectives that the server counts, as the client numbers them (tests/model holds that the two agree).
enum Objective {
    STAR = 1,
    POINT = 2,
    CARD = 3,
    POWERUP = 4,
    SPADE = 13,
    CLUB = 14,
    HEART = 15,
    DIAMOND = 16,
    HAZARD = 17,
    ROUGH = 18,
    SAND = 19,
    WATER = 20,
    CRABGRASS = 21,
    STREAK = 22,
    FLAWLESS = 23,
    VAVE = 24,
    PELMO = 25,
    TOURNAMENT = 26,
    DAILY = 27,
    BRAG = 33,
    LIKE = 34,
    VEDIVOR = 36,
    CARDBACKS = 40,
};

// The objectives by the names that the client may report; what play brings is counted from the game's end alone.
inline constexpr std::pair<const char*, int> REPORTABLE[] = {{"brag", BRAG}, {"like", LIKE}};
// Names of the premium items that have an objective of their own.
inline constexpr std::pair<const char*, int> POWERUP_OBJECTIVES[] = {
    {"joker", 5},      {"defuser", 6},   {"shuffle", 7}, {"bullseye", 8},
    {"antihazard", 9}, {"flipside", 10}, {"megas", 11},  {"rudoroda", 12},
};
// As the client numbers them.
enum class Deed { Friends = 30, LifeGiven = 31, LifeReceived = 32, Authenticated = 35, Sticker = 41, FullSet = 42 };

// Adds to the player's achievements of that deed, and pushes each record that passes a tier.
void countDeed(Call& call, int playerId, Deed deed, int amount);
// The same for a count that the deed reaches by itself, such as the number of friends: progress only rises to it.
void reachDeed(Call& call, int playerId, Deed deed, int count);

} // namespace server
