// The stores of the device and of each player.
#include "pelmo/core/LocalStorage.h"
#include "platform/ObjectStore.h"

#include "messages/ScoreChecksum.h"
#include "messages/proto/play.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/StoredRecords.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/Identity.h"
#include "pelmo/core/ports/PlayerData.h"
#include "platform/Files.h"
#include "support/CoreFixture.h"
#include "support/StalledDisk.h"

#include <gmock/gmock.h>

using namespace LocalStorage;
namespace Files = platform::Files;

namespace {

struct FakeIdentity : Identity {
    FakeIdentity() { plug(*this); }
    bool isLoggedIn() override { return loggedIn; }
    std::string getZezeID() override { return id; }

    bool loggedIn = false;
    std::string id;
};

// Its record is its lives, then the stars of each hole.
struct FakePlayer : PlayerData {
    FakePlayer() { plug(*this); }
    void save() override { setPlayerInfo(state); }
    void load(ByteView record) override { state.assign(record.begin(), record.end()); }
    int maxHoleID() override { return 18; }
    int lives() override { return state[0]; }
    void removeLives(int count) override { state[0] -= count; }

    std::map<int, HoleResult> holesPlayed() override {
        std::map<int, HoleResult> results;
        for (int hole = 1; hole < std::ssize(state); ++hole) results[hole] = {1000 * hole, state[hole]};
        return results;
    }

    Bytes state{5};
};

class LocalStorageTest : public CoreFixture {
protected:
    void become(const std::string& id, bool loggedIn) {
        identity.id = id;
        identity.loggedIn = loggedIn;
        updateUser(!loggedIn);
    }

    void receiveFromServer(const Bytes& state) {
        backupUserData();
        player.state = state;
        updateProgress();
    }

    static Bytes record() { return playerInfo() ? *playerInfo() : Bytes(); }

    // A folder in the place of the settings' store, which stops the superuser too. The stores' writer may still be
    // writing the store that the core saved when it started: its rename would put the file back under the folder.
    static platform::Path putAFolderInTheSettingsPlace() {
        platform::ObjectStore::waitForWrites();
        const platform::Path store = Files::dataDir() / "stores" / "OstrelSettings.store";
        Files::remove(store);
        std::filesystem::create_directories(store / "inside");
        return store;
    }

    FakeIdentity identity;
    FakePlayer player;
};

TEST_F(LocalStorageTest, AGuestIsCarriedOverOnceAndPlayersStayApart) {
    become("guest1", false);
    setPlayerInfo({1});
    setRateOptOut(true);
    // The games that the guest won and the server has not heard of yet go up as the player's.
    Data().set("Games", Value::Array{"a game won offline"});

    become("ann", true);
    EXPECT_EQ(record(), Bytes{1});
    EXPECT_EQ(Data()["Games"], Value(Value::Array{"a game won offline"}));
    EXPECT_FALSE(getRateOptOut());
    EXPECT_EQ(getOldZezeID(), "guest1");
    receiveFromServer({2});
    EXPECT_EQ(getOldZezeID(), "");
    player.save();

    become("guest1", false);
    EXPECT_EQ(record(), Bytes{1});
    EXPECT_EQ(GameData()["CurrentUser"].asString(), "guest");

    become("ann", true);
    identity.loggedIn = false;
    restartCore();
    EXPECT_EQ(GameData()["CurrentUser"].asString(), "ann");
    EXPECT_EQ(record(), Bytes{2});
    EXPECT_EQ(getOldZezeID(), "");
    EXPECT_EQ(Data()["SessionCount"].asInt(), 3);
}

TEST_F(LocalStorageTest, AnIdCannotMoveItsStore) {
    become("/../../escaped", true);
    setCurrentAnimClient(7);
    restartCore();
    EXPECT_EQ(getCurrentAnimClient(), 7);
    std::set<platform::Path> folders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Files::dataDir())) {
        if (entry.path().filename().string().starts_with("Ostrel")) folders.insert(entry.path().parent_path());
        EXPECT_FALSE(entry.path().filename().string().starts_with("escaped"));
    }
    EXPECT_EQ(folders.size(), 1U);
}

TEST_F(LocalStorageTest, TamperedOrOutdatedBlobsAreDiscarded) {
    const Value settings = Value::Object{{"MaxFriends", 3}};
    const auto restartAfter = [&](auto change) {
        setGameSettings(settings);
        setPlayerInfo({1, 2});
        change();
        update();
        restartCore();
        return std::pair(gameSettings() == settings, playerInfo() != nullptr);
    };
    EXPECT_EQ(restartAfter([] {}), std::pair(true, true));
    EXPECT_EQ(restartAfter([] { GameData().set("Version", 74765); }), std::pair(false, true));
    EXPECT_EQ(restartAfter([] { GameData().erase("Verify"); }), std::pair(false, true));
    EXPECT_EQ(restartAfter([] { Data().set("playerInfo", Bytes{9, 2}); }), std::pair(true, false));
    EXPECT_EQ(restartAfter([] { Data().erase("Verify"); }), std::pair(true, true));
}

TEST_F(LocalStorageTest, ProgressBeyondTheServersComesBackAsOfflineGames) {
    player.state = {5, 3, 2, 0, 1};
    receiveFromServer({2, 3});
    EXPECT_EQ(player.state, (Bytes{2, 3, 2, 0, 1}));
    receiveFromServer({2, 3});

    restartCore();
    const auto games = StoredRecords::readAll<msg::SyncOfflinePlay::GameSession>(Data()["Games"]);
    ASSERT_EQ(games.size(), 2U);
    EXPECT_EQ(games[0].start().hole_id(), 2);
    EXPECT_EQ(games[1].end().stars(), 1);
    EXPECT_TRUE(msg::hasValidChecksum(games[1].end(), 4000));

    const Bytes caughtUp = {4, 1, 1, 1, 1};
    receiveFromServer(caughtUp);
    EXPECT_EQ(player.state, caughtUp);
}

TEST_F(LocalStorageTest, AFailedWriteIsShownOnceAndLosesNothingSaved) {
    struct : Alerts {
        void showBasic(const std::string& title, const std::string&, const Callback<>&) override {
            shown.push_back(title);
        }
        std::vector<std::string> shown;
    } alerts;
    Alerts::plug(alerts);
    setCurrentAnimClient(1);
    // Saves are written in the background; this one is on the disk before the disk fails.
    platform::ObjectStore::flushAll();

    // A file in the folder's place stops the superuser too.
    const platform::Path& folder = Files::dataDir();
    const platform::Path aside = folder.string() + "-aside";
    std::filesystem::rename(folder, aside);
    Files::write(folder, {});
    setCurrentAnimClient(2);
    platform::ObjectStore::waitForWrites();
    EXPECT_THAT(alerts.shown, testing::IsEmpty());
    TolvanePelmo::GotToTitleScreen = true;
    setCurrentAnimClient(3);
    platform::ObjectStore::waitForWrites();
    setCurrentAnimClient(4);
    EXPECT_THAT(alerts.shown, testing::ElementsAre("SAVE ERROR"));
    EXPECT_FALSE(canWrite());

    Files::remove(folder);
    std::filesystem::rename(aside, folder);
    restartCore();
    EXPECT_EQ(getCurrentAnimClient(), 1);
}

// A full disk asks for room; a save that room would not mend names its file and what went wrong.
TEST_F(LocalStorageTest, ASaveErrorSaysWhyTheSaveFailed) {
    struct : Alerts {
        void showBasic(const std::string&, const std::string& body, const Callback<>&) override {
            shown.push_back(body);
        }
        std::vector<std::string> shown;
    } alerts;
    Alerts::plug(alerts);
    TolvanePelmo::GotToTitleScreen = true;
    const platform::Path store = putAFolderInTheSettingsPlace();
    setCurrentAnimClient(5);
    platform::ObjectStore::waitForWrites();
    tellFailedWrites();
    ASSERT_THAT(alerts.shown, testing::SizeIs(1));
    EXPECT_THAT(alerts.shown[0], testing::HasSubstr(store.string()));
    EXPECT_THAT(alerts.shown[0], testing::Not(testing::HasSubstr("Free up some storage")));
}

// The warnings of lost progress speak the player's language, and the save error still names the file and its cause:
// so do those of a damaged login and of the room kept aside for saves, once it is used up.
TEST_F(LocalStorageTest, ASaveErrorIsToldInThePlayersLanguage) {
    struct : Alerts {
        void showBasic(const std::string& title, const std::string& body, const Callback<>&) override {
            shown.emplace_back(title, body);
        }
        void queueBasic(const std::string& title, const std::string& body) override { shown.emplace_back(title, body); }
        std::vector<std::pair<std::string, std::string>> shown;
    } alerts;
    Alerts::plug(alerts);
    LocalizedStrings::init("de-DE");
    TolvanePelmo::GotToTitleScreen = true;
    const platform::Path store = putAFolderInTheSettingsPlace();
    setCurrentAnimClient(5);
    platform::ObjectStore::waitForWrites();
    tellFailedWrites();
    ASSERT_THAT(alerts.shown, testing::SizeIs(1));
    EXPECT_EQ(alerts.shown[0].first, "SPEICHERFEHLER");
    EXPECT_THAT(alerts.shown[0].second, testing::StartsWith("Dein Spielstand konnte nicht gespeichert werden."));
    EXPECT_THAT(alerts.shown[0].second, testing::HasSubstr(store.string()));

    // A sealed store that no longer opens is set aside, and a full disk takes the reserve.
    platform::ObjectStore::open("login", platform::ObjectStore::Protection::Encrypted)->data().set("name", "Pat");
    platform::ObjectStore::flushAll();
    platform::ObjectStore::closeAll();
    const platform::Path sealed = Files::dataDir() / "stores" / "login.sealed";
    Bytes damaged = Files::read(sealed).value();
    damaged.back() ^= 1;
    Files::write(sealed, damaged);
    platform::ObjectStore::open("login", platform::ObjectStore::Protection::Encrypted);
    Files::keepReserve();
    Files::fillDisk(1);
    const Ref<platform::ObjectStore> big = platform::ObjectStore::open("big");
    big->data().set("won", Bytes(Files::RESERVE_BYTES / 2));
    big->flush();
    Files::fillDisk(0);
    alerts.shown.clear();
    tellFailedWrites();
    ASSERT_THAT(alerts.shown, testing::SizeIs(2));
    EXPECT_EQ(alerts.shown[0].first, "ANMELDUNG BESCHÄDIGT");
    EXPECT_THAT(alerts.shown[0].second, testing::StartsWith("Die auf diesem Computer gespeicherte Anmeldung"));
    EXPECT_EQ(alerts.shown[1].first, "SPEICHER VOLL");
    EXPECT_THAT(alerts.shown[1].second, testing::StartsWith("Der Speicher ist voll."));
    LocalizedStrings::init("en-US");
}

// A damaged login is told in words for whom it was: a guest, who has no name to log in with again, is not told to use
// the same one; a player who logged in under a name is.
TEST_F(LocalStorageTest, ADamagedLoginIsToldForAGuestOrForANamedPlayer) {
    struct : Alerts {
        void showBasic(const std::string&, const std::string& body, const Callback<>&) override {
            shown.push_back(body);
        }
        void queueBasic(const std::string&, const std::string& body) override { shown.push_back(body); }
        std::vector<std::string> shown;
    } alerts;
    Alerts::plug(alerts);
    TolvanePelmo::GotToTitleScreen = true;
    for (const bool guest : {true, false}) {
        SCOPED_TRACE(guest ? "a guest" : "a named player");
        Data().set("Guest", guest);
        platform::ObjectStore::open("login", platform::ObjectStore::Protection::Encrypted)->data().set("id", "u1");
        platform::ObjectStore::flushAll();
        platform::ObjectStore::closeAll();
        const platform::Path sealed = Files::dataDir() / "stores" / "login.sealed";
        Bytes damaged = Files::read(sealed).value();
        damaged.back() ^= 1;
        Files::write(sealed, damaged);
        platform::ObjectStore::open("login", platform::ObjectStore::Protection::Encrypted);
        alerts.shown.clear();
        tellFailedWrites();
        ASSERT_THAT(alerts.shown, testing::SizeIs(1));
        EXPECT_EQ(alerts.shown[0], L[guest ? "LOGIN_DAMAGED_GUEST" : "LOGIN_DAMAGED_SET_ASIDE"]);
        EXPECT_EQ(alerts.shown[0].find("same name") == std::string::npos, guest);
    }
}

// A save that tells when it is on the disk tells so on a later frame, once the disk holds the data: a write in the
// background that failed before it, or its own write failing, is told and written again.
TEST_F(LocalStorageTest, ASaveToldOnTheDiskIsThereAfterAFailedWrite) {
    struct : Alerts {
        void showBasic(const std::string& title, const std::string&, const Callback<>&) override {
            shown.push_back(title);
        }
        std::vector<std::string> shown;
    } alerts;
    Alerts::plug(alerts);
    TolvanePelmo::GotToTitleScreen = true;
    platform::ObjectStore::waitForWrites();
    for (const bool ownWrite : {false, true}) {
        const uint8_t mark = ownWrite ? 8 : 7;
        // The disk holds the write of the anim client back, so that this save's write takes its place, and fails.
        std::optional<StalledDisk> stall;
        if (ownWrite) {
            const int64_t before = Files::writeCount();
            stall.emplace();
            while (Files::writeCount() == before) std::this_thread::yield();
        }
        Files::failWrites(1, false);
        setCurrentAnimClient(mark);
        if (!ownWrite) platform::ObjectStore::waitForWrites();
        setPlayerInfo({mark});
        std::optional<std::pair<std::vector<std::string>, Value>> seen;
        updateThen([&] { seen.emplace(alerts.shown, storeOnDisk()); });
        EXPECT_FALSE(seen);
        ASSERT_TRUE(runUntil([&] { return seen.has_value(); }));
        EXPECT_THAT(seen->first, testing::ElementsAre("SAVE ERROR"));
        EXPECT_EQ(seen->second["CurrentAnimClient"].asInt(), mark) << ownWrite;
        EXPECT_EQ(seen->second["playerInfo"], Value(Bytes{mark})) << ownWrite;
    }
    Files::failWrites(0, false);
    restartCore();
    EXPECT_EQ(getCurrentAnimClient(), 8);
    EXPECT_EQ(record(), Bytes{8});
}

TEST_F(LocalStorageTest, PromptsComeRoundAgain) {
    for (int call = 1; call <= 20; ++call) EXPECT_EQ(canShowPushPrompt(), call % 9 == 1) << call;
    applySettings(R"({"PushNotificationHoleFreq": 0})");
    EXPECT_FALSE(canShowPushPrompt());

    setCurrentRateClient(1);
    setRateOptOut(true);
    increaseNumRateDialogsClosed();
    setCurrentRateClient(1);
    EXPECT_TRUE(getRateOptOut());
    setCurrentRateClient(2);
    EXPECT_FALSE(getRateOptOut());
    EXPECT_EQ(getNumRateDialogsClosed(), 0);
}

} // namespace
