// The one busy indicator.
#include "pelmo/ui/notices/RefreshingData.h"

#include "base/Immortal.h"
#include "base/Subscription.h"
#include "glimmet/GlimStage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/Dimmer.h"
#include "pelmo/ui/notices/NewLoadingSpinner.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace RefreshingData {

namespace {

constexpr double RAISED_BY = 20;
// Longer than a request's whole course: four tries of 30 s each and the waits between them. A wait that outlasts it
// has lost its answer, and the player is told so and let go rather than held for good.
constexpr double LONGEST_WAIT_SECONDS = 150;
constexpr double LONGEST_FRAME_SECONDS = 0.25;

struct Showing {
    Ref<NewDimmer> dimmer;
    Ref<NewLoadingSpinner> spinner;
    // Looks for a message box on the stage, for as long as the spinner is asked for.
    Subscription watching;
    // Seconds shown while the game ran: neither the player's time over a message box nor a pause counts.
    double waited = 0;
};

std::vector<WeakRef<GlimElement>>& askers() {
    return immortal<std::vector<WeakRef<GlimElement>>>();
}

bool askerOnStage() {
    std::vector<WeakRef<GlimElement>>& all = askers();
    std::erase_if(all, [](const WeakRef<GlimElement>& asker) { return !asker; });
    return std::ranges::any_of(all, [](const WeakRef<GlimElement>& asker) { return asker.get()->stage() != nullptr; });
}

// Every frame, so that a message box that opens before the spinner, or after it, or under it from the queue, is
// never covered.
void giveWay() {
    Showing& showing = immortal<Showing>();
    const bool shown = !askerOnStage();
    if (showing.spinner) showing.spinner->setVisible(shown);
    if (showing.dimmer) showing.dimmer->setVisible(shown);
}

void giveUp() {
    Console::warning(
        fmt::format("The busy indicator gave up after {} s with no end to the wait", LONGEST_WAIT_SECONDS));
    clear();
    MustRead::tellFailure(SimpleTextDialogBase::basic(L["CONNECTION_DISRUPTED_TITLE"], L["NETCHECK_FAILED"]));
}

void onFrame(const UpdateEvent& update) {
    giveWay();
    Showing& showing = immortal<Showing>();
    if (!showing.spinner || !showing.spinner->visible() || TimeMan::isPaused()) return;
    // A device that slept, or a frame that hung, has not waited for the answer all that time.
    showing.waited += std::min(update.UpdateActualDelta, LONGEST_FRAME_SECONDS);
    if (showing.waited >= LONGEST_WAIT_SECONDS) giveUp();
}

} // namespace

void show(bool dimmer, double offsetX) {
    Showing& showing = immortal<Showing>();
    if (showing.spinner) return;
    if (dimmer) showing.dimmer = NewDimmer::addDimmer();
    showing.spinner = TolvanePelmo::GameStage->getLayerOverlay()->addChild(make<NewLoadingSpinner>());
    showing.spinner->setPosition(AppBase::ScreenWidth / 2.0 + offsetX, AppBase::ScreenHeight / 2.0 - RAISED_BY);
    showing.watching = TimeMan::frameListen(&onFrame, true);
    giveWay();
}

void showDimmed() {
    show();
}

void clear() {
    auto [dimmer, spinner, watching, waited] = std::exchange(immortal<Showing>(), {});
    watching.reset();
    if (dimmer) dimmer->clear();
    if (!spinner) return;
    spinner->removeFromParent();
    spinner->cleanup();
}

bool isDimming() {
    const Showing& showing = immortal<Showing>();
    return showing.dimmer && showing.dimmer->visible();
}

bool isWaiting() {
    return static_cast<bool>(immortal<Showing>().spinner);
}

void giveWayTo(GlimElement& asker) {
    askers().emplace_back(&asker);
    giveWay();
}

} // namespace RefreshingData
