// What the player bought with tokens and used up on the device, which the client reports afterwards.
#pragma once

#include <cstdint>

namespace msg {
class GameEnd;
class GameStart;
class GetGameData;
class OtherStoreProduct;
} // namespace msg

namespace server {

class Call;

// May be repeated freely.
void applySpending(Call& call, const msg::GetGameData& report);
// Once for each game. `time` is when the client made the report, in epoch milliseconds.
void applySpending(Call& call, const msg::GameStart& report, int64_t time);
void applySpending(Call& call, const msg::GameEnd& report, int64_t time);

// After a result: sells a course that the last report bought at the gate that the result has brought the player to,
// and the products that reports bought before the player came to the stage at which they are of use, once the result
// has brought the player there.
void applyHeldPurchases(Call& call, int64_t time);

// Gives the caller a product's contents and its bonus, however it was paid for.
void deliver(Call& call, const msg::OtherStoreProduct& product, int64_t time);
// Whether deliver() would give the caller anything: a fill or refill of what is full, an unlock or a course that the
// player has already, items that have no room left, or a product of no items, gives nothing and is not sold.
bool wouldGive(Call& call, const msg::OtherStoreProduct& product, int64_t time);

} // namespace server
