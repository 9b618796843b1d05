// A prize that the server has handed over, as the screens show it.
#pragma once

#include "messages/proto/prizes.pb.h"
#include "pelmo/model/products/PremiumItems.h"

// Tokens, lives and stars may come with a type alone.
inline int itemOfPrize(const msg::Prize& prize) {
    switch (prize.type()) {
    case msg::Prize::COINS: return PremiumItems::ITEMID_TOKENS;
    case msg::Prize::LIVES: return PremiumItems::ITEMID_LIFE;
    case msg::Prize::STAR: return PremiumItems::ITEMID_STAR;
    default: return prize.item_id();
    }
}
