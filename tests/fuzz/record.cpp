// The player's items as their record lies in the store. Each load starts from no player, as a change of player does,
// running buffs included. A load may settle what it finds (a buff that has run out goes at the next load), so the
// record that the game writes must read back as itself from the second save on.
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/PlayerItems.h"
#include "support/Setup.h"

namespace {

Bytes savedAfterLoading(ByteView record) {
    PlayerItems::clear();
    PerkBuffManager::clear();
    PlayerItems::load(record);
    PlayerItems::save();
    const Bytes* saved = LocalStorage::playerInfo();
    if (!saved) __builtin_trap();
    return *saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startCore();
    const Bytes settled = savedAfterLoading(savedAfterLoading(ByteView(data, size)));
    if (savedAfterLoading(settled) != settled) __builtin_trap();
    return 0;
}
