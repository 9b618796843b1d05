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
    Ref<clips::TextField> line;
};

Ref<clips::TextField> createDebugLine() {
    const auto line = make<clips::TextField>(520, 32);
    line->setFontSize(22);
    line->setTextColor(0xFFFFFF);
    line->setText("Firemode Stats");
    line->setPosition({20, 120});
    line->setAlpha(0.5);
    line->setMouseEnabled(false);
    TolvanePelmo::ModalOverlay->addChild(line);
    return line;
}

void updateDebugLine() {
    const auto& line = immortal<DebugDisplay>().line;
    if (!line->visible()) return;
    const auto& board = TolvanePelmo::CurrentBoard;
    // Two places, as the meter moves in steps that binary fractions only come near.
    line->setText("Vave Mode Virtual Meter: " +
                  (board ? fmt::format("{:.2f}", board->Longdrive->vaveModeMeterValue()) : std::string()));
}

} // namespace

void LongDrive::toggleVaveModeDebugDisplay() {
    auto& line = immortal<DebugDisplay>().line;
    if (line) {
        line->setVisible(!line->visible());
    } else {
        line = createDebugLine();
    }
    TimeMan::frameListen(&updateDebugLine);
}

LongDrive::LongDrive() {
    reset();
}

void LongDrive::reset() {
    _currentDrive = 0;
    _longestLongDrive = 0;
    VaveMeter::reset();
}

int LongDrive::addDrive() {
    _longestLongDrive = std::max(_longestLongDrive, ++_currentDrive);
    return _currentDrive;
}

int LongDrive::subtractDrive() {
    if (_currentDrive > 0) --_currentDrive;
    return _currentDrive;
}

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
