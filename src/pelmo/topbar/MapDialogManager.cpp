// The offers and feature introductions that follow one another each time the map is entered.
#include "pelmo/topbar/MapDialogManager.h"

#include "base/Immortal.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/topbar/MapDialogSteps.h"
#include "pelmo/topbar/NewFeatureCourseMenu.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <deque>

namespace {

// Plays map dialogs one after another from a queue held in a single shared state. `showMapDialogs`
// fills the queue with the steps that are due and calls `advance`, which takes one step off and
// plays it with itself as the end callback. When the queue is empty, `endRun` resets the state,
// may open the next hole's summary and calls the run's callback.
struct Run {
    // None between runs.
    std::optional<std::deque<MapDialogStep>> queue;
    Callback<> onAllDialogsShown;
    bool tutorialQueued = false;
    bool processing = false;
};

Run& run() {
    return immortal<Run>();
}

// The state is cleared first, since whatever is opened or called here may start the next run.
void endRun() {
    const Run ended = std::exchange(run(), {});
    // The tournee flow gets its chance whether or not a tutorial was queued; the summary opens
    // only if that flow did not start.
    if (TolvanePelmo::TailoredEntryComplete && !AppFlows::port().startTourneeFlow(true) && ended.tutorialQueued)
        MapView::port().showHoleSummary(PlayerItems::getHighestHoleCompleted() + 1);
    ended.onAllDialogsShown();
}

// A step of a run that was replaced may end after its successor has finished.
void advance() {
    auto& queue = run().queue;
    if (!queue) return;
    if (queue->empty()) return endRun();
    const MapDialogStep step = queue->front();
    queue->pop_front();
    // Asked again just before playing, because earlier steps may have changed the player's state;
    // a step no longer due is skipped. The step is captured by value, as it has already left the
    // queue.
    TimeMan::callAfterNextFrame([step] { step.isDue() ? step.play(&advance) : advance(); });
}

bool queueIfDue(const MapDialogStep& step) {
    auto& queue = run().queue;
    if (!queue || !step.isDue()) return false;
    queue->push_back(step);
    return true;
}

} // namespace

namespace MapDialogManager {

namespace {

struct Bundle {
    bool ShouldShowBundleDialog = true;
};

} // namespace

bool& ShouldShowBundleDialog = anchored<Bundle>().ShouldShowBundleDialog;

int showMapDialogs(const Callback<>& onDialogsShown) {
    // A run that gets replaced still has its callback called, before its state is overwritten.
    run().onAllDialogsShown.callOnce();
    run() = {std::deque<MapDialogStep>(), onDialogsShown.retained()};

    for (const MapDialogStep& step : MapDialogSteps::offers()) queueIfDue(step);
    // Stops at the first introduction that could be queued, so a run gets at most one from this
    // list, and the list's order is its priority.
    const bool introducing = std::ranges::any_of(MapDialogSteps::introductions(), &queueIfDue);
    queueIfDue(MapDialogSteps::TournamentIntroduction);
    // The interstitial is only considered when no introduction was queued, and it sets the flag as
    // well.
    run().tutorialQueued = introducing || queueIfDue(MapDialogSteps::MapScreenInterstitial);

    const auto& queue = run().queue;
    // Counted before `advance`, which already takes the first step off.
    const int steps = queue ? static_cast<int>(queue->size()) : 0;
    run().processing = true;
    advance();
    return steps;
}

void addCurrencyTutorialToQueue() {
    auto& queue = run().queue;
    if (!MapDialogSteps::Currency.isDue() || (queue && std::ranges::count(*queue, MapDialogSteps::Currency) > 0))
        return;
    // No queue means no run: one is made with this step alone and started below. In a running one
    // the step waits at the end.
    if (!queue) queue.emplace();
    queue->push_back(MapDialogSteps::Currency);
    run().tutorialQueued = true;
    if (!run().processing) advance();
}

void queueCourseMenuFeature(const Callback<>& onClose) {
    make<NewFeatureCourseMenu>(onClose)->queue();
}

bool isTutorialQueued() {
    return run().tutorialQueued;
}

bool isQueueProcessing() {
    return run().processing;
}

} // namespace MapDialogManager
