// The analytics events of a hole's course, from the first deal to what it unlocks.
#pragma once

#include <string>

class GameBoard;
class HoleDescriptor;
struct TournamentResult;

namespace BoardEvents {

void tableauBegin(const GameBoard& board);
void tableauComplete(const GameBoard& board, bool lastStroke);
void tableauExited(const GameBoard& board);
void tableauAbandoned(const GameBoard& board);

// At each play, for tuning: how many draws it took.
void cardsDrawn(const GameBoard& board);
void powerupAwarded(int itemID);

void holeUnlock(int playedHoleID, int nextHoleID);
void courseUnlock(int playedHoleID, int courseID);

void ticketsSpent(int cost);
// The result must hold a prize.
void tournamentPrize(const HoleDescriptor& hole, const TournamentResult& result);

} // namespace BoardEvents
