// The messages and prizes in a player's mailbox.
#pragma once

class Value;

namespace server {

class Call;

// Pushes a notification, and lists it in the game data until it is deleted or claimed. `type` is a
// Notification.NotificationType. With "gift_type", an item id, and "gift_amount" in the data it is a prize.
void notify(Call& call, int playerId, int type, const Value& data);

} // namespace server
