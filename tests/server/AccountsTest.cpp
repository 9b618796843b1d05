// Signing in, sessions, users and friends.
#include "server/features/Accounts.h"
#include "base/Json.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/collections.pb.h"
#include "messages/proto/prizes.pb.h"
#include "messages/proto/settings.pb.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "server/Guard.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/Calendar.h"
#include "support/LogCapture.h"

using testing::AllOf, testing::Contains, testing::Not;

class ServerAccounts : public ServerFixture {
protected:
    static Value::Object user(const std::string& id) { return {{"id", id}, {"secret", id + "-secret"}}; }

    Value logIn(const std::string& id, const std::string& name, const Value& guest = {}) {
        Value::Object request = user(id);
        request.insert({{"name", name}, {"guest", guest}});
        return social("register", request);
    }

    // What winning the first eight holes and the introduction of tokens add to the wallet.
    int winEightHoles() {
        const int before = info().coins();
        for (int hole = 1; hole <= 8; ++hole) play(hole, 3);
        return ask<msg::GetCurrencyTutorialReply>(msg::GetCurrencyTutorial()).player_info().coins() - before;
    }

    // Logs in under that name from the device whose guest it is, and signs in as the user, bringing the guest along.
    void logInFrom(const std::string& guest, const std::string& id, const std::string& name) {
        ASSERT_FALSE(logIn(id, name, user(guest)).has("error"));
        msg::SignIn request = credentials(id);
        request.set_old_zeze_id(guest);
        signIn(request);
    }
};

TEST_F(ServerAccounts, TheIdIsStableAndOnlyTheLatestKeyWorks) {
    const msg::RequestHeader first = header;
    signIn(credentials("ann"));
    EXPECT_GT(playerId(), 0);
    EXPECT_EQ(header.sessionId, first.sessionId);
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), NO_ERROR_REPLY);

    header = first;
    EXPECT_EQ(errorOf(gameStart(1)), msg::ErrorReply::INVALID_SESSION);
    EXPECT_EQ(errorOf(msg::GetGameSettings()), NO_ERROR_REPLY);

    signIn(credentials("bob"));
    header.sessionId = first.sessionId;
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), msg::ErrorReply::INVALID_SESSION);
}

TEST_F(ServerAccounts, RefusesWhatItCannotVouchFor) {
    service->transact([](server::Call& call) { server::addComputerPlayer(call, "robot", "Robot", ""); });
    std::vector<msg::SignIn> refused = {credentials("ann"), credentials("ann"),    credentials("new", true),
                                        credentials("0"),   credentials("a'; --"), credentials("robot")};
    refused[0].set_auth_key("wrong");
    refused[1].set_method(msg::SignIn::TVLID);
    refused[2].set_create_guest_account(false);
    for (const msg::SignIn& request : refused) {
        const msg::SignInReply reply = signIn(request);
        EXPECT_TRUE(!reply.success() && reply.session_id() == 0 && reply.has_reason()) << request.fbuid();
    }

    EXPECT_TRUE(signIn(credentials("new", true)).success());
    EXPECT_TRUE(signIn(refused[2]).success());
}

TEST_F(ServerAccounts, StateOutlivesARestartAndSecretsAreNeitherStoredNorLogged) {
    const ScratchFolder folder;
    const LogCapture log;
    options.dataFolder = folder.path / "server";
    restart();
    signIn(credentials("ann"));
    reach(6);
    play(6, 2);
    const std::string before = info().DebugString();

    restart();
    EXPECT_EQ(info().DebugString(), before);
    EXPECT_EQ(info().current_hole(), 7);
    service.reset();
    const std::string stored = server::readFile(options.dataFolder / "server.sqlite").value();
    for (const std::string& secret : {std::string("ann-secret"), std::to_string(header.sessionKey)}) {
        EXPECT_EQ(stored.find(secret), std::string::npos);
        EXPECT_FALSE(log.contains(secret));
    }
}

// After a crash or on a bad disk, with its copy damaged too: the damaged files are kept beside, and the clients fill a
// new one as they do an empty one.
TEST_F(ServerAccounts, ADamagedDatabaseWithoutASoundCopyIsSetAsideAndStartedAfresh) {
    const ScratchFolder folder;
    const LogCapture log;
    options.dataFolder = folder.path / "server";
    const std::filesystem::path file = options.dataFolder / "server.sqlite";
    const std::filesystem::path copy = options.dataFolder / "server.sqlite.backup";
    using Damage = std::function<std::string(std::string)>;
    const std::pair<const char*, Damage> damages[] = {
        {"flipped bytes",
         [](std::string bytes) {
             for (size_t at = 4096; at < bytes.size(); at += 7) bytes[at] = static_cast<char>(~bytes[at]);
             return bytes;
         }},
        {"half", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"not a database", [](const std::string& bytes) { return std::string(bytes.size(), 'Z'); }},
        {"empty", [](const std::string&) { return std::string(); }},
    };
    for (const auto& [name, damage] : damages) {
        restart();
        signIn(credentials("ann"));
        play(1, 2);
        service.reset();
        for (const std::filesystem::path& damaged : {file, copy}) {
            const std::string bytes = server::readFile(damaged).value();
            std::ofstream(damaged, std::ios::binary | std::ios::trunc) << damage(bytes);
        }

        ASSERT_NO_THROW(restart()) << name;
        ASSERT_TRUE(signIn(credentials("ann")).success()) << name;
        EXPECT_EQ(info().current_hole(), 1) << name;
        play(1, 3);
        restart();
        EXPECT_EQ(info().current_hole(), 2) << name << ": the new one is kept";
    }
    // Damage that a request comes upon, with no copy: that request fails, and the next finds a new database.
    std::filesystem::remove(copy);
    const auto damaged = [](server::Call&) {
        throw SQLite::Exception("database disk image is malformed", SQLITE_CORRUPT);
    };
    EXPECT_THROW(service->transact(damaged), SQLite::Exception);
    ASSERT_TRUE(signIn(credentials("ann")).success());
    EXPECT_EQ(info().current_hole(), 1);

    std::map<std::string, int> setAside;
    for (const auto& entry : std::filesystem::directory_iterator(options.dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) ++setAside[name.substr(0, name.find(".damaged-"))];
    }
    EXPECT_EQ(setAside["server.sqlite"], 5);
    EXPECT_EQ(setAside["server.sqlite.backup"], 4);
    EXPECT_TRUE(log.contains("The server's database was damaged"));
}

TEST_F(ServerAccounts, AGuestsAccountMovesOnlyToAUserWhoKnowsItsSecret) {
    const int guestAccount = signIn(credentials("guest", true)).session_id();
    give(server::ITEM_TOKENS, 70);
    const auto takeOver = [this](const std::string& id) {
        msg::SignIn request = credentials(id);
        request.set_old_zeze_id("guest");
        return signIn(request).session_id();
    };

    logIn("thief", "Thief", Value::Object{{"id", "guest"}, {"secret", "guess"}});
    EXPECT_NE(takeOver("thief"), guestAccount);
    logIn("owner", "Owner", user("guest"));
    EXPECT_EQ(takeOver("owner"), guestAccount);
    EXPECT_EQ(takeOver("owner"), guestAccount);
    EXPECT_EQ(info().coins(), 70);
}

TEST_F(ServerAccounts, ThoseWhoLoggedInAreFriendsAndANameIsOnlyALabel) {
    EXPECT_EQ(logIn("ann", " Ann\n")["user"]["displayName"], Value("Ann"));
    logIn("other", "Ann Other");
    const int ann = playerId();
    EXPECT_NE(signIn(credentials("other")).session_id(), ann);
    signIn(credentials("guest", true));

    const Value answer = social("friends", user("ann"));
    std::vector<std::string> friends;
    for (const Value& entry : answer["friends"].items()) friends.push_back(entry["zezeId"].asString());
    EXPECT_THAT(friends, AllOf(Contains("other"), Not(Contains("ann")), Not(Contains("guest"))));
    EXPECT_EQ(social("friends", user("guest"))["friends"].size(), 0u);

    const Value users = social("users", {{"ids", Value::Array{"nobody", "guest"}}})["users"];
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users.at(0)["displayName"].asString(), info().wizzle_tag());

    const Value::Object impostor = {{"id", "ann"}, {"secret", "guess"}, {"name", "Mallory"}};
    EXPECT_TRUE(social("register", impostor).has("error"));
    EXPECT_TRUE(social("friends", impostor).has("error"));
    EXPECT_EQ(service->social("users", "[", from).status, 400);
}

// However many there are, each named user is every other's friend once, a page of at most 200 at a time, each page
// naming the one after it; a client that asks for none but the first gets that page, as before.
TEST_F(ServerAccounts, EveryNamedUserIsAFriendAPageAtATime) {
    ASSERT_FALSE(logIn("ann", "Ann").has("error"));
    constexpr int NAMED = 450;
    service->transact([&](server::Call& call) {
        for (const char* kind : {"named-", "guest-"}) {
            const bool guest = kind == std::string_view("guest-");
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO users (id, secret_hash, guest, name) SELECT ?2 || i, 'x', ?3, iif(?3, '', ?2 || i)
                           FROM n)",
                        NAMED, kind, guest);
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO accounts (user, created) SELECT ?2 || i, 0 FROM n)",
                        NAMED, kind);
        }
    });
    std::vector<std::string> friends;
    Value::Object request = user("ann");
    int pages = 0;
    for (Value answer = social("friends", request);; answer = social("friends", request)) {
        ASSERT_FALSE(answer.has("error")) << answer["error"].asString();
        EXPECT_LE(answer["friends"].size(), 200u);
        for (const Value& entry : answer["friends"].items()) friends.push_back(entry["zezeId"].asString());
        if (++pages == 10 || !answer.has("next")) break;
        request["after"] = answer["next"];
    }
    const std::set<std::string> listed(friends.begin(), friends.end());
    int missing = 0;
    for (int index = 1; index <= NAMED; ++index) missing += listed.count("named-" + std::to_string(index)) == 0 ? 1 : 0;
    EXPECT_EQ(missing, 0) << "of " << NAMED << " named users, in " << pages << " pages of " << friends.size();
    EXPECT_THAT(friends, AllOf(Not(Contains("ann")), Not(Contains("guest-1"))));
    EXPECT_EQ(listed.size(), friends.size()) << "each once";
    EXPECT_EQ(pages, 3);
}

// A name belongs to one person: a second user of it would pass for them, and a device that lost its login could
// not tell that it had made a stranger. The refusal says why, and changes nothing.
TEST_F(ServerAccounts, ANameThatAnotherPlayerHasIsRefusedWithItsReason) {
    ASSERT_FALSE(logIn("ann", "Ann").has("error"));
    ASSERT_FALSE(logIn("bob", "Bob").has("error"));
    const struct {
        const char *id, *name;
        bool taken;
    } cases[] = {{"mallory", "ann", true},
                 {"bob", " ANN", true},
                 {"ann", "ANN", false},
                 {"ann", "Ann", false},
                 {"cid", "Cid", false}};
    for (const auto& [id, name, taken] : cases) {
        SCOPED_TRACE(std::string(id) + " as " + name);
        const Value answer = logIn(id, name);
        EXPECT_EQ(answer["code"].asString(), taken ? "LOCKED" : "");
        EXPECT_EQ(answer.has("error"), taken);
    }
    EXPECT_EQ(social("users", {{"ids", Value::Array{"mallory", "bob"}}})["users"],
              Value(Value::Array{Value::Object{{"zezeId", "bob"}, {"displayName", "Bob"}, {"isGuest", false}}}));

    // Two who shared a name before it was kept for one go on using it.
    service->transact([](server::Call& call) { call.db.run("UPDATE users SET name = 'Ann' WHERE id = 'bob'"); });
    EXPECT_FALSE(logIn("bob", "ann").has("error"));
}

// A name is kept and compared as it reads: width, invisible and format characters, blanks of every kind, and marks
// that stand on no letter make no second name, nor one at all when nothing else is left. A name stored before names
// were read so is found by how it reads, too.
TEST_F(ServerAccounts, ANameThatOnlyLooksLikeAnothersIsThatName) {
    const ScratchFolder folder;
    options.dataFolder = folder.path / "server";
    restart();
    ASSERT_FALSE(logIn("ann", "Ann").has("error"));
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"Ann\u200B", "LOCKED"},        {"\u200BA\u00ADnn", "LOCKED"},     {"\uFF21\uFF4E\uFF4E", "LOCKED"},
        {"\u2060ann\uFEFF ", "LOCKED"}, {" \u200B\u3000", "INVALID_DATA"}, {"\u200D", "INVALID_DATA"},
        {"\u2800", "INVALID_DATA"},     {"\u0301", "INVALID_DATA"},        {"\u2800\u20DD \u0301", "INVALID_DATA"},
        {"\u2800Ann\u2800", "LOCKED"},  {"\u0301Ann", "LOCKED"},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        const Value answer = logIn("mallory", name);
        EXPECT_EQ(answer["code"].asString(), code);
        EXPECT_TRUE(answer.has("error"));
    }
    EXPECT_EQ(logIn("mallory", "\u3000Mal\u00A0\u2003 Lory\u200B")["user"]["displayName"], Value("Mal Lory"));
    EXPECT_EQ(logIn("ann", "\uFF21nn")["user"]["displayName"], Value("Ann")) << "her own";

    // As a database from before names were read so holds them.
    service->transact([](server::Call& call) {
        call.db.run("UPDATE users SET name = ? WHERE id = 'mallory'", std::string("Bo\u200Bb"));
        call.db.run("DROP TABLE name_keys");
    });
    restart();
    EXPECT_EQ(logIn("bob", "BOB")["code"].asString(), "LOCKED");
    EXPECT_FALSE(logIn("mallory", "Bob").has("error"));
}

// Letters of another script that look the same as a name's make no second name either, in any letter case. A name
// stored by an older server, which did not compare names so, or renamed there since, is compared so from the next
// start.
TEST_F(ServerAccounts, ANameInLettersOfAnotherScriptThatLookTheSameIsThatName) {
    const ScratchFolder folder;
    options.dataFolder = folder.path / "server";
    restart();
    ASSERT_FALSE(logIn("zed", "Zed5166").has("error"));
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"Zеd5166", "LOCKED"}, // a Cyrillic e
        {"Ζed5166", "LOCKED"}, // a Greek Z
        {"ΖΕD5166", "LOCKED"}, // capitals, Greek and Latin
        {"zed5166", "LOCKED"}, {"Zed5167", ""},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(logIn("cid", name)["code"].asString(), code);
    }
    EXPECT_EQ(logIn("zed", "Zеd5166")["user"]["displayName"], Value("Zеd5166")) << "his own";

    // Renamed by an older server, which kept its own key of the name.
    service->transact([](server::Call& call) {
        call.db.run("UPDATE users SET name = 'Dan' WHERE id = 'zed'");
        call.db.run("REPLACE INTO name_keys (user, key) VALUES ('zed', 'dan')");
    });
    restart();
    EXPECT_EQ(logIn("cid", "Dаn")["code"].asString(), "LOCKED") << "a Cyrillic a";
    EXPECT_FALSE(logIn("cid", "Zed5166").has("error")) << "free again";
}

// Names are compared as the game shows them, as typed: a capital I beside a small l, or small capitals beside their
// letters, read the same, and make no second name; names that only resemble each other, or differ by an accent, are
// two. Names stored by a
// server that compared them in capitals alone are compared so from the next start.
TEST_F(ServerAccounts, NamesThatReadTheSameAsTypedAreOneName) {
    const ScratchFolder folder;
    options.dataFolder = folder.path / "server";
    restart();
    const struct {
        const char *taken, *other;
        bool alike;
    } pairs[] = {
        {"Ian", "lan", true},
        {"Bill", "BiII", true},
        {"Paul", "PauI", true},
        {"Cousvwz594", "C\u1D0F\u1D1C\uA731\u1D20\u1D21\u1D22594", true},
        // Alike only case-folded, a small capital beside a capital; and a Cyrillic small te, a small capital T.
        {"Sam", "\uA731am", true},
        {"Tom", "\u0442om", true},
        // Seen taken beside their look-alikes once: the palochka and its capital, small capitals that the confusable
        // data leaves apart from their letters, a W written as two V, a dot above an i.
        {"Emil", "Emi\u04CF", true},
        {"Neil", "Nei\u04C0", true},
        {"Bob", "\u0299ob", true},
        {"bea", "\u0299ea", true},
        {"Kip", "\u1D0Bip", true},
        {"Walt", "VValt", true},
        {"wes", "vves", true},
        {"Pip", "Pi\u0307p", true},
        // Each reading in a later word, where none reaches back into the word before: a dot above on a letter of no
        // dot of its own shows (an i comes before it), a mark at a word's start stands on nothing, a w reads as two v
        // in small letters (the Cyrillic ghe is an r only there), and a small capital as its small letter.
        {"Kim Al", "Kim A\u0307l", false},
        {"Ann Bo", "Ann \u0301Bo", true},
        {"Jo vvira", "Jo wi\u0433a", true},
        {"Jo bara", "Jo \u0299a\u0433a", true},
        {"Jo Pip", "Jo Pi\u0307p", true},
        {"Jo Emil", "Jo Emi\u04CF", true},
        // A dotless j, and a spacing acute accent, which the compatibility form makes a space and a mark.
        {"jo", "\u0237o", true},
        {"O'Neil", "O\u00B4Neil", true},
        {"D'Arcy", "d\u00B4arcy", true},
        {"Anna", "Anne", false},
        {"Dana", "Dina", false},
        // Accented names of the game's languages beside the same letters without the accents.
        {"Renee", "Ren\u00E9e", false},
        {"Jose", "Jos\u00E9", false},
        {"Jurgen", "J\u00FCrgen", false},
        {"Zoe", "Zo\u00EB", false},
        {"Nino", "Ni\u00F1o", false},
        {"Francois", "Fran\u00E7ois", false},
        {"Vanda", "Wanda", false},
        {"Ilse", "Llse", false},
    };
    int user = 0;
    const auto fresh = [&] { return "user" + std::to_string(++user); };
    for (const auto& [taken, other, alike] : pairs) {
        SCOPED_TRACE(std::string(taken) + " beside " + other);
        now += 2 * server::Guard::NEW_ACCOUNT_EVERY_MS; // so that the address makes the two users of each pair
        const std::string first = fresh();
        const std::string second = fresh();
        ASSERT_FALSE(logIn(first, taken).has("error"));
        EXPECT_EQ(logIn(second, other)["code"].asString(), alike ? "LOCKED" : "");
        if (alike) {
            EXPECT_FALSE(logIn(first, other).has("error")) << "a name like the user's own";
        }
    }

    // As a server that kept only the looks in capitals left them: a start makes them again, those that a server of an
    // older build compares by too.
    ASSERT_FALSE(logIn("zed", "Ivy").has("error"));
    service->transact([](server::Call& call) {
        call.db.run("DROP TABLE name_sights");
        call.db.run("DROP TABLE name_readings");
    });
    restart();
    EXPECT_EQ(logIn(fresh(), "lvy")["code"].asString(), "LOCKED");
    service->transact(
        [](server::Call& call) { EXPECT_EQ(call.db.text("SELECT typed FROM name_sights WHERE user = 'zed'"), "lvy"); });
}

// An id, secret, name or token of a /social/ request is a JSON string: any other value is refused, and never kept as
// its JSON text, where it would pass for a text that another request gives.
TEST_F(ServerAccounts, ASocialRequestsTextsAreJsonStrings) {
    ASSERT_FALSE(logIn("ann", "Ann", user("ann-guest")).has("error"));
    const Value others[] = {5, true, Value::Array{"5"}, Value::Object{{"id", "5"}}};
    for (const Value& other : others) {
        const auto refused = [&](const char* request, Value::Object fields, const std::string& what) {
            SCOPED_TRACE(Json::write(other) + " as " + what);
            const Value answer = social(request, fields);
            EXPECT_EQ(answer["code"].asString(), "INVALID_DATA") << Json::write(answer);
        };
        const auto registering = [&](const char* key) {
            Value::Object request = user("zed");
            request.insert({{"name", "Zed"}, {"guest", user("zed-guest")}});
            request[key] = other;
            return request;
        };
        for (const char* key : {"id", "secret", "name", "recovery"}) refused("register", registering(key), key);
        for (const char* key : {"id", "secret"}) {
            Value::Object request = registering("name");
            request["name"] = "Zed";
            request["guest"].set(key, other);
            refused("register", request, std::string("guest ") + key);
        }
        for (const char* key : {"id", "after"}) {
            Value::Object request = user("ann");
            request[key] = other;
            refused("friends", request, std::string("friends ") + key);
        }
        refused("users", {{"ids", Value::Array{"ann", other}}}, "ids");
    }
    // A guest is an object and the ids a list; any other kind, null among them, is refused as well, rather than passed
    // over.
    for (const Value& other :
         {Value(5), Value(true), Value("zed-guest"), Value(Value::Array{user("zed-guest")}), Value(nullptr)}) {
        SCOPED_TRACE(Json::write(other));
        Value::Object request = user("zed");
        request.insert({{"name", "Zed"}, {"guest", other}});
        EXPECT_EQ(social("register", request)["code"].asString(), "INVALID_DATA");
    }
    for (const Value& other :
         {Value(5), Value(true), Value("ann"), Value(Value::Object{{"0", "ann"}}), Value(nullptr)}) {
        SCOPED_TRACE(Json::write(other));
        EXPECT_EQ(social("users", {{"ids", other}})["code"].asString(), "INVALID_DATA");
    }
    EXPECT_EQ(social("users", {{"ids", Value::Array{"5", "zed", "zed-guest", "true"}}})["users"], Value(Value::Array{}))
        << "none was kept";
}

// A device that lost a login's secret gets its user back by the name and the token that only that device makes, under
// a new secret; the old secret, the name alone, or another device's token get nothing.
TEST_F(ServerAccounts, TheDevicesTokenForANameBringsItsUserBackUnderANewSecret) {
    const std::string token(64, 'a');
    Value::Object ann = user("ann");
    ann.insert({{"name", "Ann"}, {"recovery", token}});
    ASSERT_FALSE(social("register", ann).has("error"));
    signIn(credentials("ann"));
    const int account = playerId();

    const auto registered = [this](const std::string& id, const std::string& recovery) {
        Value::Object request = user(id);
        request.insert({{"name", "ann"}, {"recovery", recovery}});
        return social("register", request)["user"]["zezeId"].asString();
    };
    EXPECT_EQ(registered("mallory", std::string(64, 'b')), "");
    EXPECT_EQ(registered("short", token.substr(0, 63)), "");
    EXPECT_EQ(registered("annagain", token), "ann");

    EXPECT_FALSE(signIn(credentials("ann")).success());
    msg::SignIn again = credentials("ann");
    again.set_auth_key("annagain-secret");
    signIn(again);
    EXPECT_EQ(playerId(), account);
}

// A user keeps the sixteen newest recovery tokens that its devices gave, however many it is registered with: the
// newest brings it back, and the oldest beyond them no longer do.
TEST_F(ServerAccounts, AUserKeepsItsSixteenNewestRecoveryTokens) {
    const auto token = [](int number) { return fmt::format("{:064}", number); };
    for (int number = 0; number < 40; ++number) {
        Value::Object ann = user("ann");
        ann.insert({{"name", "Ann"}, {"recovery", token(number)}});
        ASSERT_FALSE(social("register", ann).has("error"));
    }
    int64_t kept = 0;
    service->transact([&](server::Call& call) {
        kept = call.db.number("SELECT count(*) FROM recoveries WHERE user = 'ann'").value_or(0);
    });
    EXPECT_EQ(kept, 16);
    const auto recovered = [this](const std::string& id, const std::string& recovery) {
        Value::Object request = user(id);
        request.insert({{"name", "Ann"}, {"recovery", recovery}});
        return social("register", request)["user"]["zezeId"].asString();
    };
    EXPECT_EQ(recovered("old", token(23)), "");
    EXPECT_EQ(recovered("new", token(24)), "ann");
    EXPECT_EQ(recovered("newest", token(39)), "ann");
}

// The holes that a device won pay once, whichever of its accounts it signs in to and in whatever order: a guest who
// logs in, out, and in again under another name brings its results along each time. Another device is paid afresh,
// and so is a guest that logged in before it ever signed in.
TEST_F(ServerAccounts, ADevicesWinsPayOnceWhicheverOfItsAccountsTheyReach) {

    signIn(credentials("device", true));
    EXPECT_EQ(winEightHoles(), 900);
    logInFrom("device", "ava", "Ava");
    EXPECT_EQ(info().coins(), 900);
    for (const std::string next : {"", "bea", "", "ava", ""}) {
        SCOPED_TRACE(next.empty() ? "guest" : next);
        next.empty() ? void(signIn(credentials("device", true))) : logInFrom("device", next, next);
        EXPECT_EQ(winEightHoles(), 0);
    }
    EXPECT_FALSE(ask<msg::GetCurrencyTutorialReply>(msg::GetCurrencyTutorial()).show_tutorial());
    signIn(credentials("ava"));
    EXPECT_EQ(info().coins(), 900);

    signIn(credentials("other", true));
    EXPECT_EQ(winEightHoles(), 900);

    logInFrom("unseen", "cid", "Cid");
    EXPECT_EQ(winEightHoles(), 900);
    signIn(credentials("unseen", true));
    EXPECT_EQ(winEightHoles(), 0);
}

// A user's results pay once to every device that the user has belonged to, not only to the latest: handing a named
// user to a device made up for the purpose, then over to another, and signing that device in as its guest with the
// results that it now holds, brings neither their stars nor the first tokens again.
TEST_F(ServerAccounts, AUserHandedFromDeviceToDevicePaysNoneOfThemAgain) {

    signIn(credentials("device", true));
    EXPECT_EQ(winEightHoles(), 900);
    logInFrom("device", "ava", "Ava");
    for (const std::string made : {"made-1", "made-2"}) {
        SCOPED_TRACE(made);
        logInFrom(made, "ava", "Ava");
        logInFrom("device", "ava", "Ava");
        signIn(credentials(made, true));
        EXPECT_EQ(winEightHoles(), 0);
    }
    // A device that the user never reached is paid as any.
    signIn(credentials("other", true));
    EXPECT_EQ(winEightHoles(), 900);
}

// The stars that a device's results brought count once towards achievements and stickers, as they pay once: a guest
// that logs in, and so hands its account to the user, and then signs out plays on a new account, where the same wins
// complete nothing to claim again and drop no stickers.
TEST_F(ServerAccounts, ADevicesStarsCountOnceTowardsAchievementsAndStickers) {
    constexpr int STAR_COLLECTOR = 1; // 10, 50 and 150 stars; 100 tokens.
    const auto progress = [this] {
        const auto reply = ask<msg::GetAchievementsReply>(msg::GetAchievements());
        for (const auto& record : reply.achievements())
            if (record.id() == STAR_COLLECTOR) return record.progress();
        return -1;
    };
    const auto claimedTokens = [this] {
        msg::ClaimPrize claim;
        claim.set_reason(msg::ClaimPrize::ACHIEVEMENT);
        claim.set_id(STAR_COLLECTOR);
        const int before = info().coins();
        ask<msg::ClaimPrizeReply>(claim);
        return info().coins() - before;
    };
    const auto winFiftyHoles = [this] {
        for (int hole = 1; hole <= 50; ++hole) play(hole, 3);
    };
    const auto stickers = [this] {
        int count = 0;
        const auto reply = ask<msg::GetCollectionsReply>(msg::GetCollections());
        for (const auto& set : reply.collections())
            for (const auto& item : set.items()) count += item.quantity();
        return count;
    };

    signIn(credentials("device", true));
    const int guestAccount = playerId();
    winFiftyHoles();
    EXPECT_EQ(progress(), 150);
    EXPECT_EQ(claimedTokens(), 100);
    EXPECT_GT(stickers(), 0);

    ASSERT_FALSE(logIn("ava", "Ava", user("device")).has("error"));
    msg::SignIn ava = credentials("ava");
    ava.set_old_zeze_id("device");
    signIn(ava);
    signIn(credentials("device", true));
    ASSERT_NE(playerId(), guestAccount);
    winFiftyHoles();
    EXPECT_EQ(progress(), 0);
    EXPECT_EQ(claimedTokens(), 0);
    EXPECT_EQ(stickers(), 0);

    // Stars that the device never had count on any of its accounts.
    play(51, 2);
    EXPECT_EQ(progress(), 2);

    signIn(credentials("other", true));
    winFiftyHoles();
    EXPECT_EQ(claimedTokens(), 100);
    EXPECT_GT(stickers(), 0);
}

// The day's prize of the daily hole comes once to a device: a new account of it wins the day without a second prize,
// and another device is paid as usual.
TEST_F(ServerAccounts, ADevicesDailyWinPaysOnceADay) {
    // What the win adds to tokens and lives: the first rung pays 10 tokens, the second 2 lives.
    const auto winTheDay = [this] {
        const msg::PlayerInfo before = info();
        send(gameStart(server::DAILY_HOLE));
        msg::GameEnd end = gameEnd(server::DAILY_HOLE, 0);
        end.set_met_objective(true);
        send(end);
        const msg::PlayerInfo after = info();
        return static_cast<int>(after.coins() - before.coins()) + after.lives() - before.lives();
    };
    signIn(credentials("device", true));
    EXPECT_EQ(winTheDay(), 10);

    ASSERT_FALSE(logIn("ava", "Ava", user("device")).has("error"));
    msg::SignIn ava = credentials("ava");
    ava.set_old_zeze_id("device");
    signIn(ava);
    signIn(credentials("device", true));
    EXPECT_EQ(winTheDay(), 0);
    EXPECT_FALSE(info().daily_reward_available());

    signIn(credentials("other", true));
    EXPECT_EQ(winTheDay(), 10);
    // The next day pays the device again, on the rung of the account that plays it.
    now += DAY;
    signIn(credentials("device", true));
    EXPECT_EQ(winTheDay(), 2);
}

// A prize of the tournament's ladder comes once in an event to a device, whichever of its accounts climbs to it.
TEST_F(ServerAccounts, ADevicesTournamentPrizePaysOnceInAnEvent) {
    // An event in which every entrant earns a prize: the second hole of the ladder pays 25 tokens.
    now = server::Calendar::startOf(10416) + DAY;
    const auto climbTwoHoles = [this] {
        reach(19);
        play(19, 1);
        const int before = info().coins();
        play(server::Calendar::FIRST_HOLE, 1);
        play(server::Calendar::FIRST_HOLE + 1, 2);
        return static_cast<int>(info().coins()) - before;
    };
    signIn(credentials("device", true));
    EXPECT_EQ(climbTwoHoles(), 25);

    ASSERT_FALSE(logIn("ava", "Ava", user("device")).has("error"));
    msg::SignIn ava = credentials("ava");
    ava.set_old_zeze_id("device");
    signIn(ava);
    // Ava's climb is the device's, though the clock has run on to a later event since and come back.
    now += server::Calendar::EVENT_LENGTH;
    info();
    now -= server::Calendar::EVENT_LENGTH;
    signIn(credentials("device", true));
    EXPECT_EQ(climbTwoHoles(), 0);

    signIn(credentials("other", true));
    EXPECT_EQ(climbTwoHoles(), 25);
}
