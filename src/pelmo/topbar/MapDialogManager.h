// The offers and feature introductions that follow one another each time the map is entered.
#pragma once

#include "base/Callback.h"

namespace MapDialogManager {

// The bundle offer may be part of the next run.
extern bool& ShouldShowBundleDialog;

// Builds a run from the player's state and starts it, in place of any other. Returns its number of steps.
int showMapDialogs(const Callback<>& onDialogsShown = {});
// When it is due: joins the run, or plays alone.
void addCurrencyTutorialToQueue();
// Queues the introduction of the course picker.
void queueCourseMenuFeature(const Callback<>& onClose);

// The run holds a feature introduction, and so ends with the next hole's summary.
bool isTutorialQueued();
bool isQueueProcessing();

} // namespace MapDialogManager
