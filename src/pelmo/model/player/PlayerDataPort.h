// Answers the lower floors' questions about the player.
#pragma once

#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "zeph/TimeSync.h"

// Forwards the calls of the PlayerData interface to the player, boost, collection and tournament
// code, and keeps no state of its own. Each answer is worked out from the present state at the
// time of the call.
class PlayerDataPort : public PlayerData {
public:
    void save() override { PlayerItems::save(); }
    void load(ByteView record) override { PlayerItems::load(record); }

    // Builds a new map at each call, with just score and stars, so later changes to the records do
    // not show in a result already handed out.
    std::map<int, HoleResult> holesPlayed() override {
        std::map<int, HoleResult> results;
        const auto records = PlayerItems::HolesPlayed();
        for (const auto& [holeid, record] : *records) results[holeid] = {record.score, record.stars};
        return results;
    }
    int maxHoleID() override { return MapCourses::MaxHoleID; }
    int currentHoleID() override { return PlayerItems::getCurrentHoleID(); }
    void updateCurrentHoleID() override { PlayerItems::updateCurrentHoleID(); }

    int lives() override { return PlayerItems::getLives(); }
    void removeLives(int count) override { PlayerItems::removeLives(count); }
    // The escrow is the part that the server has not heard of: with 120 tokens, 20 of them in
    // escrow, this gives 100.
    int confirmedTokens() override { return PlayerItems::getTokens() - PlayerItems::getEscrowTokens(); }
    void setConfirmedTokens(int count) override { PlayerItems::setBucks(count); }

    std::optional<double> timeLivesFull() override {
        const int missing = PlayerItems::getNumLivesCanEarn() - PlayerItems::getLives();
        const std::optional<Date> next = PlayerItems::getTimeNextLife();
        // getLives() does not credit lives that have come due. Once the next life's time has
        // passed, `missing` is out of date until updateLives() runs, so no time is given.
        if (missing <= 0 || !next || TolvanePelmo::ServerTime().getTimeUntilDate(*next, true) < 0) return std::nullopt;
        // `next` already brings the first missing life, so one period fewer is added. With 3
        // missing, the next at 1,000,000 and a period of 600,000, lives are full at 2,200,000. The
        // 1.0 keeps the product in doubles, where it cannot overflow an int.
        return static_cast<double>(next->milliseconds) + (missing - 1.0) * PlayerItems::getTimeToRegenerateLife();
    }
    int dailyRewardConsecutiveTally() override { return PlayerItems::DailyRewardConsecutiveTally; }

    void clear() override { PlayerItems::clear(); }
    void init() override { PlayerItems::init(); }
    void clearPerksAndCollections() override {
        PerkBuffManager::clear();
        Achievements::clear();
        Collections::clear();
    }
    void resetTriggerSplashScreenFlag() override { TournamentEvent::resetTriggerSplashScreenFlag(); }
    std::string shownWizzleTag() override { return PlayerItems::hasWizzleTag() ? PlayerItems::getWizzleTag() : ""; }
    void getAuthenticationIncentive(const Callback<>& onComplete) override {
        PlayerItems::getAuthenticationIncentive(onComplete);
    }
};
