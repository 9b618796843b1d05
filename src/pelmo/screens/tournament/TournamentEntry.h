// The steps from a play button into a tournament hole, which the dashboard and the live dialog share.
#pragma once

#include "base/Callback.h"

#include <string>

class DialogBase;
class HoleDescriptor;
class StretchableButton;

namespace TournamentEntry {

// Seconds from the map's closing to the start of the hole.
inline constexpr double START_DELAY = 0.5;

// The analytics event of a button that opens something.
void reportOpening(const std::string& eventName);
// Asks for the content placement of a hole's beginning; the index counts from 0.
void requestContent(int holeIndex);
// Only for show: a ticket flies from the top bar into the button's socket. If the dialog has closed by then, `onSpent`
// does not run.
void spendTickets(DialogBase& dialog, const Ref<StretchableButton>& button, int cost, double finalScale,
                  const Callback<>& onSpent);
// `onComplete` runs once, bought or not.
void offerRefill(const Callback<>& onComplete);
// Readies the hole's background, and closes the map.
void leaveMapFor(const Ref<HoleDescriptor>& hole, const Callback<>& onReallyClosed);

} // namespace TournamentEntry
