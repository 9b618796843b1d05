// What one client can make the server keep, or find out, however fast it asks.
#include <fmt/format.h>

#include "base/Json.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/Guard.h"
#include "server/ServerFixture.h"
#include "server/features/Friends.h"
#include "server/features/Notifications.h"
#include "support/LogCapture.h"

using namespace testing;

namespace {

using Error = msg::ErrorReply;
using server::Guard;

constexpr int SHUFFLE = 1005;
// The hole that unlocks it, where it is first sold.
constexpr int SHUFFLE_UNLOCKS = 6;

msg::UserID user(const std::string& id) {
    msg::UserID made;
    made.set_user_id(id);
    made.set_user_id_type(msg::UserID::ZEZEID);
    return made;
}

msg::SendPlayerMessage letterTo(const std::string& friendId) {
    msg::SendPlayerMessage message;
    message.set_message_header("Ann says");
    message.set_message_content("Fore!");
    message.mutable_push_message()->set_message_content("Fore!");
    *message.mutable_push_message()->add_recipients() = user(friendId);
    return message;
}

class ServerFloods : public ServerFixture {
protected:
    int64_t count(const std::string& sql) {
        int64_t found = 0;
        service->transact([&](server::Call& call) { found = call.db.number(sql.c_str()).value_or(0); });
        return found;
    }

    int64_t purchasesKept() {
        return count("SELECT count(*) FROM facts WHERE player = " + std::to_string(playerId()) +
                     " AND name >= 'purchase:' AND name < 'purchase;'");
    }

    // A new guest of that id signs in.
    msg::SignInReply newGuest(const std::string& id) {
        header.sessionId = header.sessionKey = 0;
        return ask<msg::SignInReply>(credentials(id, true));
    }
};

// Ten thousand purchases that the player cannot pay for leave no trace; the one that is paid is kept, and pays once.
TEST_F(ServerFloods, OnlyAPaidPurchaseIsKept) {
    reach(SHUFFLE_UNLOCKS);
    service->transact([&](server::Call& call) {
        server::Player& ann = call.player(playerId());
        ann.spendTokens(ann.tokens());
    });
    const auto reportOf = [](int64_t first) {
        msg::GetGameData report;
        for (int64_t date = first; date < first + 100; ++date) {
            msg::TokenProductPurchase& purchase = *report.add_purchases();
            purchase.set_sku("shuffle");
            purchase.set_date(std::to_string(date));
        }
        return report;
    };
    for (int64_t first = 0; first < 10'000; first += 100) ask<msg::GetGameDataReply>(reportOf(first));
    EXPECT_EQ(purchasesKept(), 0);

    give(server::ITEM_TOKENS, 1000);
    const int shuffles = itemCount(SHUFFLE);
    msg::GetGameData one;
    *one.add_purchases() = reportOf(5).purchases(0);
    ask<msg::GetGameDataReply>(one);
    ask<msg::GetGameDataReply>(one);
    EXPECT_EQ(itemCount(SHUFFLE), shuffles + 1);
    EXPECT_EQ(purchasesKept(), 1);

    // A date is what the game makes it, the digits of a time, so that what is kept of one is small.
    one.mutable_purchases(0)->set_date("1800000000000x");
    ask<msg::GetGameDataReply>(one);
    EXPECT_EQ(itemCount(SHUFFLE), shuffles + 1);
    EXPECT_EQ(purchasesKept(), 1);
}

// A burst of new players from one address, as from a café, and then one every while; another address is not held
// back by it, and a player who has an account signs in whatever the address has left.
TEST_F(ServerFloods, NewAccountsFromOneAddressComeInABurstAndThenSteadily) {
    int made = 0;
    while (made < 1000 && newGuest("guest-" + std::to_string(made)).success()) ++made;
    EXPECT_EQ(made, Guard::NEW_ACCOUNTS_AT_ONCE - 1) << "ann's account came first";
    const msg::SignInReply refused = newGuest("one-too-many");
    EXPECT_FALSE(refused.success());
    EXPECT_EQ(refused.reason(), server::Call::TOO_MANY_NEW);
    EXPECT_EQ(social("register", {{"id", "named"}, {"secret", "named-secret"}, {"name", "Named"}})["code"].asString(),
              "TOO_SOON");

    EXPECT_TRUE(signIn(credentials("ann")).success());
    EXPECT_TRUE(newGuest("guest-0").success());
    from = "198.51.100.7";
    EXPECT_TRUE(newGuest("elsewhere").success());

    // A device moves at will within its IPv6 network, which is one address.
    from = "2001:db8::1";
    for (int guest = 0; guest < Guard::NEW_ACCOUNTS_AT_ONCE; ++guest)
        ASSERT_TRUE(newGuest("six-" + std::to_string(guest)).success());
    from = "2001:db8::ffff:2";
    EXPECT_FALSE(newGuest("six-more").success());
    from = "2001:db8:0:1::1";
    EXPECT_TRUE(newGuest("six-more").success());

    from = "192.0.2.1";
    now += Guard::NEW_ACCOUNT_EVERY_MS;
    EXPECT_TRUE(newGuest("one-too-many").success());
    EXPECT_FALSE(newGuest("two-too-many").success());
    EXPECT_EQ(count("SELECT count(*) FROM accounts WHERE user IN ('one-too-many', 'two-too-many')"), 1);
}

// A friend writes as often as it likes, but only a week of the game's daily letters waits for the other; reading one
// makes room for the next.
TEST_F(ServerFloods, OneSenderQueuesAFewLettersForAFriend) {
    signIn(credentials("bob"));
    signIn(credentials("ann"));
    int taken = 0;
    while (taken < 600 && errorOf(letterTo("bob")) == NO_ERROR_REPLY) ++taken;
    EXPECT_EQ(taken, 7);
    EXPECT_EQ(errorOf(letterTo("bob")), Error::TOO_SOON);
    signIn(credentials("eve"));
    EXPECT_EQ(errorOf(letterTo("bob")), NO_ERROR_REPLY) << "another friend";

    signIn(credentials("bob"));
    std::vector<int> fromAnn;
    const msg::GetGameDataReply data = gameData();
    for (const msg::Notification& letter : data.notifications()) {
        if (Json::parseOrThrow(letter.message_data())["p2pID"].asString() == "ann") fromAnn.push_back(letter.id());
    }
    ASSERT_THAT(fromAnn, SizeIs(7));
    msg::DeletePlayerToPlayerMessage read;
    read.set_notification_id(fromAnn[0]);
    send(read);
    signIn(credentials("ann"));
    EXPECT_EQ(errorOf(letterTo("bob")), NO_ERROR_REPLY);
    EXPECT_EQ(errorOf(letterTo("bob")), Error::TOO_SOON);
}

// However many friends write to a player who is away, the server's word that it lost something waits among the
// pushes and in the mailbox, as do its own notices that came after the letters.
TEST_F(ServerFloods, LettersNeverCrowdOutTheServersNotices) {
    signIn(credentials("bob"));
    const int bob = playerId();
    const auto notice = [&](const char* header) {
        service->transact([&](server::Call& call) {
            server::notify(call, bob, msg::Notification::SYSTEM_NOTIFICATION, Value::Object{{"header", header}});
        });
    };
    // Two hundred friends, each with five letters.
    std::vector<int> friends;
    service->transact([&](server::Call& call) {
        call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 200)
                       INSERT INTO users (id, secret_hash, guest, name) SELECT 'friend' || i, 'x', 0, 'F' || i FROM n)");
        call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 200)
                       INSERT INTO accounts (user, created) SELECT 'friend' || i, 0 FROM n)");
        for (auto row = call.db.query("SELECT id FROM accounts WHERE id > (SELECT max(id) - 200 FROM accounts)");
             row.executeStep();)
            friends.push_back(row.getColumn(0).getInt());
    });
    const auto letters = [&](int from, int to) {
        service->transact([&](server::Call& call) {
            for (int letter = from; letter < to; ++letter)
                server::sendLetter(call, friends[static_cast<size_t>(letter) % friends.size()], bob, "Hi", "Fore!");
        });
    };
    notice("L[SERVER_RESTORED_HEADER]");
    letters(0, 700);
    notice("later");
    letters(700, 1000);
    EXPECT_EQ(count("SELECT count(*) FROM pushes WHERE player = " + std::to_string(bob)), 500);

    clearPushes = false;
    std::vector<std::string> headers;
    const auto collect = [&](const std::string& data) {
        const std::string header = Json::parseOrThrow(data)["header"].asString();
        if (header != "Hi") headers.push_back(header);
    };
    for (int reply = 0; reply < 5; ++reply) {
        info();
        for (const msg::Push& push : pushes) {
            if (const auto* shown = dynamic_cast<const msg::Notification*>(push.message.get()))
                collect(shown->message_data());
        }
        for (const int id : std::vector<int>(lastPushes)) {
            msg::ClearNotification clear;
            clear.set_notification_id(id);
            send(clear);
        }
        pushes.clear();
    }
    EXPECT_THAT(headers, IsSupersetOf({"L[SERVER_RESTORED_HEADER]", "later"}));

    headers.clear();
    const msg::GetGameDataReply data = gameData();
    for (const msg::Notification& listed : data.notifications()) collect(listed.message_data());
    EXPECT_THAT(headers, IsSupersetOf({"L[SERVER_RESTORED_HEADER]", "later"}));
}

// Guessing another's session key from one address: a few wrong keys are checked at once, as a client whose key was
// replaced sends them, and then one a minute, which would take thousands of years to go through 2^32 of them. The
// owner, and every other player of the address, signs in and goes on; the address is logged once.
TEST_F(ServerFloods, GuessingASessionKeyIsSlowedToOneAMinuteAndTheOwnerPlaysOn) {
    signIn(credentials("bob"));
    const msg::RequestHeader bob = header;
    signIn(credentials("ann"));
    const msg::RequestHeader ann = header;
    const LogCapture log;

    from = "203.0.113.9";
    header = bob;
    int wrong = 0;
    int answered = 0;
    for (uint32_t guess = 1; guess <= 300; ++guess) {
        header.sessionKey = bob.sessionKey + guess;
        if (errorOf(msg::GetPlayerInfo()) == Error::INVALID_SESSION) ++wrong;
    }
    EXPECT_EQ(wrong, 300);
    // The right key, given now from there, is not even checked: so guesses tell nothing past the first few.
    header = bob;
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION);
    now += Guard::WRONG_KEY_EVERY_MS;
    answered = errorOf(msg::GetPlayerInfo()) == NO_ERROR_REPLY;
    EXPECT_EQ(answered, 1) << "one key a minute is checked";
    EXPECT_THAT(log.lines(), Contains(HasSubstr("203.0.113.9")).Times(1));

    // Bob at home, and Ann behind the guesser's address, are never refused their own keys.
    from = "192.0.2.1";
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY);
    from = "203.0.113.9";
    header = ann;
    header.sessionKey += 1;
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION);
    header = ann;
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION) << "no key is left to check this minute";
    signIn(credentials("ann"));
    for (int request = 0; request < 3; ++request) EXPECT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY);
}

// A session's id is in every guest's tag, so anyone may guess its key from anywhere: twenty wrong keys and then a
// thousand, each from an address of its own, never hold back the owner's right key from where it signed in or played,
// nor its game's tries, each after a sign-in, from an address where it never played before. A guesser elsewhere stays
// bound, with the right key too.
TEST_F(ServerFloods, StrangersGuessingFromManyAddressesNeverLockTheOwnerOut) {
    signIn(credentials("bob"));
    const msg::RequestHeader bob = header;
    from = "2001:db8:7::1";
    ASSERT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY) << "plays from its phone too";
    int taken = 0;
    const auto guess = [&](int strangers, int first) {
        for (int stranger = first; stranger < first + strangers; ++stranger) {
            from = fmt::format("198.18.{}.{}", stranger / 250, stranger % 250 + 1);
            header = bob;
            header.sessionKey = bob.sessionKey + 1 + static_cast<uint32_t>(stranger);
            taken += errorOf(msg::GetPlayerInfo()) != Error::INVALID_SESSION ? 1 : 0;
        }
    };
    for (const int strangers : {20, 1'000}) {
        guess(strangers, strangers == 20 ? 0 : 20);
        header = bob;
        for (const char* home : {"192.0.2.1", "2001:db8:7::2"}) {
            from = home;
            EXPECT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY) << "after " << strangers << " from " << home;
        }
        from = "198.51.100.7";
        EXPECT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION) << "a stranger with the right key";
    }

    // At a café where it never played, its game signs in once and is answered.
    from = "203.0.113.40";
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION);
    signIn(credentials("bob"));
    const msg::RequestHeader atTheCafe = header;
    for (int request = 0; request < 3; ++request) EXPECT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY);
    guess(30, 2'000);
    from = "203.0.113.40";
    header = atTheCafe;
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY) << "now one of its own addresses";
    EXPECT_EQ(taken, 0);
}

// A household or a café is one address, which a guesser may share with the owner of the session that it guesses: its
// keys for that session are slowed all the same, 20 at once and then one a minute, so that the right one is refused
// while it guesses and taken again within a minute of it. The neighbours behind the address play on meanwhile, and
// the owner who signs in anew is answered at once.
TEST_F(ServerFloods, GuessingFromTheOwnersOwnAddressIsSlowedAndTheOwnerIsBackWithinAMinute) {
    from = "203.0.113.9";
    signIn(credentials("bob"));
    const msg::RequestHeader bob = header;
    signIn(credentials("ann"));
    const msg::RequestHeader ann = header;
    const LogCapture log;
    int bobRefused = 0;
    // Twenty seconds of wrong keys, 200 a second.
    for (uint32_t guess = 1; guess <= 4000; ++guess) {
        now += 5;
        header = ann;
        header.sessionKey = ann.sessionKey + guess;
        EXPECT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION);
        if (guess % 100 == 0) {
            header = bob;
            bobRefused += errorOf(msg::GetPlayerInfo()) != NO_ERROR_REPLY ? 1 : 0;
        }
    }
    EXPECT_EQ(bobRefused, 0) << "the neighbour plays on";
    header = ann;
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION) << "the right key, sent at once, is not checked";
    EXPECT_THAT(log.lines(), Contains(HasSubstr("session " + std::to_string(ann.sessionId))).Times(1));
    now += Guard::WRONG_KEY_EVERY_MS;
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY) << "within a minute of the guessing";

    for (uint32_t guess = 1; guess <= 100; ++guess) {
        header.sessionKey = ann.sessionKey + guess;
        EXPECT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION);
    }
    signIn(credentials("ann"));
    for (int request = 0; request < 3; ++request) EXPECT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY);
}

// Wrong keys for sessions that nobody has, however many and from however many addresses, are answered as a real
// session's wrong key is, to the byte, and never give a guessed session its wrong keys again. The log tells the first
// address that spent its keys, and counts the others.
TEST_F(ServerFloods, MadeUpSessionsFromThousandsOfAddressesLeaveAGuessedSessionSpent) {
    from = "203.0.113.9";
    signIn(credentials("bob"));
    const msg::RequestHeader bob = header;
    // From the owner's own address, where only the session's own allowance holds the guesser back.
    for (uint32_t guess = 1; guess <= 39; ++guess) {
        header.sessionKey = bob.sessionKey + guess;
        ASSERT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION);
    }

    const auto answerTo = [&](uint32_t session) {
        msg::RequestHeader asked = bob;
        asked.sessionId = session;
        asked.sessionKey = 7;
        return service->post(msg::encodeRequest(asked, msg::GetPlayerInfo()), from).body;
    };
    const std::string wrongForBob = answerTo(bob.sessionId);
    const LogCapture log;
    // 3,500 addresses, each with 20 wrong keys: more made-up sessions than the guard ever held.
    for (uint32_t address = 0; address < 3'500; ++address) {
        from = fmt::format("198.18.{}.{}", address / 250, address % 250 + 1);
        for (uint32_t key = 0; key < 20; ++key) {
            const uint32_t madeUp = 1'000'000 + address * 20 + key;
            if (key == 0 && address % 500 == 0) {
                ASSERT_EQ(answerTo(madeUp), wrongForBob) << madeUp;
                continue;
            }
            header.sessionId = madeUp;
            header.sessionKey = key;
            ASSERT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION);
        }
    }

    from = "203.0.113.9";
    header = bob;
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION) << "the 40th key, the right one, is not checked";
    now += Guard::WRONG_KEY_EVERY_MS;
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY) << "a minute after the guessing";
    const std::vector<std::string> lines = log.lines(Log::Level::Warning);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("came 3500 more times"))) << "after the first, from 203.0.113.9";
}

// Thousands of phones behind one address, as behind a carrier's, play on while a neighbour there spends the address's
// wrong keys.
TEST_F(ServerFloods, TwoThousandPlayersBehindOneAddressPlayOnBesideAGuesser) {
    const msg::RequestHeader ann = header;
    std::vector<msg::RequestHeader> phones;
    for (int phone = 0; phone < 2'000; ++phone) {
        // Each made its account at a network of its own, as new players come from many.
        from = fmt::format("10.{}.0.{}", phone / 40, phone % 40 + 1);
        ASSERT_TRUE(signIn(credentials(fmt::format("phone-{}", phone), true)).success());
        phones.push_back(header);
    }
    from = "100.64.0.1";
    for (const msg::RequestHeader& phone : phones) {
        header = phone;
        ASSERT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY);
    }
    for (uint32_t guess = 1; guess <= 25; ++guess) {
        header = ann;
        header.sessionKey = ann.sessionKey + guess;
        ASSERT_EQ(errorOf(msg::GetPlayerInfo()), Error::INVALID_SESSION);
    }
    int refused = 0;
    for (const msg::RequestHeader& phone : phones) {
        header = phone;
        refused += errorOf(msg::GetPlayerInfo()) != NO_ERROR_REPLY ? 1 : 0;
    }
    EXPECT_EQ(refused, 0);
}

} // namespace

// Texts that are not UTF-8, in requests with a session and without, and in a text that the server keeps and sends
// back: the protobuf library's complaint of each kind goes to the server's log once, with the first field that it
// names, and is counted after.
TEST_F(ServerFloods, TextsThatAreNotUtf8LeaveTheLogAFewLines) {
    const std::string bad = "\xc3\x28 \xff";
    msg::SignIn signIn = credentials("zed");
    signIn.set_fbuid(bad);
    msg::ErrorReport report;
    report.set_error(bad);
    msg::SetPrefs prefs;
    prefs.set_prefs(bad);
    const LogCapture log;
    const std::vector<std::string> bodies = {msg::encodeRequest({}, signIn), msg::encodeRequest({}, report),
                                             msg::encodeRequest(header, prefs),
                                             msg::encodeRequest(header, msg::GetGameData())};
    for (int request = 0; request < 10'000; ++request) {
        const server::Answer answer = service->post(bodies[request % bodies.size()], from);
        ASSERT_EQ(answer.status, 200) << request;
    }
    const std::vector<std::string> lines = log.lines(Log::Level::Warning);
    EXPECT_LE(lines.size(), 4u) << testing::PrintToString(lines);
    EXPECT_TRUE(log.contains("'msg.SignIn.fbuid' contains invalid UTF-8 data when parsing"));
}
