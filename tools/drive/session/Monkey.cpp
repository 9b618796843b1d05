// Picks the actions, and finds the way home.
#include "drive/session/Monkey.h"

#include "drive/session/EnterHole.h"
#include "drive/session/Playing.h"
#include "drive/session/Scene.h"
#include "drive/session/Session.h"
#include "glimmet/GlimStage.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/screens/wheel/DailySpin.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/InputEvents.h"
#include "platform/Random.h"
#include "platform/gpu/Gpu.h"
#include "server/Database.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <iostream>

namespace drive {

namespace {

enum class Action { TapElement, TapPoint, Moves, Drag, Back, Wait, Suspend, Network, SkipHours, LoseGpu };
// In the order of Action.
constexpr double WEIGHTS[] = {500, 100, 150, 60, 40, 80, 25, 5, 3, 2};
constexpr const char* NAMES[] = {"tap",  "tap anywhere", "moves",   "drag", "back",
                                 "wait", "suspend",      "network", "skip", "lose-gpu"};

constexpr int ACTIONS_ON_MAP = 250;
constexpr int ACTIONS_IN_HOLE = 120;
constexpr int MOST_FRAMES_BETWEEN = 30;
constexpr int MOST_MOVES = 8;
constexpr int MOST_HOURS = 30;
constexpr int BOUTS_A_WHEEL = 6;
constexpr int MOST_SPINS = 5;
constexpr int ATTEMPTS_TO_LEAVE = 400;
constexpr double SECONDS_AN_ATTEMPT = 0.7;
constexpr double SECONDS_FOR_A_LIFE = 3600;

// What the game logs when a login is cancelled or the network is gone. Holes played offline cost their lives on
// the server when they are synchronised, so that the server may refuse a start that the local lives allowed, and
// then the end of that hole too. A hole's report whose retries the network outlasts fails as a network error, or as
// a failed transfer when the network came back for the check before the last try and went again; either way the game
// stays stored for the sync. A purchase whose report the network lost stays owned at the store until it is
// reported again, which a second purchase of it brings about. A video's reward that is claimed as another player
// signs in is refused.
constexpr const char* EXPECTED_ERRORS[] = {"Error connecting to",
                                           "error sync'ing offline play",
                                           "networkError",
                                           "NetError",
                                           "will retry",
                                           "Server rejected Starting",
                                           "EndGameReply error ServerError 5",
                                           "EndGameReply error ioError",
                                           "reason:The item is already owned",
                                           "ERROR on GetVideoReward"};

// What gives a hole up or closes a screen.
const std::vector<std::string> WAYS_OUT{
    "abandon", "inst_endHoleBtn", "inst_abandonButton", "*close*",   "cancel", "okay",
    "ok",      "continue",        "inst_btn",           "backToGame"};

bool isHoleRunning() {
    return TolvanePelmo::CurrentBoard && TolvanePelmo::CurrentBoard->Running && !TolvanePelmo::CurrentBoard->GameOver;
}

// Which of the conditions of rest on the map fail, in words; empty when none does.
std::string whyNotAtRest() {
    MapView& map = MapView::port();
    std::vector<std::string> reasons;
    if (!map.mapShowing()) reasons.emplace_back("the map not showing");
    if (map.isQueueProcessing()) reasons.emplace_back("the map's queue processing");
    if (DialogBase::currentDialog()) reasons.push_back("a current dialog " + DialogBase::currentDialog()->name());
    if (isHoleRunning()) reasons.emplace_back("a hole running");
    if (NewMapManager::summaryShowing()) reasons.emplace_back("a hole's summary showing");
    if (reasons.empty()) {
        const Scene scene;
        const Element* settings = scene.find("footer>settings");
        if (!settings)
            reasons.emplace_back("no settings button");
        else if (!scene.tapPoint(*settings))
            reasons.emplace_back("the settings button covered");
    }
    return fmt::format("{}", fmt::join(reasons, ", "));
}

// A pin that was tapped walks the avatar to its hole before the hole's summary opens; a player waits for it, and a
// hole entered meanwhile would have the summary open over its table.
bool isAtRestOnMap() {
    return whyNotAtRest().empty();
}

} // namespace

Monkey::Monkey(Session& session)
    : _session(session)
    , _random(static_cast<uint32_t>(platform::Random::next() * UINT32_MAX)) {
    // Going offline and being suspended in mid-flight make the game complain, rightly.
    _session.allowWarnings();
    for (const char* text : EXPECTED_ERRORS) _session.allowInLog(text);
}

void Monkey::roam(int64_t frames) {
    for (const int64_t end = _session.frame() + frames; _session.frame() < end;) {
        // A hole that is being dealt may still leave the map in sight; no player reaches the wheel from there.
        if (upTo(BOUTS_A_WHEEL) == 0 && !HoleInPlay::port().inProgress()) openWheel();
        bout(ACTIONS_ON_MAP, upTo(2) == 0);
    }
}

// The game itself has no way in to the prize wheel: the server's settings and spins open it.
void Monkey::openWheel() {
    note("wheel");
    const int spins = 1 + upTo(MOST_SPINS);
    server::Database(platform::Files::dataDir() / "server").run("UPDATE wallets SET spins = ?", spins);
    GameSettings::SpinEnabled = true;
    PlayerItems::setSpinCount(spins);
    DailySpinLoader::loadWheel();
}

void Monkey::playHoles(int count) {
    for (; count > 0; --count) {
        int holeID = 1 + upTo(PlayerItems::getCurrentHoleID());
        // A player at a star gate that is still shut plays the holes before it, for their stars.
        if (PlayerItems::isHoleLocked(MapCourses::getHoleByID(holeID).get())) --holeID;
        // The hole's own dialog would not let a player in without a life, so the monkey waits for one.
        if (PlayerItems::getLives() <= 0) {
            note("wait for a life");
            _session.skip(SECONDS_FOR_A_LIFE);
            _session.wait(1);
        }
        note("hole " + std::to_string(holeID));
        enterHole(_session, holeID);
        bout(ACTIONS_IN_HOLE, true);
    }
}

void Monkey::bout(int actions, bool playsCards) {
    for (; actions > 0; --actions) {
        act(playsCards);
        _session.step(upTo(MOST_FRAMES_BETWEEN));
    }
    returnToMap();
}

void Monkey::act(bool playsCards) {
    if (declineToQuit()) return;
    const auto anywhere = [this] {
        return Point{1.0 * upTo(platform::stageWidth()), 1.0 * upTo(platform::stageHeight())};
    };
    const int chosen = std::discrete_distribution<>(std::begin(WEIGHTS), std::end(WEIGHTS))(_random);
    if (static_cast<Action>(chosen) != Action::TapElement) note(NAMES[chosen]);
    switch (static_cast<Action>(chosen)) {
    case Action::TapElement: return tapSomething();
    case Action::TapPoint: return _session.tap(anywhere());
    case Action::Moves: return playsCards && isHoleRunning() ? makeMoves() : tapSomething();
    case Action::Drag: {
        const Point from = anywhere();
        return _session.drag(from, anywhere(), 0.3);
    }
    case Action::Back: return _session.pressKey(platform::Key::BACK);
    case Action::Wait: return _session.wait(1 + upTo(3));
    case Action::Suspend: return suspend();
    case Action::Network: return platform::Http::setOffline(!platform::Http::isOffline());
    case Action::SkipHours: return _session.skip(3600.0 * upTo(MOST_HOURS));
    case Action::LoseGpu: return platform::gpu::loseContext();
    }
}

// Named elements are mostly controls; those that are covered are passed over.
void Monkey::tapSomething() {
    const Scene scene;
    std::vector<const Element*> named;
    for (const Element& element : scene.elements()) {
        if (!element.name.empty() || !element.text.empty()) named.push_back(&element);
    }
    std::ranges::shuffle(named, _random);
    for (const Element* element : named) {
        if (!scene.tapPoint(*element)) continue;
        note("tap " + element->name + " " + element->text);
        tap(_session, scene, element);
        return;
    }
}

void Monkey::makeMoves() {
    for (int moves = upTo(MOST_MOVES); moves > 0 && isHoleRunning() && tryMove(_session, Style::Well); --moves) {
        _session.step(upTo(MOST_FRAMES_BETWEEN));
    }
}

bool Monkey::declineToQuit() {
    const Scene scene;
    if (!scene.find(L["EXIT_ARE_YOU_SURE"])) return false;
    // Under a dialog that insists, such as a choice of prizes, the question waits for that dialog to go.
    return tap(_session, scene, scene.find(L["NO"]));
}

void Monkey::suspend() {
    platform::setActive(false);
    _session.step(upTo(MOST_FRAMES_BETWEEN));
    platform::setActive(true);
}

void Monkey::returnToMap() {
    note("back to the map");
    platform::Http::setOffline(false);
    for (int attempt = 0; !isAtRestOnMap(); ++attempt) {
        if (attempt == ATTEMPTS_TO_LEAVE) {
            // Which dialog holds the screen, and whether it is on its way out, takes no taps or is not on the stage.
            std::string dialogs;
            for (const Ref<DialogBase>& dialog : DialogBase::openDialogs()) {
                dialogs += fmt::format("{}{}{}{}{}", dialogs.empty() ? "" : ", ", dialog->name(),
                                       dialog->isClosing() ? " closing" : "", dialog->interactive() ? "" : " deaf",
                                       dialog->stage() ? "" : " unseen");
            }
            // And whether a hole on the table is paused or still to begin, which no picture tells.
            const auto& board = TolvanePelmo::CurrentBoard;
            const std::string table =
                board ? fmt::format(", a hole on the table {} {}, paused {} deep", board->GameOver ? "over" : "on",
                                    board->Running ? "running" : "not running", board->PauseDepth)
                      : "";
            const Ref<GlimStage> stage = GlimStage::current();
            throw Failure(
                fmt::format("this screen cannot be left ({}), with {} dialogs open ({}) and {} backdrops "
                            "of dialogs and {} of pop-ups held{}, the game paused {} deep, the stage {}:\n{}",
                            whyNotAtRest(), DialogBase::openDialogs().size(), dialogs, BlurOverlays::useCount(),
                            BlurOverlays::popupCount(), table, TolvanePelmo::PauseDepth,
                            stage && stage->interactive() ? "taking taps" : "taking no taps", Scene().describe()));
        }
        tryWayOut(attempt);
        _session.wait(SECONDS_AN_ATTEMPT);
    }
}

// A button that leaves, or Back; where a tutorial or a reward insists, whatever it takes.
void Monkey::tryWayOut(int attempt) {
    if (declineToQuit()) return;
    if (attempt % 4 == 2) return _session.pressKey(platform::Key::BACK);
    // Not right after a Back, whose question the next attempt answers first.
    if (attempt % 8 == 5) {
        if (!isHoleRunning() || !tryMove(_session, Style::Well)) tapSomething();
        return;
    }
    const Scene scene;
    for (const std::string& name : WAYS_OUT) {
        if (tap(_session, scene, scene.find(name))) return note("left by " + name);
    }
    // A feature's introduction, such as the stickers', closes only by its one button.
    const std::string introduced = L["COLLECTION_TUTORIAL_BUTTON"];
    if (tap(_session, scene, scene.find(introduced))) note("left by " + introduced);
}

void Monkey::note(const std::string& action) const {
    std::cout << _session.frame() << ": " << action << std::endl;
}

int Monkey::upTo(int limit) {
    return static_cast<int>(_random() % static_cast<uint32_t>(limit));
}

} // namespace drive
