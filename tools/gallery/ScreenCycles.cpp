// Opens a screen and closes it by its close button or Back, many times, and compares the game before and after.
#include "ScreenCycles.h"

#include "Census.h"
#include "Screen.h"
#include "base/Text.h"
#include "drive/session/Scene.h"
#include "glimmet/GlimTracker.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/table/tutorials/NewTutorialDropDown.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/widgets/ButtonBase.h"
#include "platform/InputEvents.h"

#include <fmt/format.h>
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

constexpr double SETTLE_SECONDS = 1.5;
constexpr double LEAVE_SECONDS = 10;
// A button calls back 0.2 s after its tap; then the dialog begins to leave, or first sends its icon off.
constexpr double ANSWER_SECONDS = 6;
constexpr double INPUT_SECONDS = 3;
// A screen may bring up a question or the next dialog of a chain as it closes.
constexpr int MOST_DIALOGS_A_CLOSE = 8;
// What the first showings load for all that follow: fonts, shared pictures, the caches. Some of it only at the first
// drawing that happens to show it, so a quarter of the cycles more.
constexpr int WARM_UP_SHOWINGS = 3;
constexpr int WARM_UP_SHARE = 4;
// Long enough for the footer's icons to finish a hop, and for a backdrop to fade.
constexpr double CENSUS_SECONDS = 6;
constexpr int CENSUS_FRAMES = 10;
// After the dialog's close button and Back, what a player takes to mean "go away".
const std::vector<std::string> OTHER_WAYS_OUT{"*close*", "cancel", "no",       "no thanks", "not now", "later",
                                              "okay",    "ok",     "continue", "done",      "*back*"};

bool matches(const drive::Element& element, const std::string& pattern) {
    const auto fits = [&](const std::string& what) {
        return !what.empty() && fnmatch(pattern.c_str(), what.c_str(), FNM_CASEFOLD) == 0;
    };
    return fits(element.name) || fits(element.text);
}

bool isWithin(const drive::Scene& scene, const drive::Element& element, const RefCounted* ancestor) {
    for (const drive::Element* at = &element;;) {
        if (at->object.get() == ancestor) return true;
        if (!at->parent) return false;
        at = &scene.elements()[*at->parent];
    }
}

// The topmost element of the dialog that matches and takes a tap.
const drive::Element* findIn(const drive::Scene& scene, const DialogBase& dialog, const std::string& pattern) {
    const auto& elements = scene.elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (matches(*it, pattern) && isWithin(scene, *it, &dialog) && scene.tapPoint(*it)) return &*it;
    }
    return nullptr;
}

bool isLeaving(const WeakRef<DialogBase>& dialog) {
    const Ref<DialogBase> held = dialog.lock();
    return !held || held->isClosing() ||
           std::ranges::find(DialogBase::openDialogs(), held) == DialogBase::openDialogs().end();
}

// Where a dialog has no way out by name, its main button, or a choice of prizes, ends it.
const drive::Element* firstButtonIn(const drive::Scene& scene, const DialogBase& dialog) {
    for (const drive::Element& element : scene.elements()) {
        if (dynamic_cast<const ButtonBase*>(element.object.get()) && isWithin(scene, element, &dialog) &&
            scene.tapPoint(element)) {
            return &element;
        }
    }
    return nullptr;
}

// How the dialogs of the screen in hand were closed, for its line of the report.
std::map<std::string, int> waysTaken;

// Its close button, Back, a button by name, the first of its buttons, a tap on the dialog itself, which closes a hint
// that any tap sends away, and at last a tap on the first card that a lesson lifts for the player to play.
const int WAYS = 5 + static_cast<int>(OTHER_WAYS_OUT.size());

std::string wayName(int way) {
    if (way == 0) return "close button";
    if (way == 1) return "Back";
    if (way == WAYS - 3) return "its first button";
    if (way == WAYS - 2) return "a tap on it";
    if (way == WAYS - 1) return "a tap on what it lifts";
    return "'" + OTHER_WAYS_OUT.at(static_cast<size_t>(way - 2)) + "'";
}

// Tries one way out; true when the dialog began to leave.
bool tryWayOut(drive::Session& session, const WeakRef<DialogBase>& dialog, int way) {
    const Ref<DialogBase> held = dialog.lock();
    const drive::Scene scene;
    if (way == 0) {
        if (!drive::tap(session, scene, findIn(scene, *held, "close"))) return false;
    } else if (way == 1) {
        session.pressKey(platform::Key::BACK);
    } else if (way == WAYS - 3) {
        if (!drive::tap(session, scene, firstButtonIn(scene, *held))) return false;
    } else if (way >= WAYS - 2) {
        const auto lesson = held.as<NewTutorialDropDown>();
        if (way == WAYS - 1 && (!lesson || lesson->highlighted().empty())) return false;
        const GlimElement* target = way == WAYS - 1 ? lesson->highlighted().front().get() : held.get();
        const auto self = std::ranges::find_if(
            scene.elements(), [&](const drive::Element& element) { return element.object.get() == target; });
        if (self == scene.elements().end()) return false;
        session.tap(self->box.topLeft() + Point{self->box.width / 2, self->box.height / 2});
    } else {
        const std::string& pattern = OTHER_WAYS_OUT.at(static_cast<size_t>(way - 2));
        if (!drive::tap(session, scene, findIn(scene, *held, pattern))) return false;
    }
    return session.waitUntil([&] { return isLeaving(dialog); }, ANSWER_SECONDS);
}

// Closes the top dialog as a player would, and waits until it has gone from the screen.
void leaveTopDialog(drive::Session& session) {
    const WeakRef<DialogBase> dialog = DialogBase::currentDialog().get();
    const std::string name = GlimTracker::className(*dialog.lock());
    int way = 0;
    while (way < WAYS && !tryWayOut(session, dialog, way)) ++way;
    if (way == WAYS) {
        throw drive::Failure(fmt::format("nothing that a player can do closes {}: neither a close button, nor Back, "
                                         "nor a button, nor a tap\n{}",
                                         name, drive::Scene().describe()));
    }
    const auto gone = [&] {
        const Ref<DialogBase> held = dialog.lock();
        return !held || !held->parent();
    };
    if (!session.waitUntil(gone, LEAVE_SECONDS))
        throw drive::Failure(name + " began to close, but stays on the screen");
    ++waysTaken[name + " by " + wayName(way)];
}

// The named elements on the screen, those of them that take a tap, and those that something named lies over, as
// the course sign lies over the lowest pins.
struct Controls {
    std::set<std::string> shown;
    std::set<std::string> tappable;
    std::set<std::string> covered;
};

bool isRelated(const drive::Scene& scene, const drive::Element& one, const drive::Element& other) {
    return isWithin(scene, one, other.object.get()) || isWithin(scene, other, one.object.get());
}

Controls controlsNow() {
    const drive::Scene scene;
    const auto& elements = scene.elements();
    Controls controls;
    for (size_t index = 0; index < elements.size(); ++index) {
        const drive::Element& element = elements[index];
        if (element.name.empty()) continue;
        controls.shown.insert(element.name);
        if (scene.tapPoint(element)) controls.tappable.insert(element.name);
        for (size_t above = index + 1; above < elements.size(); ++above) {
            const drive::Element& over = elements[above];
            if (!over.name.empty() && !over.box.intersection(element.box).isEmpty() &&
                !isRelated(scene, element, over)) {
                controls.covered.insert(element.name);
                break;
            }
        }
    }
    return controls;
}

// What took taps before and is still in sight, uncovered, must take them again. A counter that the player's data hides
// is not a fault of input.
void expectInputBack(drive::Session& session, const std::set<std::string>& before) {
    std::vector<std::string> lost;
    const auto allBack = [&] {
        lost.clear();
        if (DialogBase::isActive()) return false;
        const Controls now = controlsNow();
        for (const std::string& name : before) {
            if (now.shown.contains(name) && !now.tappable.contains(name) && !now.covered.contains(name)) {
                lost.push_back(name);
            }
        }
        return lost.empty();
    };
    if (session.waitUntil(allBack, INPUT_SECONDS)) return;
    if (DialogBase::isActive()) {
        throw drive::Failure("a dialog is open again, with no one to close it: " +
                             GlimTracker::className(*DialogBase::currentDialog()));
    }
    throw drive::Failure("with no dialog open, these no longer take taps: " + Text::join(lost, ", ") + "\n" +
                         drive::Scene().describe());
}

// The lowest counts over a while, or until they are down to `goal`.
Census settledCensus(drive::Session& session, double seconds, const Census* goal = nullptr) {
    Census census = Census::take();
    for (int frames = 0; frames < seconds * 60; frames += CENSUS_FRAMES) {
        if (goal && census.growthSince(*goal).empty()) break;
        session.step(CENSUS_FRAMES);
        census.keepLowest(Census::take());
    }
    return census;
}

// No creature comes or goes while the counts are taken.
void holdMapStill() {
    if (const Ref<NewMapManager> map = NewMapManager::instance()) map->onLeaveMap();
}

void showAndClose(const Screen& screen, drive::Session& session) {
    openScreen(screen, session);
    for (int closed = 0; DialogBase::currentDialog(); ++closed) {
        if (closed == MOST_DIALOGS_A_CLOSE) throw drive::Failure("closing it brings up dialog after dialog");
        leaveTopDialog(session);
    }
    closeScreen(screen, session);
}

} // namespace

void openScreen(const Screen& screen, drive::Session& session) {
    // The game shrugs off a missing part, but here it is a fault.
    std::vector<std::string> misses;
    {
        const auto watch = Log::subscribe([&](Log::Level level, const std::string& text) {
            if (level == Log::Level::Debug && text.find(" has no part ") != std::string::npos) misses.push_back(text);
        });
        screen.open(session);
        session.wait(SETTLE_SECONDS);
    }
    for (const auto& miss : misses) Log::warning(miss);
}

void closeScreen(const Screen& screen, drive::Session& session) {
    const std::vector<WeakRef<DialogBase>> shown(DialogBase::openDialogs().begin(), DialogBase::openDialogs().end());
    screen.close(session);
    const auto isAlive = [](const WeakRef<DialogBase>& dialog) { return static_cast<bool>(dialog); };
    const auto allGone = [&] {
        NewDialogQueue::clearAllQueuedDialogs();
        DialogBase::closeAll();
        return !DialogBase::isActive() && std::ranges::none_of(shown, isAlive);
    };
    if (!session.waitUntil(allGone, LEAVE_SECONDS)) {
        throw drive::Failure("a closed dialog is still held, by a timer, a tween or a cycle of references");
    }
    if (BlurOverlays::useCount() + BlurOverlays::popupCount() > 0) throw drive::Failure("a backdrop was left behind");
    // A message that the game tells again until the player reads it would stand over every screen after this one.
    if (MustRead::waiting()) throw drive::Failure("a message waits to be read: a dialog was closed as no player does");
    session.wait(0.5);
}

// Dialogs that wait for an answer of their own, which Back does not give: a step to take or a choice to make, as
// the course that opens plays on, a lesson shows what to tap, and the tournament's medals are sent.
const std::set<std::string> ANSWERED_ONLY_BY_THEMSELVES{
    "NewCourseUnlockedScreen", "NewTournamentTicketsGrant", "NewTournamentMedalsPopup",
    "NewTutorialDropDown",     "RandomItemRewardDialog",
};

void expectBackLeaves(drive::Session& session) {
    const Ref<DialogBase> dialog = DialogBase::currentDialog();
    if (!dialog) return;
    std::string name = GlimTracker::className(*dialog);
    if (const size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    if (ANSWERED_ONLY_BY_THEMSELVES.contains(name)) return;
    const WeakRef<DialogBase> shown = dialog.get();
    session.pressKey(platform::Key::BACK);
    if (!session.waitUntil([&] { return isLeaving(shown); }, ANSWER_SECONDS))
        throw drive::Failure("Back leaves " + name + " standing, which waits for no answer of its own");
    const auto gone = [&] {
        const Ref<DialogBase> held = shown.lock();
        return !held || !held->parent();
    };
    if (!session.waitUntil(gone, LEAVE_SECONDS))
        throw drive::Failure(name + " began to close, but stays on the screen");
}

void cycleScreen(const Screen& screen, drive::Session& session, int times) {
    waysTaken.clear();
    holdMapStill();
    for (int showing = 0; showing < WARM_UP_SHOWINGS + times / WARM_UP_SHARE; ++showing) showAndClose(screen, session);
    holdMapStill();
    session.wait(SETTLE_SECONDS);
    const std::set<std::string> tappable = controlsNow().tappable;
    const Census before = settledCensus(session, CENSUS_SECONDS);
    for (int showing = 0; showing < times; ++showing) {
        showAndClose(screen, session);
        expectInputBack(session, tappable);
    }
    holdMapStill();
    const std::string growth = settledCensus(session, CENSUS_SECONDS, &before).growthSince(before);
    if (!growth.empty()) throw drive::Failure(fmt::format("{} showings left behind {}", times, growth));
    std::string ways;
    for (const auto& [way, count] : waysTaken) ways += fmt::format("{}{} {}x", ways.empty() ? "" : ", ", way, count);
    fmt::print("{}: closed {}\n", screen.name, ways.empty() ? "by its own step" : ways);
    std::fflush(stdout);
}
