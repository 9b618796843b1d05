#include "drive/session/EnterHole.h"

#include "drive/session/Session.h"
#include "messages/proto/diagnostics.pb.h"
#include "pelmo/app/Startup.h"
#include "pelmo/assets/Music.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/ui/TitleScreen.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "server/Database.h"
#include "server/Game.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

namespace drive {

namespace {

constexpr double SCENERY_SECONDS = 2.5;

// The server opens a hole of the map only to a player who has won the one before it. A player whom the game has
// brought that far needs nothing: the game tells the server of its own wins, those that it holds back while offline
// among them. One who has not come so far is given what is missing, a one-star win of the hole before, on the
// server. For the hole after the player's own, as after a loss there, the game takes that win too, so that no star
// turns up at a later launch that the game did not show; a hole further ahead is only looked at, and the player stays
// where they were in the game.
void openOnServer(int holeID, Gate gate) {
    if (holeID <= 1 || holeID > server::LAST_PROGRESSION_HOLE || PlayerItems::isHoleUnlockedByProgress(holeID) ||
        !ServerGate::hasServerSession())
        return;
    // A server that runs apart has heard of the holes that the game reached from the game itself.
    const std::filesystem::path own = platform::Files::dataDir() / "server";
    if (!std::filesystem::exists(own / "server.sqlite")) return;
    const auto before = GameSettings::findHole(holeID - 1);
    const int score = before && !before->starCriteria.empty() ? before->starCriteria.front() : 0;
    // Beside the running server, which alone makes, mends and copies its database. The account is the signed-in one.
    SQLite::Database database = server::Database::besideServer(own);
    SQLite::Statement won(database, "INSERT INTO results VALUES (?, ?, 0, ?, 1) ON CONFLICT DO UPDATE SET "
                                    "stars = max(stars, 1)");
    won.bind(1, static_cast<int64_t>(ServerGate::server()->getSessionID()));
    won.bind(2, holeID - 1);
    won.bind(3, score);
    won.exec();
    if (gate == Gate::OnServer || PlayerItems::getCurrentHoleID() != holeID - 1) return;
    PlayerItems::updateHole(holeID - 1, score, 1);
    PlayerItems::updateCurrentHoleID();
    PlayerItems::save();
    // The top bar shows the star, as a player who won it has seen it come.
    TopBar::port().forceUpdateStars();
}

constexpr double GATE_PATIENCE_SECONDS = 10;

// Opens the course of the hole on the server as the developer console does, with nothing bought.
void openCourseOnServer(Session& session, const HoleDescriptor& hole) {
    if (!ServerGate::hasServerSession()) return;
    const int course = hole.courseID();
    msg::DebugCommand unlock;
    unlock.set_command("unlockCourse");
    unlock.set_arg1(std::to_string(course));
    // The answer may come after a wait that gave up.
    const auto answer = std::make_shared<std::optional<bool>>();
    ServerGate::sendMessage(std::move(unlock), [answer](const ServerError* error) { *answer = !error; });
    session.waitUntil([&] { return answer->has_value(); }, GATE_PATIENCE_SECONDS);
    if (!answer->value_or(false))
        throw Failure(fmt::format("the server did not open course {} before hole {}", course, hole.id()));
}

// A star gate that the stars have not opened is bought, as a player at its screen would, and the server hears of it
// with the hole's start. A player who cannot pay for it is let through as the developer console lets one.
void passGate(Session& session, const HoleDescriptor& hole, Gate gate) {
    if (!PlayerItems::isHoleLocked(&hole)) return;
    if (gate == Gate::OnServer) {
        openCourseOnServer(session, hole);
        return;
    }
    const std::string sku = fmt::format("course-unlock-{}", hole.courseID());
    const Ref<InAppProduct> product = InAppPurchase::getProductBySKU(sku);
    if (!product || PlayerItems::getTokens() < product->tokenPrice()) {
        openGate(session, hole.id());
        return;
    }
    InAppPurchase::buyProduct(sku);
    if (!session.waitUntil([&] { return !PlayerItems::isHoleLocked(&hole); }, GATE_PATIENCE_SECONDS))
        throw Failure(fmt::format("the star gate shuts hole {}, and its course could not be bought", hole.id()));
}

} // namespace

void openGate(Session& session, int holeID) {
    const Ref<HoleDescriptor> descriptor = MapCourses::getHoleByID(holeID);
    if (!descriptor || !PlayerItems::isHoleLocked(descriptor.get())) return;
    openCourseOnServer(session, *descriptor);
    PlayerItems::unlockCourse(descriptor->courseID());
}

void enterHole(Session& session, int holeID, Gate gate) {
    if (!Startup::playerLoaded()) session.reach(holeID);
    const Ref<HoleDescriptor> hole = MapCourses::getHoleByID(holeID);
    if (!hole) throw Failure("there is no such hole");
    openOnServer(holeID, gate);
    passGate(session, *hole, gate);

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

void leaveHole() {
    GameBoard::clearBoard();
    TitleScreen::showTitleScreen();
    PlayerItems::clearEscrow();
}

} // namespace drive
