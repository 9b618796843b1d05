// Stickers for deeds that other features see. What the player wins is pushed.
#pragma once

namespace server {

class Call;

// `action` is a GiveCollectionItem.CollectionAction.
void awardStickers(Call& call, int action, int holeId = 0);
// For an order paid with money, by the tokens that it brought.
void awardStickersForPurchase(Call& call, int tokens, bool isBundle);

} // namespace server
