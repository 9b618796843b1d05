// The allowances of each address and each session.
#include "server/Guard.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/Log.h"
#include "server/FailureLog.h"

namespace server {
namespace {

using Network = Guard::Network;

// No peer has a multicast address, nor the first byte of one: this marks a text that names no address.
constexpr unsigned char NOT_AN_ADDRESS = 0xff;

// An IPv4 address written as an IPv6 one, as the guard keeps every IPv4 address.
bool isMapped(const Network& network) {
    return std::all_of(network.begin(), network.begin() + 10, [](unsigned char byte) { return byte == 0; }) &&
           network[10] == 0xff && network[11] == 0xff;
}

// A device picks its IPv6 addresses at will within the network that it is given, of 64 bits or more: so that network
// is the one address. An IPv4 address, or one written as an IPv6 one, stays whole.
Network networkOf(const std::string& given) {
    Network bytes{};
    const std::string address = given.substr(0, given.find('%'));
    in_addr four{};
    if (inet_pton(AF_INET, address.c_str(), &four) == 1) {
        bytes[10] = bytes[11] = 0xff;
        std::memcpy(bytes.data() + 12, &four, sizeof four);
        return bytes;
    }
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) == 1) {
        if (!isMapped(bytes)) std::fill(bytes.begin() + 8, bytes.end(), 0);
        return bytes;
    }
    // Only a text that no connection gives: all such texts are one address.
    bytes.fill(NOT_AN_ADDRESS);
    return bytes;
}

// The wider networks that hold the address's: the one that a customer is given, an IPv4 network of 24 bits or an IPv6
// site of 48, and then its provider's, of 16 bits or 32. None of a text that names no address.
struct Wider {
    std::optional<Network> site;
    std::optional<Network> provider;
};
Wider widerOf(const Network& network) {
    if (network[0] == NOT_AN_ADDRESS) return {};
    // Of the bytes that are the address, 12 on of an IPv4 one.
    const int first = isMapped(network) ? 12 : 0;
    const auto within = [&](int bytes) {
        Network wider = network;
        std::fill(wider.begin() + first + bytes, wider.end(), 0);
        return wider;
    };
    return isMapped(network) ? Wider{within(3), within(2)} : Wider{within(6), within(4)};
}

std::string named(const Network& network) {
    if (network[0] == NOT_AN_ADDRESS) return "an unknown address";
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (isMapped(network)) return inet_ntop(AF_INET, network.data() + 12, text.data(), text.size()) ? text.data() : "";
    return inet_ntop(AF_INET6, network.data(), text.data(), text.size()) ? std::string(text.data()) + "/64" : "";
}

// The kinds of what the guard tells, each logged once, with the first address or session, and then counted: a flood
// from thousands of addresses would otherwise write a line for each.
const std::string SESSIONS_FULL = "Server holds as many guessed sessions as it can, none of them with keys left";
const std::string SESSION_SPENT = "Server checks only one key a minute for a session";
const std::string ADDRESSES_FULL = "Server holds as many guessing addresses as it can, none of them with keys left";
const std::string ADDRESS_SPENT = "Server checks only one session key a minute from an address";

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

template <class Key>
bool Guard::Allowances<Key>::hasLeft(const Key& key, int64_t now) const {
    const auto found = _entries.find(key);
    return found != _entries.end() ? !spent(found->second.allowance, now) : !isFull(now);
}

template <class Key>
bool Guard::Allowances<Key>::isFull(int64_t now) const {
    if (_entries.size() < _most) return false;
    if (_byDue.empty()) return true;
    // Whole again soonest, or after a clock that was put back, which the next use takes as whole.
    const auto soonest = _entries.find(_byDue.begin()->second);
    const auto furthest = _entries.find(_byDue.rbegin()->second);
    return spent(soonest->second.allowance, now) && spent(furthest->second.allowance, now);
}

template <class Key>
auto Guard::Allowances<Key>::take(const Key& key, int64_t now, bool& ranOut) -> Took {
    ranOut = false;
    auto found = _entries.find(key);
    if (found == _entries.end()) {
        if (isFull(now)) return Took::NoRoom;
        if (_entries.size() >= _most) {
            const auto soonest = _byDue.begin();
            const auto forgotten =
                spent(_entries.at(soonest->second).allowance, now) ? std::prev(_byDue.end()) : soonest;
            _entries.erase(forgotten->second);
            _byDue.erase(forgotten);
        }
        found = _entries.emplace(key, Entry{}).first;
    } else {
        _byDue.erase({found->second.allowance.due, key});
    }
    Entry& entry = found->second;
    if (entry.allowance.due <= now) entry.told = false;
    const bool taken = entry.allowance.take(now, _burst, _every);
    _byDue.emplace(entry.allowance.due, key);
    if (!entry.told && spent(entry.allowance, now)) ranOut = entry.told = true;
    return taken ? Took::One : Took::NoneLeft;
}

template <class Key>
void Guard::Allowances<Key>::forget(const Key& key) {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return;
    _byDue.erase({found->second.allowance.due, key});
    _entries.erase(found);
}

Guard::Guard(std::function<int64_t()> clock, GuardBounds bounds, FailureLog* warnings)
    : _clock(std::move(clock))
    , _bounds(bounds)
    , _warnings(warnings)
    , _newAccounts(bounds.addresses, NEW_ACCOUNTS_AT_ONCE, NEW_ACCOUNT_EVERY_MS)
    , _newAccountsOfSites(bounds.addresses, NEW_ACCOUNTS_OF_A_SITE_AT_ONCE, NEW_ACCOUNT_OF_A_SITE_EVERY_MS)
    , _newAccountsOfProviders(bounds.addresses, NEW_ACCOUNTS_OF_A_PROVIDER_AT_ONCE, NEW_ACCOUNT_OF_A_PROVIDER_EVERY_MS)
    , _addressKeys(bounds.addresses, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS)
    , _sessionKeys(bounds.guessedSessions, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS)
    , _known(bounds) {}

bool Guard::mayAddAccount(const std::string& address) {
    const std::lock_guard lock(_mutex);
    using Took = Allowances<Network>::Took;
    const int64_t now = _clock();
    const Network network = networkOf(address);
    const Wider wider = widerOf(network);
    // None is spent where another has none left. With every address held out of new accounts, one more is refused
    // too: new accounts are what a flood costs most.
    if (!_newAccounts.hasLeft(network, now) || (wider.site && !_newAccountsOfSites.hasLeft(*wider.site, now)) ||
        (wider.provider && !_newAccountsOfProviders.hasLeft(*wider.provider, now)))
        return false;
    bool ranOut = false;
    if (_newAccounts.take(network, now, ranOut) != Took::One) return false;
    if (wider.site && _newAccountsOfSites.take(*wider.site, now, ranOut) != Took::One) return false;
    return !wider.provider || _newAccountsOfProviders.take(*wider.provider, now, ranOut) == Took::One;
}

bool Guard::mayTryKey(const std::string& address, uint32_t session) {
    const std::lock_guard lock(_mutex);
    const int64_t now = _clock();
    const Network network = networkOf(address);
    // Its owner's own place: only what came from there holds it back, as a neighbour there cannot be told apart.
    if (const Sightings::Sight* sight = _known.find({network, session}))
        return sight->wrongKeys.hasLeft(now, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS);
    if (_sessionKeys.holds(session)) {
        if (!_sessionKeys.hasLeft(session, now)) return false;
    } else if (_sessionKeys.isFull(now)) {
        // It could not be held, as every session held has none left: so it is checked only where it played.
        if (!std::exchange(_toldSessionsFull, true))
            warn(SESSIONS_FULL, "Server holds the wrong keys of " + std::to_string(_bounds.guessedSessions) +
                                    " sessions, none of them with any left: one more is checked only where it "
                                    "played");
        return false;
    }
    // An address that could not be held, as every one held has none left, has only the sessions known there checked.
    return _addressKeys.hasLeft(network, now);
}

void Guard::keyWas(const std::string& address, uint32_t session, KeyFound found) {
    using Took = Allowances<Network>::Took;
    const std::lock_guard lock(_mutex);
    const int64_t now = _clock();
    const Network network = networkOf(address);
    if (found == KeyFound::Right) {
        sawRightKey(network, session);
        return;
    }
    bool ranOut = false;
    // Wrong keys from where the session played count apart from those of strangers, so that no stranger's spend its
    // owner's. One that does not exist is not held, and is answered the same: its wrong keys are the address's alone.
    Sightings::Sight* sight = found == KeyFound::Wrong ? _known.find({network, session}) : nullptr;
    if (sight) {
        if (sight->wrongKeys.due <= now) sight->told = false;
        sight->wrongKeys.take(now, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS);
        if (!sight->told && !sight->wrongKeys.hasLeft(now, WRONG_KEYS_AT_ONCE, WRONG_KEY_EVERY_MS)) {
            sight->told = true;
            warn(SESSION_SPENT, "Server checks only one key a minute for session " + std::to_string(session) +
                                    " from " + named(network) + ", after " + std::to_string(WRONG_KEYS_AT_ONCE) +
                                    " wrong ones");
        }
    } else if (found == KeyFound::Wrong) {
        // Held, as it was let be checked; the table has room again.
        if (_sessionKeys.take(session, now, ranOut) != Allowances<uint32_t>::Took::NoRoom) _toldSessionsFull = false;
        if (ranOut)
            warn(SESSION_SPENT, "Server checks only one key a minute for session " + std::to_string(session) +
                                    ", after " + std::to_string(WRONG_KEYS_AT_ONCE) + " wrong ones");
    }
    const bool held = _addressKeys.take(network, now, ranOut) != Took::NoRoom;
    if (!held && !_toldAddressesFull)
        warn(ADDRESSES_FULL, "Server holds the wrong keys of " + std::to_string(_bounds.addresses) +
                                 " addresses, none of them with any left: one more has only its known sessions "
                                 "checked");
    _toldAddressesFull = !held;
    if (ranOut)
        warn(ADDRESS_SPENT, "Server checks only one session key a minute from " + named(network) + ", after " +
                                std::to_string(WRONG_KEYS_AT_ONCE) + " wrong ones");
}

void Guard::warn(const std::string& kind, const std::string& line) {
    if (_warnings) {
        _warnings->warned(kind, line);
    } else {
        Log::warning(line);
    }
}

auto Guard::Sightings::find(const Known& known) -> Sight* {
    const auto found = _sights.find(known);
    return found == _sights.end() ? nullptr : &found->second;
}

auto Guard::Sightings::holderOf(uint32_t session, const Networks& networks) const -> Holder {
    return {-static_cast<int64_t>(networks.size()), networks.begin()->first, session};
}

void Guard::Sightings::forgetOldestOf(uint32_t session) {
    Networks& networks = _bySession.at(session);
    _holders.erase(holderOf(session, networks));
    _sights.erase({networks.begin()->second, session});
    networks.erase(networks.begin());
    if (networks.empty()) {
        _bySession.erase(session);
    } else {
        _holders.insert(holderOf(session, networks));
    }
}

void Guard::Sightings::saw(const Known& known) {
    const auto& [network, session] = known;
    if (_most == 0 || _share == 0) return;
    if (Sight* sight = find(known)) {
        Networks& networks = _bySession.at(session);
        _holders.erase(holderOf(session, networks));
        networks.erase(sight->order);
        sight->order = ++_seen;
        networks.emplace(sight->order, network);
        _holders.insert(holderOf(session, networks));
        return;
    }
    if (const auto held = _bySession.find(session); held != _bySession.end() && held->second.size() >= _share) {
        forgetOldestOf(session);
    } else if (_sights.size() >= _most) {
        forgetOldestOf(std::get<uint32_t>(*_holders.begin()));
    }
    Networks& networks = _bySession[session];
    if (!networks.empty()) _holders.erase(holderOf(session, networks));
    _sights.emplace(known, Sight{.order = ++_seen});
    networks.emplace(_seen, network);
    _holders.insert(holderOf(session, networks));
}

void Guard::Sightings::renew(uint32_t session) {
    const auto held = _bySession.find(session);
    if (held == _bySession.end()) return;
    for (const auto& [order, network] : held->second) {
        Sight& sight = _sights.at({network, session});
        sight.wrongKeys = {};
        sight.told = false;
    }
}

void Guard::sawRightKey(const Network& network, uint32_t session) {
    _known.saw({network, session});
}

void Guard::signedIn(const std::string& address, uint32_t session) {
    const std::lock_guard lock(_mutex);
    sawRightKey(networkOf(address), session);
    _known.renew(session);
    _sessionKeys.forget(session);
}

Guard::Held Guard::held() {
    const std::lock_guard lock(_mutex);
    return {_newAccounts.size(), _newAccountsOfSites.size() + _newAccountsOfProviders.size(), _addressKeys.size(),
            _sessionKeys.size(), _known.size()};
}

} // namespace server
