// The player's items as their record lies in the store. What one reads must save a record that reads the same.
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/player/PlayerItems.h"
#include "support/Setup.h"

namespace {

Bytes savedAfterLoading(ByteView record) {
    PlayerItems::clear();
    PlayerItems::load(record);
    PlayerItems::save();
    const Bytes* saved = LocalStorage::playerInfo();
    if (!saved) __builtin_trap();
    return *saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startCore();
    const Bytes once = savedAfterLoading(ByteView(data, size));
    if (savedAfterLoading(once) != once) __builtin_trap();
    return 0;
}
