// Commands for the prize wheel, to which the game itself has no way in.
#include "base/Numbers.h"
#include "drive/Script.h"
#include "drive/session/SignedIn.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/screens/wheel/DailySpin.h"
#include "pelmo/screens/wheel/Wheel.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "platform/Files.h"
#include "server/Database.h"
#include "zeph/Util.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace drive {
namespace {

constexpr double DRAG_LENGTH = 90;
constexpr double LONGEST_WAIT = 30;
// Nearly all of it: after a multiplier the wheel starts again as the recoil ends.
constexpr double RECOIL_SECONDS = 1.4;

// Long enough for the message of a failed spin to come, and to go once it is closed.
constexpr double MESSAGE_SECONDS = 2;

// A network that fails the claims may keep a wheel turning for minutes.
constexpr double LONGEST_FAILING_SPIN = 300;

// The server's data folder is the game's own, unless given for a server that runs apart.
void openWheel(Session& session, const Arguments& arguments) {
    const int spins = arguments.whole(0, Meaning::HELD);
    server::Database(arguments.size() > 1 ? platform::Path(arguments.text(1)) : platform::Files::dataDir() / "server")
        .run("UPDATE wallets SET spins = ?", spins);
    GameSettings::SpinEnabled = true;
    PlayerItems::setSpinCount(spins);
    DailySpinLoader::loadWheel();
    session.wait(3);
}

// The free wheel, while the player holds the day's spin, makes way for the paid one.
Ref<Wheel> shownWheel() {
    const auto free = DailySpin::Instance->getChildByName("freeWheel");
    return (free ? free : DailySpin::Instance->getChildByName("paidWheel")).as<Wheel>();
}

bool wheelIdle() {
    return DailySpin::Instance && DailySpin::Instance->getChildByName("backToGame")->interactive() &&
           !shownWheel()->rotating();
}

void dragWheel(Session& session, bool down) {
    const auto wheel = shownWheel();
    const Point grip = wheel->position() + Point{Wheel::SLOT_DIST, 0};
    const Matrix toStage = DailySpin::Instance->localToGlobalTransform();
    session.drag(toStage.transform(grip), toStage.transform(grip + Point{0, down ? DRAG_LENGTH : -DRAG_LENGTH}), 0.2);
}

// As a player does on a bad network: spins again after a spin that fails, until the server has granted every spin
// given. Each grant is shown once, so the server must have used up no more spins than the wheel showed.
void useAllSpins(Session& session, const Arguments& arguments) {
    const int spins = arguments.whole(0, Meaning::HELD);
    openWheel(session, arguments);
    if (!session.waitUntil(&wheelIdle, LONGEST_WAIT))
        throw Failure(!DailySpin::Instance       ? "the wheel does not open"
                      : shownWheel()->rotating() ? "the wheel does not come to rest"
                                                 : "the wheel cannot be left");
    const int before = DailySpin::SpinsGranted;
    for (int turn = 0; DailySpin::SpinsGranted - before < spins; ++turn) {
        if (turn >= 4 * spins)
            throw Failure(fmt::format("{} spins of {} in {} turns", DailySpin::SpinsGranted - before, spins, turn));
        // A claim whose answer came after a refresh that had already counted it leaves the wheel a spin short, until
        // the player's record is fetched again, as the map does when the player comes back to it.
        if (!PlayerItems::hasSpin()) {
            bool refreshed = false;
            PlayerItems::refresh([&refreshed] { refreshed = true; }, false);
            if (!session.waitUntil([&refreshed] { return refreshed; }, LONGEST_WAIT))
                throw Failure("the player's record does not come");
            continue;
        }
        // A spin that failed says why, in a message that the player closes before spinning again.
        if (session.waitUntil(&SimpleTextDialogBase::isOpen, MESSAGE_SECONDS)) {
            SimpleTextDialogBase::dismissOpenDialog();
            session.wait(MESSAGE_SECONDS);
        }
        dragWheel(session, turn % 2 == 0);
        if (!session.waitUntil(&wheelIdle, LONGEST_FAILING_SPIN)) throw Failure("the spin does not end");
    }
    server::Database database(arguments.size() > 1 ? platform::Path(arguments.text(1))
                                                   : platform::Files::dataDir() / "server");
    const int64_t player = signedInPlayer(session);
    const int64_t left = database.number("SELECT spins FROM wallets WHERE player = ?", player).value_or(-1);
    if (left != 0) throw Failure(fmt::format("the wheel showed {} spins, and the server holds {} more", spins, left));
}

// As a spin on another device does: the server holds no spin for the player, while the game still shows its own.
void takeSpins(Session& session, const Arguments& arguments) {
    server::Database(arguments.size() > 0 ? platform::Path(arguments.text(0)) : platform::Files::dataDir() / "server")
        .run("UPDATE wallets SET spins = 0 WHERE player = ?", signedInPlayer(session));
}

const WheelSlot& slotAtFlipper(const Wheel& wheel) {
    const auto holdsFlipper = [&](const WheelSlot& slot) {
        return std::abs(Util::normalizeAngle(wheel.rotation() + slot.angle)) <= slot.width / 2;
    };
    return *std::ranges::find_if(WheelSlots::of(wheel.isFree()), holdsFlipper);
}

void spinWheel(Session& session, const Arguments& arguments) {
    const auto wheel = DailySpin::Instance->getChildByName("paidWheel").as<Wheel>();
    const auto backButton = DailySpin::Instance->getChildByName("backToGame");
    const int before = PlayerItems::getTokens();
    const Point grip = wheel->position() + Point{Wheel::SLOT_DIST, 0};
    const double toY = arguments.text(0) == "up" ? -DRAG_LENGTH : DRAG_LENGTH;
    const Matrix toStage = DailySpin::Instance->localToGlobalTransform();
    session.drag(toStage.transform(grip), toStage.transform(grip + Point{0, toY}), 0.2);
    if (!wheel->rotating()) throw Failure("the wheel does not turn");

    int shown = 1;
    while (!backButton->interactive()) {
        session.waitUntil([&] { return !wheel->rotating(); }, LONGEST_WAIT);
        session.wait(RECOIL_SECONDS);
        shown *= slotAtFlipper(*wheel).quantity;
        if (!session.waitUntil([&] { return wheel->rotating() || backButton->interactive(); }, LONGEST_WAIT))
            throw Failure("the spin does not end");
    }
    const int won = PlayerItems::getTokens() - before;
    if (won != shown) throw Failure(fmt::format("the wheel showed {} tokens, but {} were won", shown, won));
}

const Command goToWheel("wheel SPINS [SERVER_DATA_DIR]", "Opens the prize wheel, with that many spins", &openWheel);
const Command spinAll("use-spins SPINS [SERVER_DATA_DIR]",
                      "Opens the wheel with that many spins and turns it, again after a failure, until all are won",
                      &useAllSpins);
const Command spinsTaken("take-spins [SERVER_DATA_DIR]",
                         "Leaves the player no spin on the server, as a spin on another device would", &takeSpins);
const Command spin("spin WAY", "Drags the wheel's right side down, or up; fails unless it stops on what is won",
                   &spinWheel);

} // namespace
} // namespace drive
