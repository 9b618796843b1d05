// The guard's tables, small enough to fill: what they forget when full, and what they never do.
#include "server/Guard.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>

#include "support/LogCapture.h"

using namespace testing;

namespace {

using server::Guard;
using server::GuardBounds;
using server::KeyFound;

constexpr int AT_ONCE = Guard::WRONG_KEYS_AT_ONCE;
constexpr int64_t MINUTE = Guard::WRONG_KEY_EVERY_MS;

class GuardTables : public Test {
protected:
    void make(GuardBounds bounds) {
        guard = std::make_unique<Guard>([this] { return now; }, bounds);
    }

    // Wrong keys, each checked only if the guard lets it be; how many were.
    int wrongKeys(const std::string& address, uint32_t session, int count, KeyFound found = KeyFound::Wrong) {
        int checked = 0;
        for (int key = 0; key < count; ++key) {
            if (!guard->mayTryKey(address, session)) continue;
            guard->keyWas(address, session, found);
            ++checked;
        }
        return checked;
    }

    static std::string address(int number) { return fmt::format("198.18.{}.{}", number / 250, number % 250 + 1); }

    int64_t now = 1'800'000'000'000;
    std::unique_ptr<Guard> guard;
    const LogCapture log;
};

// However many other sessions are guessed, from however many addresses, a session whose wrong keys are spent stays
// so; what a full table forgets is the one nearest to whole again.
TEST_F(GuardTables, AFullTableOfSessionsForgetsTheNearestToWholeAndNeverASpentOne) {
    make({.guessedSessions = 8});
    EXPECT_EQ(wrongKeys("203.0.113.9", 1, 40), AT_ONCE);
    EXPECT_EQ(wrongKeys(address(0), 2, AT_ONCE - 1), AT_ONCE - 1) << "one left";
    for (int other = 0; other < 3'000; ++other) {
        now += 1;
        wrongKeys(address(other + 1), static_cast<uint32_t>(100 + other), 1 + other % (AT_ONCE - 2));
        ASSERT_LE(guard->held().guessedSessions, 8u);
    }
    EXPECT_FALSE(guard->mayTryKey(address(5'000), 1)) << "still spent";
    EXPECT_EQ(wrongKeys(address(5'001), 2, 5), 1) << "its last one";
    now += MINUTE;
    EXPECT_EQ(wrongKeys(address(5'002), 1, 5), 1) << "one a minute";

    // Of sessions that each have some left, the one that has used fewest is forgotten for a newcomer.
    make({.guessedSessions = 3});
    EXPECT_EQ(wrongKeys(address(1), 1, 5), 5);
    EXPECT_EQ(wrongKeys(address(2), 2, 2), 2);
    EXPECT_EQ(wrongKeys(address(3), 3, 10), 10);
    EXPECT_EQ(wrongKeys(address(4), 4, 1), 1);
    EXPECT_EQ(wrongKeys(address(5), 1, 40), AT_ONCE - 5) << "kept";
    EXPECT_EQ(wrongKeys(address(6), 3, 40), AT_ONCE - 10) << "kept";
    EXPECT_EQ(wrongKeys(address(7), 2, 40), AT_ONCE) << "forgotten";
}

// A key for a session that nobody has takes only the address's wrong keys, and the guard holds nothing for it.
TEST_F(GuardTables, MadeUpSessionsAreNotHeld) {
    make({});
    for (int number = 0; number < 5'000; ++number)
        EXPECT_EQ(wrongKeys(address(number), static_cast<uint32_t>(1'000'000 + number), 30, KeyFound::NoSession),
                  AT_ONCE);
    EXPECT_EQ(guard->held().guessedSessions, 0u);
    EXPECT_EQ(guard->held().keyAddresses, 5'000u);
}

// When every session held has none left, one more is checked only at an address where it played, and as that address
// allows; once one of them has refilled, it is held again.
TEST_F(GuardTables, ASessionThatCannotBeHeldIsCheckedOnlyWhereItPlayed) {
    make({.guessedSessions = 4});
    for (uint32_t session = 1; session <= 4; ++session) wrongKeys(address(static_cast<int>(session)), session, 40);
    guard->keyWas("203.0.113.9", 9, KeyFound::Right);
    EXPECT_EQ(wrongKeys("198.51.100.7", 9, 5), 0) << "where it never played";
    EXPECT_EQ(wrongKeys("203.0.113.9", 9, 100), AT_ONCE);
    EXPECT_EQ(guard->held().guessedSessions, 4u);
    EXPECT_THAT(log.lines(), Contains(HasSubstr("none of them with any left")).Times(1));

    now += MINUTE;
    EXPECT_EQ(wrongKeys("198.51.100.1", 9, 100), AT_ONCE) << "held, with its own wrong keys";
    EXPECT_FALSE(guard->mayTryKey("198.51.100.2", 9));
    EXPECT_TRUE(guard->mayTryKey("203.0.113.9", 9)) << "where it played, one back after its minute";
}

// Wrong keys from strangers, twenty and then a thousand from as many addresses, never hold back the owner's right key
// where the session signed in or played, nor do those of one of its addresses at another; strangers stay bound.
TEST_F(GuardTables, StrangersGuessesNeverRefuseTheOwnerWhereItSignedInOrPlayed) {
    make({});
    constexpr uint32_t OWNER = 7;
    guard->signedIn("192.0.2.1", OWNER);
    guard->keyWas("2001:db8:1::5", OWNER, KeyFound::Right);
    const auto checkedAtHome = [&] {
        return guard->mayTryKey("192.0.2.1", OWNER) && guard->mayTryKey("2001:db8:1::ff", OWNER);
    };
    int checked = 0;
    for (int stranger = 0; stranger < 20; ++stranger) checked += wrongKeys(address(stranger), OWNER, 1);
    EXPECT_EQ(checked, AT_ONCE);
    EXPECT_TRUE(checkedAtHome());
    checked = 0;
    for (int stranger = 20; stranger < 1'020; ++stranger) checked += wrongKeys(address(stranger), OWNER, 1);
    EXPECT_EQ(checked, 0) << "bound, one a minute";
    EXPECT_TRUE(checkedAtHome());
    EXPECT_FALSE(guard->mayTryKey(address(2'000), OWNER));

    // A guesser behind one of its own addresses cannot be told from its owner there, and is bound there alone.
    EXPECT_EQ(wrongKeys("2001:db8:1::66", OWNER, 40), AT_ONCE);
    EXPECT_TRUE(guard->mayTryKey("192.0.2.1", OWNER));
    EXPECT_FALSE(guard->mayTryKey("2001:db8:1::5", OWNER));
    now += MINUTE;
    EXPECT_EQ(wrongKeys(address(3'000), OWNER, 5), 1);
    EXPECT_TRUE(guard->mayTryKey("192.0.2.1", OWNER));

    // A sign-in replaces the key, and makes every place of it whole.
    guard->signedIn("192.0.2.1", OWNER);
    EXPECT_TRUE(guard->mayTryKey("2001:db8:1::5", OWNER));
    EXPECT_EQ(wrongKeys(address(3'001), OWNER, 40), AT_ONCE);
}

// A flood of addresses, each giving a wrong key or making accounts, never gives a spent address its allowances again;
// with every address held spent, a new one has only the sessions known there checked, and makes no account.
TEST_F(GuardTables, AFullTableOfAddressesNeverForgetsASpentOne) {
    make({.addresses = 8});
    EXPECT_EQ(wrongKeys("203.0.113.9", 77, 40, KeyFound::NoSession), AT_ONCE);
    int made = 0;
    while (made < 100 && guard->mayAddAccount("203.0.113.9")) ++made;
    EXPECT_EQ(made, Guard::NEW_ACCOUNTS_AT_ONCE);
    for (int other = 0; other < 3'000; ++other) {
        now += 1;
        wrongKeys(address(other), 77, 1 + other % (AT_ONCE - 1), KeyFound::NoSession);
        guard->mayAddAccount(address(other));
        ASSERT_LE(guard->held().keyAddresses, 8u);
        ASSERT_LE(guard->held().accountAddresses, 8u);
    }
    EXPECT_FALSE(guard->mayTryKey("203.0.113.9", 77));
    EXPECT_FALSE(guard->mayAddAccount("203.0.113.9"));

    make({.addresses = 2});
    for (const char* spent : {"203.0.113.1", "203.0.113.2"}) {
        wrongKeys(spent, 77, AT_ONCE, KeyFound::NoSession);
        while (guard->mayAddAccount(spent)) {
        }
    }
    guard->keyWas("192.0.2.1", 5, KeyFound::Right);
    EXPECT_TRUE(guard->mayTryKey("192.0.2.1", 5));
    EXPECT_FALSE(guard->mayTryKey("192.0.2.1", 6));
    EXPECT_FALSE(guard->mayAddAccount("192.0.2.1"));
    now += MINUTE;
    EXPECT_TRUE(guard->mayTryKey("192.0.2.1", 6));
    EXPECT_TRUE(guard->mayAddAccount("192.0.2.1"));
}

// The sessions known at addresses forget the one seen least recently, whatever its number.
TEST_F(GuardTables, KnownSessionsForgetTheOneSeenLeastRecently) {
    make({.knownSessions = 4});
    for (uint32_t session = 1; session <= 4; ++session) guard->keyWas("100.64.0.1", session, KeyFound::Right);
    guard->keyWas("100.64.0.1", 1, KeyFound::Right);
    guard->signedIn("100.64.0.1", 5);
    EXPECT_EQ(guard->held().knownSessions, 4u);
    wrongKeys("100.64.0.1", 77, AT_ONCE, KeyFound::NoSession);
    for (const uint32_t session : {1, 3, 4, 5}) EXPECT_TRUE(guard->mayTryKey("100.64.0.1", session)) << session;
    EXPECT_FALSE(guard->mayTryKey("100.64.0.1", 2));
}

// However many addresses one session signs in from, it keeps only its newest few among the sessions known at
// addresses, and a full table forgets from the session that holds the most: so no account, nor a few, empties it of
// the others, whose owners stay checked behind an address whose wrong keys a neighbour spent.
TEST_F(GuardTables, OneSessionKeepsOnlyItsShareOfTheKnownSessions) {
    const size_t share = GuardBounds{}.networksOfASession;
    make({.knownSessions = 64});
    for (uint32_t player = 1; player <= 8; ++player) guard->signedIn(address(static_cast<int>(player)), player);
    for (int place = 0; place < 10'000; ++place) {
        guard->signedIn(address(100 + place), 1'000 + static_cast<uint32_t>(place % 3));
        ASSERT_LE(guard->held().knownSessions, 64u);
    }
    for (uint32_t player = 1; player <= 8; ++player) {
        wrongKeys(address(static_cast<int>(player)), 77, AT_ONCE, KeyFound::NoSession);
        EXPECT_TRUE(guard->mayTryKey(address(static_cast<int>(player)), player)) << player;
    }
    for (uint32_t session = 1'000; session < 1'003; ++session) {
        int placesKnown = 0;
        for (int place = 0; place < 10'000; ++place) {
            if (place % 3 != static_cast<int>(session - 1'000)) continue;
            const std::string at = address(100 + place);
            wrongKeys(at, 77, AT_ONCE, KeyFound::NoSession);
            placesKnown += guard->mayTryKey(at, session) ? 1 : 0;
        }
        EXPECT_LE(placesKnown, static_cast<int>(share)) << session;
        EXPECT_GE(placesKnown, 1) << "its newest " << session;
    }

    // Many sessions of one place each are forgotten only once every session holds as few.
    make({.knownSessions = 8});
    for (int place = 0; place < 6; ++place) guard->signedIn(address(place), 1);
    for (uint32_t player = 2; player <= 9; ++player) guard->signedIn(address(100), player);
    EXPECT_EQ(guard->held().knownSessions, 8u);
    wrongKeys(address(100), 77, AT_ONCE, KeyFound::NoSession);
    for (uint32_t player = 2; player <= 9; ++player) EXPECT_TRUE(guard->mayTryKey(address(100), player)) << player;
    wrongKeys(address(5), 77, AT_ONCE, KeyFound::NoSession);
    EXPECT_FALSE(guard->mayTryKey(address(5), 1)) << "the one of six places, forgotten last";
}

// A session that a neighbour behind the same address gives wrong keys stays checked there for its owner while it has
// some left, though the neighbour has spent the address's.
TEST_F(GuardTables, AGuessedSessionKnownAtASpentAddressIsCheckedThereWhileItHasKeysLeft) {
    make({});
    guard->keyWas("100.64.0.1", 1, KeyFound::Right);
    EXPECT_EQ(wrongKeys("100.64.0.1", 1, AT_ONCE / 2), AT_ONCE / 2);
    EXPECT_EQ(wrongKeys("100.64.0.1", 77, AT_ONCE, KeyFound::NoSession), AT_ONCE - AT_ONCE / 2);
    EXPECT_TRUE(guard->mayTryKey("100.64.0.1", 1));
    EXPECT_FALSE(guard->mayTryKey("100.64.0.1", 2)) << "not known there";
}

// A clock put back leaves no allowance spent for longer than its burst, and a full table forgets one that is as good
// as whole by it before one that has none left.
TEST_F(GuardTables, AClockPutBackHoldsNoAllowanceLongerThanItsBurst) {
    make({});
    EXPECT_EQ(wrongKeys(address(1), 1, 40), AT_ONCE);
    now -= 60 * MINUTE;
    EXPECT_TRUE(guard->mayTryKey(address(2), 1));
    int checked = 0;
    for (int other = 0; other < 40; ++other) checked += wrongKeys(address(100 + other), 1, 1);
    EXPECT_EQ(checked, AT_ONCE) << "its burst again, and no more";

    make({.guessedSessions = 2});
    EXPECT_EQ(wrongKeys(address(1), 1, 40), AT_ONCE);
    now -= 60 * MINUTE;
    EXPECT_EQ(wrongKeys(address(2), 2, 40), AT_ONCE);
    EXPECT_EQ(wrongKeys(address(3), 3, 1), 1) << "held in the place of the first";
    EXPECT_FALSE(guard->mayTryKey(address(4), 2)) << "still spent";
}

// New accounts from the networks of 64 bits of one IPv6 site of 48 are bounded together as well, four times as many as
// one network makes, and refill as fast; a network that the site has none left for keeps its own, however often it was
// refused. Other sites, and the addresses of an IPv4 network short of its own bound, make theirs.
TEST_F(GuardTables, NewAccountsAreBoundedByTheSiteOfTheirNetworkToo) {
    make({});
    const auto network = [](const char* site, int number) { return fmt::format("{}:{:x}::1", site, number); };
    const auto makeAll = [&](const std::string& address) {
        int made = 0;
        while (made < 1000 && guard->mayAddAccount(address)) ++made;
        return made;
    };
    int made = 0;
    for (int number = 0; number < 100; ++number) made += makeAll(network("2001:db8:1", number));
    EXPECT_EQ(made, Guard::NEW_ACCOUNTS_OF_A_SITE_AT_ONCE);
    int refused = 0;
    for (int tried = 0; tried < Guard::NEW_ACCOUNTS_AT_ONCE; ++tried)
        refused += !guard->mayAddAccount(network("2001:db8:1", 200));
    EXPECT_EQ(refused, Guard::NEW_ACCOUNTS_AT_ONCE);
    EXPECT_EQ(makeAll(network("2001:db8:2", 0)), Guard::NEW_ACCOUNTS_AT_ONCE) << "another site";
    EXPECT_EQ(makeAll("198.51.100.7"), Guard::NEW_ACCOUNTS_AT_ONCE);
    EXPECT_EQ(makeAll("198.51.100.8"), Guard::NEW_ACCOUNTS_AT_ONCE);

    now += Guard::NEW_ACCOUNT_OF_A_SITE_EVERY_MS;
    EXPECT_EQ(makeAll(network("2001:db8:1", 200)), 1) << "one more as the site refills, of a network that was refused";
    EXPECT_EQ(makeAll(network("2001:db8:1", 301)), 0);
    now += Guard::NEW_ACCOUNT_EVERY_MS - Guard::NEW_ACCOUNT_OF_A_SITE_EVERY_MS;
    EXPECT_EQ(makeAll(network("2001:db8:1", 0)), 1) << "the first network's one, as the site has one too";
}

// So are those of one site of either kind, an IPv4 network of 24 bits as an IPv6 one of 48; and those of one provider's
// network, of 16 bits or 32, four times as many again, which refill as much faster. The customers of other providers
// make theirs meanwhile.
TEST_F(GuardTables, NewAccountsAreBoundedByTheWiderNetworksOfTheirAddress) {
    const std::pair<const char*, std::function<std::string(int, int, int)>> families[] = {
        {"IPv4", [](int provider, int site, int host) { return fmt::format("10.{}.{}.{}", provider, site, host + 1); }},
        {"IPv6",
         [](int provider, int site, int host) { return fmt::format("2001:{:x}:{:x}:{:x}::1", provider, site, host); }},
    };
    for (const auto& [family, at] : families) {
        SCOPED_TRACE(family);
        make({});
        const auto makeAll = [&](const std::string& address) {
            int made = 0;
            while (made < 1000 && guard->mayAddAccount(address)) ++made;
            return made;
        };
        int made = 0;
        for (int host = 0; host < 20; ++host) made += makeAll(at(1, 0, host));
        EXPECT_EQ(made, Guard::NEW_ACCOUNTS_OF_A_SITE_AT_ONCE) << "one site";
        for (int site = 1; site < 10; ++site) {
            for (int host = 0; host < 20; ++host) made += makeAll(at(1, site, host));
        }
        EXPECT_EQ(made, Guard::NEW_ACCOUNTS_OF_A_PROVIDER_AT_ONCE) << "one provider";
        EXPECT_EQ(makeAll(at(1, 200, 0)), 0) << "a site of that provider's that made none";
        EXPECT_EQ(makeAll(at(2, 0, 0)), Guard::NEW_ACCOUNTS_AT_ONCE) << "another provider";

        now += Guard::NEW_ACCOUNT_OF_A_PROVIDER_EVERY_MS;
        EXPECT_EQ(makeAll(at(1, 200, 0)), 1) << "one more as the provider refills";
        EXPECT_EQ(makeAll(at(1, 201, 0)), 0);
        EXPECT_LE(guard->held().accountNetworks, 10u + 2 + 2 + 2);
    }
}

// An IPv6 address is its network of 64 bits, whatever its zone; an IPv4 one is itself, however it is written.
TEST_F(GuardTables, AddressesCountByTheirNetworks) {
    make({});
    const std::vector<std::pair<std::string, std::string>> alike = {
        {"2001:db8::1", "2001:db8::ffff:2"},
        {"fe80::1%eth0", "fe80::2%eth1"},
        {"::ffff:192.0.2.1", "192.0.2.1"},
        {"2001:db8::1", "2001:db8::ff00:0:0:2"},
    };
    for (const auto& [first, second] : alike) {
        wrongKeys(first, 77, AT_ONCE, KeyFound::NoSession);
        EXPECT_FALSE(guard->mayTryKey(second, 77)) << first << " and " << second;
    }
    for (const char* other : {"2001:db8:0:1::1", "192.0.2.2", "::ffff:192.0.2.3"})
        EXPECT_TRUE(guard->mayTryKey(other, 77)) << other;
    EXPECT_THAT(log.lines(), Contains(HasSubstr("from 2001:db8::/64,")));
    EXPECT_THAT(log.lines(), Contains(HasSubstr("from 192.0.2.1,")));
}

} // namespace
