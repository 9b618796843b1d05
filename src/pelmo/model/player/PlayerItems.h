// Everything the player owns and has earned. The server is the authority; this copy lets the game go on without it,
// and the escrows hold what the server has not heard yet. All times are on the server's clock.
#pragma once

#include "base/Bytes.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/player/PrizeClaims.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"

namespace PlayerItems {

// Clears, then loads the current player's record.
void init();
// Forgets the player, in memory only.
void clear();

// Writes the record to the current player's store.
void save();
// The same, returning once the record is on the disk.
void saveNow();
// Reads the stored record, or the given one, over the present state. A damaged one is read up to the damage.
void load();
void load(ByteView record);

} // namespace PlayerItems
