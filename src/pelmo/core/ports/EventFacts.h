// What analytics events say about the player and the hole in play.
#pragma once

#include "base/Value.h"
#include "pelmo/core/ports/Port.h"

#include <optional>

class EventFacts : public Port<EventFacts> {
public:
    struct Hole {
        int id = 0;
        // Of a tournament hole.
        std::optional<int> tournamentID;
        // The stroke, from 1; nothing once the hole is over and done with.
        std::optional<int> tableau;
        // Its dialog is open, or its board is running or finishing.
        bool isCurrent = false;
    };

    struct MailRow {
        std::string id;
        std::string sender;
    };

    struct PremiumItem {
        std::string name;
        int minHole = 0;
    };

    // Each adds a group of fields, or nothing when there is nothing to tell.
    // The profile's ids, the player's tokens, and the tournament of the board in play.
    virtual void addStandardFields(Value& /*fields*/) {}
    virtual void addTournamentData(Value& /*fields*/) {}
    virtual void addGamePlayRollUp(Value& /*fields*/) {}
    virtual void addStreakFields(Value& /*fields*/) {}
    virtual void addPowerupInventory(Value& /*fields*/) {}
    // The player's tag, mode and offer tier.
    virtual void addSessionFields(Value& /*fields*/) {}

    // That of the open hole dialog, else that of the board.
    virtual std::optional<Hole> hole() { return {}; }
    virtual std::vector<MailRow> mailRows() { return {}; }
    virtual std::optional<PremiumItem> premiumItem(int /*itemID*/) { return {}; }
};
