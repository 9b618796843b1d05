// Everything the player owns and has earned. The server is the authority; this copy lets the game go on without it,
// and the escrows hold what the server has not heard yet. All times are on the server's clock.
#pragma once

#include "base/Bytes.h"
#include "base/Callback.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/player/PrizeClaims.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"

#include <functional>

namespace PlayerItems {

// Clears, then loads the current player's record.
void init();
// Forgets the player, in memory only.
void clear();

// Writes the record to the current player's store.
void save();
// For a change that a killed run must not lose, and that the player may be shown only once the disk holds it: runs
// `change`, holding back what it announces, and saves the record. Once the record is on the disk, on a later frame,
// the announcements go out and then `onSaved` runs. No frame waits for the disk.
void saveThen(const std::function<void()>& change, const Callback<>& onSaved = {});
// Reads the stored record, or the given one, over the present state. A damaged one is read up to the damage.
void load();
void load(ByteView record);

} // namespace PlayerItems
