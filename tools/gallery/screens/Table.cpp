// The card table in the middle of a stroke.
#include "drive/session/EnterHole.h"
#include "gallery/Screen.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/DialogBase.h"

namespace {

constexpr int PLAIN_HOLE = 13;
constexpr int MOVES = 5;

void playALittle(drive::Session& session) {
    drive::enterHole(session, PLAIN_HOLE);
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    const auto takesTaps = [&] { return DialogBase::closeAll() == 0 && board->Running; };
    if (!session.waitUntil(takesTaps, 20)) throw drive::Failure("play did not begin");
    for (int move = 0; move < MOVES; ++move) {
        session.wait(0.5);
        board->playNextPlayable();
    }
}

void leave() {
    GameBoard::clearBoard();
    TitleScreen::showTitleScreen();
}

const Screen table("table", &playALittle, &leave);

} // namespace
