// A short cut into any hole, past the map and the hole's dialog.
#pragma once

namespace drive {

class Session;

// How a hole that its star gate shuts is entered.
enum class Gate {
    // Its course is bought, as a player at the gate's screen would buy it: the game then stands at that course.
    Buy,
    // Opened on the server alone, as the win before the hole is recorded there alone: the player stays where they
    // were in the game, with what they held, for a look at a hole far ahead of them.
    OnServer,
};

// A game that has not started yet first moves its player up to the hole. Returns as the deal begins.
void enterHole(Session& session, int holeID, Gate gate = Gate::Buy);

// Opens the star gate before the hole, if it is shut, as the developer console does: on the server and in the game,
// with nothing bought.
void openGate(Session& session, int holeID);

// Clears the hole in play away unended and goes back to the title, settling what the hole used as its end's answer
// would: a hole cleared away reports nothing, and the bought units of many such holes would pile up in the next start
// until the server believed no game could have used them.
void leaveHole();

} // namespace drive
