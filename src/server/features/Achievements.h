// Achievements whose deeds other features see: lives given and received, friends, the login, stickers.
#pragma once

namespace server {

class Call;

// As the client numbers them.
enum class Deed { Friends = 30, LifeGiven = 31, LifeReceived = 32, Authenticated = 35, Sticker = 41, FullSet = 42 };

// Adds to the player's achievements of that deed, and pushes each record that passes a tier.
void countDeed(Call& call, int playerId, Deed deed, int amount);
// The same for a count that the deed reaches by itself, such as the number of friends: progress only rises to it.
void reachDeed(Call& call, int playerId, Deed deed, int count);

} // namespace server
