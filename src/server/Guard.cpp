// The allowances of each address.
#include "server/Guard.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>

#include "base/Log.h"

namespace server {
namespace {

// Memory stays bounded: past so many addresses, or sessions given wrong keys, those whose allowances are whole again
// are forgotten, and past so many sessions of one address, the lowest.
constexpr size_t MOST_ADDRESSES = 65'536;
constexpr size_t MOST_SESSIONS_OF_AN_ADDRESS = 1'024;

std::string named(const std::string& address) {
    return address.empty() ? "an unknown address" : address;
}

// A device picks its IPv6 addresses at will within the network that it is given, of 64 bits or more: so that network
// is the one address.
std::string networkOf(const std::string& address) {
    std::array<unsigned char, sizeof(in6_addr)> bytes{};
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) return address;
    const bool isMapped =
        std::all_of(bytes.begin(), bytes.begin() + 10, [](unsigned char byte) { return byte == 0; }) &&
        bytes[10] == 0xff && bytes[11] == 0xff;
    if (isMapped) return address;
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (!inet_ntop(AF_INET6, bytes.data(), text.data(), text.size())) return address;
    return std::string(text.data()) + "/64";
}

} // namespace

bool Guard::Allowance::take(int64_t now, int burst, int64_t every) {
    // Only a clock that was put back can leave it further ahead; the game's own server keeps the device's.
    if (due - now > burst * every) due = now;
    if (!hasLeft(now, burst, every)) return false;
    due = std::max(due, now) + every;
    return true;
}

bool Guard::Allowance::hasLeft(int64_t now, int burst, int64_t every) const {
    return due - now > burst * every || std::max(due, now) + every - now <= burst * every;
}

Guard::Guard(std::function<int64_t()> clock)
    : _clock(std::move(clock)) {}

Guard::Visitor& Guard::visitor(const std::string& given, int64_t now) {
    const std::string address = networkOf(given);
    if (_visitors.size() >= MOST_ADDRESSES && !_visitors.contains(address)) {
        std::erase_if(_visitors, [now](const auto& entry) {
            return entry.second.accounts.due <= now && entry.second.wrongKeys.due <= now;
        });
        if (_visitors.size() >= MOST_ADDRESSES) _visitors.erase(_visitors.begin());
    }
    Visitor& found = _visitors[address];
    found.network = address;
    return found;
}

Guard::Target& Guard::target(uint32_t session, int64_t now) {
    if (_targets.size() >= MOST_ADDRESSES && !_targets.contains(session)) {
        std::erase_if(_targets, [now](const auto& entry) { return entry.second.wrongKeys.due <= now; });
        if (_targets.size() >= MOST_ADDRESSES) _targets.erase(_targets.begin());
    }
    return _targets[session];
}

bool Guard::mayAddAccount(const std::string& address) {
    const std::lock_guard lock(_mutex);
    const int64_t now = _clock();
    return visitor(address, now).accounts.take(now, NEW_ACCOUNTS_AT_ONCE, NEW_ACCOUNT_EVERY_MS);
}

bool Guard::mayTryKey(const std::string& address, uint32_t session) {
    const std::lock_guard lock(_mutex);
    const int64_t now = _clock();
    if (const auto guessed = _targets.find(session);
        guessed != _targets.end() && !guessed->second.wrongKeys.hasLeft(now, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS))
        return false;
    Visitor& found = visitor(address, now);
    return found.sessions.contains(session) || found.wrongKeys.hasLeft(now, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS);
}

void Guard::keyWas(const std::string& address, uint32_t session, bool right) {
    const std::lock_guard lock(_mutex);
    const int64_t now = _clock();
    Visitor& found = visitor(address, now);
    if (right) {
        if (found.sessions.size() >= MOST_SESSIONS_OF_AN_ADDRESS) found.sessions.erase(found.sessions.begin());
        found.sessions.insert(session);
        return;
    }
    // A session that played from there stays checked there while the session itself has wrong keys left: a wrong
    // key for it may come from a neighbour behind the same address, and its owner's right one must still be answered.
    Target& guessed = target(session, now);
    if (guessed.wrongKeys.due <= now) guessed.told = false;
    guessed.wrongKeys.take(now, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS);
    if (!guessed.told && !guessed.wrongKeys.hasLeft(now, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS)) {
        guessed.told = true;
        Log::warning("Server checks only one key a minute for session " + std::to_string(session) + ", after " +
                     std::to_string(WRONG_KEYS_AT_ONCE) + " wrong ones");
    }
    if (found.wrongKeys.due <= now) found.told = false;
    found.wrongKeys.take(now, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS);
    if (!found.told && !found.wrongKeys.hasLeft(now, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS)) {
        found.told = true;
        Log::warning("Server checks only one session key a minute from " + named(found.network) + ", after " +
                     std::to_string(WRONG_KEYS_AT_ONCE) + " wrong ones");
    }
}

void Guard::signedIn(const std::string& address, uint32_t session) {
    keyWas(address, session, true);
    const std::lock_guard lock(_mutex);
    _targets.erase(session);
}

} // namespace server
