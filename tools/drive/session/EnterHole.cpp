#include "drive/session/EnterHole.h"

#include "drive/session/Session.h"
#include "pelmo/app/Startup.h"
#include "pelmo/assets/Music.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "server/Database.h"
#include "server/Game.h"

#include <fmt/format.h>

namespace drive {

namespace {

constexpr double SCENERY_SECONDS = 2.5;

// The server opens a hole of the map only to a player who has won the one before it. Its record of that win stays
// on the server, which the game hears of only when it next asks for its progress.
void openOnServer(int holeID) {
    if (holeID <= 1 || holeID > server::LAST_PROGRESSION_HOLE || !ServerGate::hasServerSession()) return;
    // A server that runs apart has heard of the holes that the game reached from the game itself.
    const std::filesystem::path own = platform::Files::dataDir() / "server";
    if (!std::filesystem::exists(own / "server.sqlite")) return;
    const auto before = GameSettings::findHole(holeID - 1);
    const int score = before && !before->starCriteria.empty() ? before->starCriteria.front() : 0;
    // Beside the running server, which alone makes, mends and copies its database.
    SQLite::Database database = server::Database::besideServer(own);
    SQLite::Statement won(
        database, "INSERT INTO results SELECT id, ?, 0, ?, 1 FROM accounts WHERE true ON CONFLICT DO UPDATE SET "
                  "stars = max(stars, 1)");
    won.bind(1, holeID - 1);
    won.bind(2, score);
    won.exec();
}

// A star gate that the stars have not opened is bought, as a player at its screen would, and the server hears of it
// with the hole's start.
void passGate(Session& session, const HoleDescriptor& hole) {
    constexpr double PATIENCE_SECONDS = 10;
    if (!PlayerItems::isHoleLocked(&hole)) return;
    InAppPurchase::buyProduct(fmt::format("course-unlock-{}", hole.courseID()));
    if (!session.waitUntil([&] { return !PlayerItems::isHoleLocked(&hole); }, PATIENCE_SECONDS))
        throw Failure(fmt::format("the star gate shuts hole {}, and its course could not be bought", hole.id()));
}

} // namespace

void enterHole(Session& session, int holeID) {
    if (!Startup::playerLoaded()) session.reach(holeID);
    const Ref<HoleDescriptor> hole = MapCourses::getHoleByID(holeID);
    if (!hole) throw Failure("there is no such hole");
    openOnServer(holeID);
    passGate(session, *hole);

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
