// A short cut into any hole, past the map and the hole's dialog.
#pragma once

namespace drive {

class Session;

// A game that has not started yet first moves its player up to the hole. Returns as the deal begins.
void enterHole(Session& session, int holeID);

} // namespace drive
