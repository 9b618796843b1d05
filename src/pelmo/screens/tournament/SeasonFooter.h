// The strip at the foot of a tournament dialog with the player's standing in the season.
#pragma once

#include "pelmo/screens/tournament/MedalFlight.h"

class DialogComponents;

// The dialog has recorded a part `inst_footer` of the class link_megaEvent_footer.
namespace SeasonFooter {

// `size` begins the frame's label: "lg" or "med". Without a season it installs and gives nothing.
std::optional<MedalFlight::Landing> install(DialogComponents& dialog, const std::string& size);
// During a season a tap reports that analytics event, and opens the season's dashboard.
void addButton(DialogComponents& dialog, const std::string& eventName);

} // namespace SeasonFooter
