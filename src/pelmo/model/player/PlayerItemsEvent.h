// An announcement about one item or one claim.
#pragma once

#include "base/Event.h"
#include "pelmo/core/GameEvents.h"

class PlayerItemsEvent : public Event {
public:
    static constexpr const char* ItemUpdateEvent = GameEvents::ITEMS_UPDATED;
    static constexpr const char* RewardClaimedEvent = GameEvents::REWARD_CLAIMED;

    struct Details {
        // Of the item, or of the claim.
        int ID = 0;
        // Of an item: the server's count, or the units that a prize added.
        int Quantity = 0;
        // Of a claim: a msg::ClaimPrize::PrizeReason.
        int Reason = 0;
    };

    PlayerItemsEvent(std::string eventType, Details details)
        : Event(std::move(eventType))
        , Data(details) {}

    Details Data;
};
