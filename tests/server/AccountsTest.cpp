// Signing in, sessions, users and friends.
#include "server/features/Accounts.h"
#include "messages/proto/settings.pb.h"

#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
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
    logIn("other", "Ann");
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
    EXPECT_EQ(service->social("users", "[").status, 400);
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
    EXPECT_EQ(registered("mallory", std::string(64, 'b')), "mallory");
    EXPECT_EQ(registered("short", token.substr(0, 63)), "short");
    EXPECT_EQ(registered("annagain", token), "ann");

    EXPECT_FALSE(signIn(credentials("ann")).success());
    msg::SignIn again = credentials("ann");
    again.set_auth_key("annagain-secret");
    signIn(again);
    EXPECT_EQ(playerId(), account);
}
