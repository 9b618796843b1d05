// Each day's own record, among the player's facts.
#include "server/features/Days.h"

#include "server/Player.h"

namespace server::Days {
namespace {

// Joins prefix and day, so "daily.won" on day 20000 becomes "daily.won:20000". hasCome() and
// comeOnce() must share this name, and a reset finds each day's record by the part before the
// number.
std::string nameOf(const std::string& what, int64_t day) {
    return prefixOf(what) + std::to_string(day);
}

} // namespace

bool hasCome(const Player& player, const std::string& what, int64_t day) {
    return player.number(nameOf(what, day)).has_value();
}

bool comeOnce(Player& player, const std::string& what, int64_t day) {
    return player.firstTime(nameOf(what, day));
}

std::string prefixOf(const std::string& what) {
    return what + ":";
}

} // namespace server::Days
