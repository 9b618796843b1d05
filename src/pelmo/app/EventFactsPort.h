// Answers the analytics port from the player's state, the hole in play and the mail.
#pragma once

#include "pelmo/core/ports/EventFacts.h"

class EventFactsPort : public EventFacts {
public:
    void addStandardFields(Value& fields) override;
    void addTournamentData(Value& fields) override;
    void addGamePlayRollUp(Value& fields) override;
    void addStreakFields(Value& fields) override;
    void addPowerupInventory(Value& fields) override;
    void addSessionFields(Value& fields) override;

    std::optional<Hole> hole() override;
    std::vector<MailRow> mailRows() override;
    std::optional<PremiumItem> premiumItem(int itemID) override;
};
