// Starts a run as a player who has come some way.
#include "base/Json.h"
#include "drive/session/Session.h"
#include "messages/proto/player.pb.h"
#include "pelmo/app/Startup.h"
#include "pelmo/app/TitleFlow.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/intro/IntroAnimation.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/net/ServerGate.h"

namespace drive {
namespace {

constexpr int SCORE = 10'000;
constexpr double PATIENCE_SECONDS = 60;
constexpr double SETTLE_SECONDS = 2;

// Every tier of the server's achievements, so that what the past holes earned drops down no more.
void markAchievementsAnnounced() {
    const auto rules = GameAssets::readPackagedText("server/achievements.json");
    if (!rules) return;
    const Value parsed = Json::parseOrThrow(*rules);
    Value seen = Value::Object();
    for (const Value& entry : parsed["achievements"].items())
        seen.set(std::to_string(entry["id"].asInt()), static_cast<double>(entry["tiers"].size()));
    LocalStorage::Data().set("AchievementSeen", std::move(seen));
    LocalStorage::update();
}

// Only the power-ups and objectives that are still ahead keep their tutorials.
void markTutorialsSeen(int holeID) {
    Settings::TutorialBits = Settings::InfoBits = ~0u;
    if (holeID >= GameSettings::DailyUnlockHole) LocalStorage::GameData().set("dailyTutorialflag", true);
    for (int hole = 1; hole <= MapCourses::MaxHoleID; ++hole) {
        if (hole < holeID) {
            if (const auto settings = GameSettings::findHole(hole)) Settings::setSeenChallenge(settings->challenge);
        } else if (const msg::PremiumItem* item = PremiumItems::getPowerupUnlockAtHole(hole)) {
            const int bit = Settings::getTutorialSeenBitForPowerup(item->item_id());
            if (bit > Settings::TUTORIAL_INTRO) Settings::TutorialBits &= ~(1u << bit);
        }
    }
    Settings::updateServerSettings();
    markAchievementsAnnounced();
}

void winHolesBefore(int holeID, int stars) {
    for (int hole = 1; hole < holeID; ++hole) {
        // A score that earns those stars, as the game's own would: the server believes no more.
        const auto settings = GameSettings::findHole(hole);
        const bool hasCriteria = settings && std::ssize(settings->starCriteria) == HoleDescriptor::NUM_STARS_PER_HOLE;
        const int score = hasCriteria ? std::max(SCORE, settings->starCriteria[static_cast<size_t>(stars - 1)]) : SCORE;
        PlayerItems::updateHole(hole, score, stars);
    }
    PlayerItems::updateCurrentHoleID();
    PlayerItems::save();
    LocalStorage::fixMissingOfflineGames(1, holeID - 1);
}

} // namespace

void Session::reach(int holeID, int stars) {
    const auto runUntil = [this](const std::function<bool()>& condition, const std::string& what) {
        if (!waitUntil(condition, PATIENCE_SECONDS)) throw Failure("gave up waiting for " + what);
    };
    if (Startup::playerLoaded()) throw Failure("the game has started already");
    runUntil(&Startup::playerLoaded, "the player's record");
    // One past the last hole is a player who has finished them all.
    if (holeID == ALL_HOLES) holeID = MapCourses::MaxHoleID + 1;
    if (!MapCourses::getHoleByID(holeID) && holeID != MapCourses::MaxHoleID + 1) throw Failure("there is no such hole");
    if (stars < 1 || stars > HoleDescriptor::NUM_STARS_PER_HOLE) throw Failure("a won hole has one to three stars");
    winHolesBefore(holeID, stars);
    markTutorialsSeen(holeID);
    TolvanePelmo::TailoredEntryComplete = true;
    GameSettings::ShowLoginLevelThreshold = MapCourses::MaxHoleID;

    runUntil([] { return TolvanePelmo::GotToTitleScreen; }, "the title");
    IntroAnimation::CloseAnimation(false);
    if (ServerGate::hasServerSession()) {
        runUntil([] { return LocalStorage::Data()["Games"].size() == 0; }, "the upload of the holes");
        PlayerItems::clearDeltaTokens();
        ServerGate::sendMessage(msg::GetCurrencyTutorial());
        PlayerItems::refresh();
        // The game data has brought the new account's preferences, which know of no tutorial.
        markTutorialsSeen(holeID);
    }
    runUntil(&TitleFlow::hasStarted, "the map");
    wait(SETTLE_SECONDS);
}

} // namespace drive
