/*
 * Counts the cards of the present drive, remembers the longest one, and tells the inherited vave
 * meter when to hold and the board when vave mode changes. A developer's readout of the meter is
 * kept apart in one shared DebugDisplay, built on first use and refreshed on each frame.
 */
#include "pelmo/table/modes/LongDrive.h"

#include <fmt/format.h>

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/helpers/Powerups.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"

namespace {

struct DebugDisplay {
    Ref<clips::Sprite> panel;
    Ref<clips::TextField> line;
    Subscription frames;
};

// One line of white text on a half-transparent black strip along the top of the stage, taking no input.
void createDebugLine(DebugDisplay& display) {
    constexpr Rect STRIP{200, 0, 400, 32};
    display.panel = make<clips::Sprite>();
    display.panel->graphics().fillRect({0, 0, STRIP.width, STRIP.height}, 0x000000);
    display.panel->setPosition(STRIP.topLeft());
    display.panel->setAlpha(0.5);
    display.panel->setMouseEnabled(false);
    display.panel->setMouseChildren(false);
    display.line = make<clips::TextField>(STRIP.width, STRIP.height);
    display.line->setFontSize(24);
    display.line->setTextColor(0xFFFFFF);
    display.line->setText("Firemode Stats");
    display.line->setMouseEnabled(false);
    display.panel->addChild(display.line);
    TolvanePelmo::ModalOverlay->addChild(display.panel);
}

void updateDebugLine() {
    const auto& display = immortal<DebugDisplay>();
    // The listener is installed only after the panel has been created, so the panel is there. It
    // stays installed while the panel is hidden, and this return skips the work.
    if (!display.panel->visible()) return;
    const auto& board = TolvanePelmo::CurrentBoard;
    // Two places, as the meter moves in steps that binary fractions only come near.
    display.line->setText("Vave Mode Virtual Meter: " +
                          (board ? fmt::format("{:.2f}", board->Longdrive->vaveModeMeterValue()) : std::string()));
}

} // namespace

// The first call builds the panel, which is visible from the start; each later call flips its
// visibility.
void LongDrive::toggleVaveModeDebugDisplay() {
    auto& display = immortal<DebugDisplay>();
    if (display.panel) {
        display.panel->setVisible(!display.panel->visible());
    } else {
        createDebugLine(display);
    }
    display.frames = TimeMan::frameListen(&updateDebugLine);
}

LongDrive::LongDrive() {
    reset();
}

// Being final, it is safe from overriding when the constructor calls it, and it clears the meter
// along with both counts.
void LongDrive::reset() {
    _currentDrive = 0;
    _longestLongDrive = 0;
    VaveMeter::reset();
}

int LongDrive::addDrive() {
    // The count goes up before the comparison: with 4 and a longest of 4, both become 5.
    _longestLongDrive = std::max(_longestLongDrive, ++_currentDrive);
    return _currentDrive;
}

// Stops at 0. The longest drive is not lowered, even if the card taken back had set it.
int LongDrive::subtractDrive() {
    if (_currentDrive > 0) --_currentDrive;
    return _currentDrive;
}

// The meter holds during the store's item dialog, between rounds and while the clock is paused.
// Powerups in progress hold it only if the setting asks for that. With no board nothing holds it.
bool LongDrive::isHeld() const {
    const auto& board = GameBoard::Singleton;
    if (!board) return false;
    if (board->Store && board->Store->isStoreItemDialogShowing()) return true;
    if (board->BetweenRounds || board->TimeKeeper->isPaused()) return true;
    return GameSettings::VaveModePauseOnBonusCard && board->PowerupPauser->getPowerupCount() > 0;
}

void LongDrive::onVaveMode(bool on) {
    if (GameBoard::Singleton) GameBoard::Singleton->setVaveMode(on);
}
