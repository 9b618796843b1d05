// What the player sees first once the map shows.
#pragma once

namespace EntryFlow {

// A held link; or else the mailbox, the map's dialogs, the daily challenge and the tailored start.
void onMapShown();

// Opens the tournament or the next hole's summary, once a run.
void tailoredStart();

// These two tell whether they started something.
bool startTourneeFlow(bool splashOnly = false);
bool startProgressionFlow();

} // namespace EntryFlow
