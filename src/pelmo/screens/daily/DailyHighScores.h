// Today's best scores on the daily hole, as rows for the leaderboard.
#pragma once

#include "base/Callback.h"

#include <vector>

class FriendData;

namespace DailyHighScores {

// Gives the rows, best first, and the player's place from 0, or -1. Never calls back after an error.
using OnLoaded = Callback<const std::vector<Ref<FriendData>>&, int>;

// `score` is the player's own once the day is won, else 0.
void getHighScores(int score, const OnLoaded& onLoaded);

} // namespace DailyHighScores
