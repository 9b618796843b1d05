// A short cut into any hole, past the map and the hole's dialog.
#pragma once

namespace drive {

class Session;

// A game that has not started yet first moves its player up to the hole. Returns as the deal begins.
void enterHole(Session& session, int holeID);

// Opens the star gate before the hole, if it is shut, as the developer console does: on the server and in the game,
// with nothing bought.
void openGate(Session& session, int holeID);

} // namespace drive
