// The steps that MapDialogManager can queue.
#pragma once

#include "base/Callback.h"

#include <vector>

struct MapDialogStep {
    // Asked when the step is queued, and again when its turn has come.
    bool (*isDue)();
    // Calls back once.
    void (*play)(const Callback<>& onEnd);

    bool operator==(const MapDialogStep&) const = default;
};

namespace MapDialogSteps {

// Each list is in the order of play.
const std::vector<MapDialogStep>& offers();
// A run has at most one of these.
const std::vector<MapDialogStep>& introductions();

extern const MapDialogStep Currency;
extern const MapDialogStep TournamentIntroduction;
extern const MapDialogStep MapScreenInterstitial;

} // namespace MapDialogSteps
