// Commands for the prize wheel, to which the game itself has no way in.
#include "base/Numbers.h"
#include "drive/Script.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/screens/wheel/DailySpin.h"
#include "pelmo/screens/wheel/Wheel.h"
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

void openWheel(Session& session, const Arguments& arguments) {
    const int spins = toInt(arguments.number(0));
    server::Database(platform::Files::dataDir() / "server").run("UPDATE wallets SET spins = ?", spins);
    GameSettings::SpinEnabled = true;
    PlayerItems::setSpinCount(spins);
    DailySpinLoader::loadWheel();
    session.wait(3);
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

const Command goToWheel("wheel SPINS", "Opens the prize wheel, with that many spins", &openWheel);
const Command spin("spin WAY", "Drags the wheel's right side down, or up; fails unless it stops on what is won",
                   &spinWheel);

} // namespace
} // namespace drive
