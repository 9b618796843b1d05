#include "drive/session/EnterHole.h"

#include "drive/session/Session.h"
#include "pelmo/app/Startup.h"
#include "pelmo/assets/Music.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/Audio.h"

namespace drive {

namespace {

constexpr double SCENERY_SECONDS = 2.5;

} // namespace

void enterHole(Session& session, int holeID) {
    if (!Startup::playerLoaded()) session.reach(holeID);
    const Ref<HoleDescriptor> hole = MapCourses::getHoleByID(holeID);
    if (!hole) throw Failure("there is no such hole");

    GameBoard::clearBoard();
    DialogBase::closeAll();
    MapView::port().close(false, {});
    TitleScreen::close();
    GameAssets::getSoundAsset(hole->course()->music(), &Music::setGameMusic);
    Background::setGameBackground(hole->background());
    Background::goTo(Background::GAME);
    session.wait(SCENERY_SECONDS);
    GameBoard::setupBoard(hole)->startMapGame(hole);
}

} // namespace drive
