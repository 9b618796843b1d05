// The prize wheel, free and paid.
#include "gallery/Screen.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/screens/wheel/DailySpin.h"

namespace {

// Opens the prize wheel with or without the daily spin, and leaves it by its own button. openWheel
// enables spins and sets the player's spins before it loads the wheel; leaveWheel clicks the
// button, then turns the setting off again and waits.
void openWheel(drive::Session& session, bool free) {
    GameSettings::SpinEnabled = true;
    PlayerItems::setSpinCount(3);
    PlayerItems::setHasDailySpin(free);
    DailySpinLoader::loadWheel();
    session.wait(3);
}

void leaveWheel(drive::Session& session) {
    DailySpin::Instance->getChildByName("backToGame")->dispatchEvent(MouseEvent::CLICK);
    GameSettings::SpinEnabled = false;
    session.wait(4);
}

const Screen freeWheel(
    "wheel-free", [](drive::Session& session) { openWheel(session, true); }, &leaveWheel);
const Screen paidWheel(
    "wheel-paid", [](drive::Session& session) { openWheel(session, false); }, &leaveWheel);

} // namespace
