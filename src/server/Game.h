// One play of a hole, as the features see it when it starts and when it ends.
#pragma once

#include <cstdint>
#include <optional>

namespace server {

enum class HoleKind { Progression, Tournament, Daily };

constexpr int HOLES_PER_COURSE = 18;
constexpr int LAST_PROGRESSION_HOLE = 99999;
constexpr int DAILY_HOLE = 2000000;

constexpr HoleKind kindOfHole(int holeId) {
    if (holeId <= LAST_PROGRESSION_HOLE) return HoleKind::Progression;
    return holeId == DAILY_HOLE ? HoleKind::Daily : HoleKind::Tournament;
}

struct Game {
    int64_t id = 0; // Unique on this server; set by the time that the game ends.
    int holeId = 0;
    int64_t time = 0;     // When it started or ended: now, or earlier for a game played offline.
    bool offline = false; // Reported afterwards. It counts even when the player could not pay for it.

    bool refused = false;         // Set at the start by a feature whose price the player cannot pay.
    std::optional<int> livesLeft; // After paying with a life; nothing when it cost none.

    int starsBefore = 0; // At the end: the player's best on this hole, in this round, before this game.

    HoleKind kind() const { return kindOfHole(holeId); }
};

} // namespace server
