// What one address may do however fast it asks: make so many new accounts, and try so many wrong session keys. See
// docs/server.md.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace server {

class FailureLog;

// What the key that a request gave for its session was.
enum class KeyFound { Right, Wrong, NoSession };

// The most that the guard holds of each kind. A table that is full forgets the entry nearest to whole again, and never
// one that has none left; the sessions known at addresses forget the one seen least recently of the session that holds
// the most of them.
struct GuardBounds {
    size_t addresses = 262'144; // Of those that made accounts, of their sites, of their providers, and of those that
                                // gave wrong keys.
    size_t guessedSessions = 262'144; // Sessions that were given wrong keys.
    size_t knownSessions = 262'144;   // Sessions shown with their right keys, each with the address it came from.
    size_t networksOfASession = 16;   // Of those, the most that one session holds.
};

// Safe on any thread. An IPv6 address counts with the others of its network of 64 bits, as its device may move within
// it.
class Guard {
public:
    // Epoch milliseconds. What it tells goes to `warnings`, which tells a kind once and counts it after, as a flood
    // from thousands of addresses spends each one's keys; without it, each line is logged.
    explicit Guard(std::function<int64_t()> clock, GuardBounds bounds = {}, FailureLog* warnings = nullptr);

    // A household or a café makes several at once, and a few more each hour: so a burst, then one every while.
    static constexpr int NEW_ACCOUNTS_AT_ONCE = 60;
    static constexpr int64_t NEW_ACCOUNT_EVERY_MS = 20'000;
    // An IPv6 site, the network of 48 bits that one customer is given, holds 65,536 networks of 64 bits, any of which
    // it may take at will: all of them together make four times as many. So does an IPv4 network of 24 bits, of 256
    // addresses, the most that one customer is commonly given.
    static constexpr int NEW_ACCOUNTS_OF_A_SITE_AT_ONCE = 4 * NEW_ACCOUNTS_AT_ONCE;
    static constexpr int64_t NEW_ACCOUNT_OF_A_SITE_EVERY_MS = NEW_ACCOUNT_EVERY_MS / 4;
    // And a provider's, an IPv4 network of 16 bits or an IPv6 one of 32, which holds as many sites as those hold
    // addresses: four times as many again, so that its other customers still make theirs while one of them floods.
    static constexpr int NEW_ACCOUNTS_OF_A_PROVIDER_AT_ONCE = 4 * NEW_ACCOUNTS_OF_A_SITE_AT_ONCE;
    static constexpr int64_t NEW_ACCOUNT_OF_A_PROVIDER_EVERY_MS = NEW_ACCOUNT_OF_A_SITE_EVERY_MS / 4;
    // A key that the server replaced, or lost with a damage, is sent a few times before its client signs in again.
    // Past these, an address has one wrong key checked a minute.
    static constexpr int WRONG_KEYS_AT_ONCE = 20;
    static constexpr int64_t WRONG_KEY_EVERY_MS = 60'000;

    // Takes one of the address's new accounts, of its site's and of its provider's; false when any has none left for
    // now.
    bool mayAddAccount(const std::string& address);

    // Whether a key that the address gives for that session is checked at all. Where the session was opened or shown
    // with its right key, while the session has wrong keys left from there, whatever came from elsewhere; from any
    // other address, while the session has wrong keys left from strangers and the address has wrong keys left. A key
    // that is not checked is answered as a wrong one, without a word, so that its answer tells nothing.
    bool mayTryKey(const std::string& address, uint32_t session);
    // What the check found. A wrong key takes one of the session's wrong keys, from there or from strangers, and one
    // of the address's, and the first that finds none left of either is logged; a key for a session that does not
    // exist takes only the address's.
    void keyWas(const std::string& address, uint32_t session, KeyFound found);
    // A sign-in from there opened the session, with a new key: its wrong keys are whole again, everywhere.
    void signedIn(const std::string& address, uint32_t session);

    // How many entries each table holds now.
    struct Held {
        size_t accountAddresses = 0;
        size_t accountNetworks = 0; // Sites and providers.
        size_t keyAddresses = 0;
        size_t guessedSessions = 0;
        size_t knownSessions = 0;
    };
    Held held();

    // An address, or the IPv6 network that it belongs to, in 16 bytes.
    using Network = std::array<unsigned char, 16>;

private:
    // An allowance that refills at a steady rate up to its burst: `due` is when it will be whole again, each use
    // moving it on by the interval, and none is left once it lies a whole burst ahead.
    struct Allowance {
        int64_t due = 0;
        bool take(int64_t now, int burst, int64_t every);
        bool hasLeft(int64_t now, int burst, int64_t every) const;
    };

    // Allowances of one kind by what they belong to. When full, it forgets the one that will be whole again soonest
    // (one that is whole already is as good as none), and never one that has none left: that one is not refilled by
    // any number of others.
    template <class Key>
    class Allowances {
    public:
        Allowances(size_t most, int burst, int64_t every)
            : _most(most)
            , _burst(burst)
            , _every(every) {}

        enum class Took { One, NoneLeft, NoRoom };

        bool holds(const Key& key) const { return _entries.contains(key); }
        // Whether the key has any left; one that is not held has them all, unless there is no room to hold it.
        bool hasLeft(const Key& key, int64_t now) const;
        // Takes one; `ranOut` then tells whether that was the last one, once until the allowance is whole again.
        Took take(const Key& key, int64_t now, bool& ranOut);
        void forget(const Key& key);
        // Every entry has none left, so that no other can be held.
        bool isFull(int64_t now) const;
        size_t size() const { return _entries.size(); }

    private:
        struct Entry {
            Allowance allowance;
            bool told = false; // That it ran out; again only after it has refilled.
        };
        bool spent(const Allowance& allowance, int64_t now) const { return !allowance.hasLeft(now, _burst, _every); }

        size_t _most;
        int _burst;
        int64_t _every;
        std::map<Key, Entry> _entries;
        std::set<std::pair<int64_t, Key>> _byDue;
    };

    // A session shown with its right key from a network.
    using Known = std::pair<Network, uint32_t>;

    // The sessions known at networks, each with the wrong keys that it may be given from there. One session holds at
    // most its share, forgetting its own network seen least recently; a full table forgets that of the session that
    // holds the most, so that no account, nor a few, can crowd out those who play from one place or two.
    class Sightings {
    public:
        explicit Sightings(const GuardBounds& bounds)
            : _most(bounds.knownSessions)
            , _share(bounds.networksOfASession) {}

        struct Sight {
            uint64_t order = 0; // When it was seen, counted across all of them.
            Allowance wrongKeys;
            bool told = false; // That its wrong keys ran out; again only after they have refilled.
        };

        // Null when the session is not known there.
        Sight* find(const Known& known);
        // Makes it the one seen most recently of its session.
        void saw(const Known& known);
        // The session's wrong keys are whole again, at every network.
        void renew(uint32_t session);
        size_t size() const { return _sights.size(); }

    private:
        // The networks of one session, by their order, the least recent first.
        using Networks = std::map<uint64_t, Network>;
        // Of the session that gives way first: the one that holds the most, and of those the one seen least recently.
        using Holder = std::tuple<int64_t, uint64_t, uint32_t>;

        Holder holderOf(uint32_t session, const Networks& networks) const;
        void forgetOldestOf(uint32_t session);

        size_t _most;
        size_t _share;
        uint64_t _seen = 0;
        std::map<Known, Sight> _sights;
        std::map<uint32_t, Networks> _bySession;
        std::set<Holder> _holders;
    };

    void sawRightKey(const Network& network, uint32_t session);
    void warn(const std::string& kind, const std::string& line);

    std::function<int64_t()> _clock;
    GuardBounds _bounds;
    FailureLog* _warnings;
    std::mutex _mutex;
    Allowances<Network> _newAccounts;
    Allowances<Network> _newAccountsOfSites;
    Allowances<Network> _newAccountsOfProviders;
    Allowances<Network> _addressKeys;
    Allowances<uint32_t> _sessionKeys;
    bool _toldAddressesFull = false;
    bool _toldSessionsFull = false;
    Sightings _known;
};

} // namespace server
