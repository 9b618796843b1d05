// What one address may do however fast it asks: make so many new accounts, and try so many wrong session keys. See
// docs/server.md.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace server {

// Safe on any thread. An IPv6 address counts with the others of its network of 64 bits, as its device may move within
// it. Past so many addresses, those whose allowances are whole again are forgotten.
class Guard {
public:
    // Epoch milliseconds.
    explicit Guard(std::function<int64_t()> clock);

    // A household or a café makes several at once, and a few more each hour: so a burst, then one every while.
    static constexpr int NEW_ACCOUNTS_AT_ONCE = 60;
    static constexpr int64_t NEW_ACCOUNT_EVERY_MS = 20'000;
    // A key that the server replaced, or lost with a damage, is sent a few times before its client signs in again.
    // Past these, an address has one wrong key checked a minute.
    static constexpr int WRONG_KEYS_AT_ONCE = 20;
    static constexpr int64_t WRONG_KEY_EVERY_MS = 60'000;

    // Takes one of the address's new accounts; false when it has none left for now.
    bool mayAddAccount(const std::string& address);

    // Whether a key that the address gives for that session is checked at all: while the session has wrong keys
    // left, wherever they came from, and then for a session that was opened or shown with its right key from there,
    // or while the address has wrong keys left. A key that is not checked is answered as a wrong one, without a word,
    // so that its answer tells nothing.
    bool mayTryKey(const std::string& address, uint32_t session);
    // What the check found. A wrong key takes one of the session's wrong keys and one of the address's, and the first
    // that finds none left of either is logged.
    void keyWas(const std::string& address, uint32_t session, bool right);
    // A sign-in from there opened the session, with a new key: its wrong keys are whole again.
    void signedIn(const std::string& address, uint32_t session);

private:
    // An allowance that refills at a steady rate up to its burst: `due` is when it will be whole again, each use
    // moving it on by the interval, and none is left once it lies a whole burst ahead.
    struct Allowance {
        int64_t due = 0;
        bool take(int64_t now, int burst, int64_t every);
        bool hasLeft(int64_t now, int burst, int64_t every) const;
    };
    struct Visitor {
        Allowance accounts;
        Allowance wrongKeys;
        std::set<uint32_t> sessions; // Opened or shown with the right key from the address.
        bool told = false;           // That its wrong keys ran out; again only after they have refilled.
        std::string network;         // The address, or the IPv6 network that it belongs to.
    };

    // The wrong keys given for one session, from any address: one household's address, which its guesser shares
    // with the session's owner, is held to them too.
    struct Target {
        Allowance wrongKeys;
        bool told = false;
    };

    Visitor& visitor(const std::string& address, int64_t now);
    Target& target(uint32_t session, int64_t now);

    std::function<int64_t()> _clock;
    std::mutex _mutex;
    std::map<std::string, Visitor, std::less<>> _visitors;
    std::map<uint32_t, Target> _targets;
};

} // namespace server
