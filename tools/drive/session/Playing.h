// Plays the hole on the table as a player does.
#pragma once

#include <string>

class GameBoard;

namespace drive {

class Session;

// Seconds until the board has noticed that the player is stuck, and the super streak has paid its cards.
inline constexpr double STUCK_TIME = 6;

enum class Style { Well, OnlyDraw };

// Throws a Failure when there is none.
GameBoard& boardInPlay();
// False when the table takes no move just now.
bool tryMove(Session& session, Style style);
// Until the hole is over, the cards have run out or the moves are used up.
void playHole(Session& session, Style style, int moves);
// "won", "lost", "stuck" or "playing".
std::string outcomeOf(const GameBoard& board);

} // namespace drive
