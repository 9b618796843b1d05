// The database's copy, and what a damage takes the players back to.
#include "server/Database.h"
#include "base/Digest.h"
#include "base/Json.h"
#include "base/Text.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/receipts.pb.h"
#include "messages/proto/session.pb.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "server/DiskSyncs.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/Notifications.h"
#include "support/LogCapture.h"

namespace {

using Damage = std::function<std::string(std::string)>;

const std::pair<const char*, Damage> DAMAGES[] = {
    {"16 bytes flipped",
     [](std::string bytes) {
         for (size_t at = 4096; at < 4096 + 16 && at < bytes.size(); ++at) bytes[at] = static_cast<char>(~bytes[at]);
         return bytes;
     }},
    {"cut in half", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
    {"zeroed", [](const std::string& bytes) { return std::string(bytes.size(), '\0'); }},
};

void damage(const std::filesystem::path& file, const Damage& how) {
    std::ifstream input(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(input), {}};
    input.close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << how(bytes);
}

// The message's key, such as SERVER_RESTORED, when it tells of a loss.
std::optional<std::string> lossKey(const std::string& data) {
    const std::string header = R"("header":"L[)";
    const size_t start = data.find(header + "SERVER_");
    const size_t end = data.find("_HEADER]", start);
    if (start == std::string::npos || end == std::string::npos) return std::nullopt;
    return data.substr(start + header.size(), end - start - header.size());
}

std::string inventoryOf(const msg::PlayerInfo& info) {
    std::string text;
    for (const msg::InventoryItem& item : info.inventory()) {
        text += std::to_string(item.item_id()) + ":" + std::to_string(item.quantity()) + " ";
    }
    return text;
}

} // namespace

class ServerCopies : public ServerFixture {
protected:
    void SetUp() override {
        options.dataFolder = folder.path / "server";
        ServerFixture::SetUp();
    }
    // The server first, which copies its database into the folder as it stops.
    void TearDown() override {
        service.reset();
        server::Database::freeRoom = freeRoom;
    }

    std::filesystem::path file(const char* name = "server.sqlite") const { return options.dataFolder / name; }

    // A request that comes upon damage: it fails, and the next finds the database restored.
    void damageInARequest() {
        const auto damaged = [](server::Call&) {
            throw SQLite::Exception("database disk image is malformed", SQLITE_CORRUPT);
        };
        EXPECT_THROW(service->transact(damaged), SQLite::Exception);
    }

    // Bob and Ann sign in, and Ann, signed in last, holds 1,000 tokens in the copy and 725 more since.
    void annGainsSinceTheCopy() {
        signIn(credentials("bob"));
        signIn(credentials("ann"));
        give(server::ITEM_TOKENS, 1000);
        ASSERT_TRUE(service->backUp());
        give(server::ITEM_TOKENS, 725);
    }

    // The keys of the messages about a loss that the player's mailbox lists, and the greatest id of any entry.
    std::vector<std::string> lossesTold(int* largestId = nullptr) {
        std::vector<std::string> told;
        const msg::GetGameDataReply data = gameData();
        for (const msg::Notification& entry : data.notifications()) {
            if (largestId) *largestId = std::max(*largestId, entry.id());
            if (auto key = lossKey(entry.message_data())) told.push_back(*key);
        }
        return told;
    }

    ScratchFolder folder;
    const decltype(server::Database::freeRoom) freeRoom = server::Database::freeRoom;
};

// A wallet that the stop left whole is what the next start finds, however the file was damaged in between.
TEST_F(ServerCopies, ADamageAtRestLosesNothing) {
    const LogCapture log;
    give(server::ITEM_TOKENS, 1000);
    play(1, 3);
    signIn(credentials("guest", true));
    give(1002, 3);
    give(1005, 2);
    const msg::PlayerInfo guestBefore = info();
    signIn(credentials("ann"));
    const msg::PlayerInfo annBefore = info();

    for (const auto& [name, how] : DAMAGES) {
        service.reset();
        damage(file(), how);
        restart();
        signIn(credentials("ann"));
        EXPECT_EQ(info().coins(), annBefore.coins()) << name;
        EXPECT_EQ(info().current_hole(), 2) << name;
        signIn(credentials("guest", true));
        EXPECT_EQ(inventoryOf(info()), inventoryOf(guestBefore)) << name;
        EXPECT_EQ(inventoryOf(info()), "1002:3 1005:2 ") << name;
        EXPECT_THAT(lossesTold(), testing::IsEmpty()) << name << ": nothing was lost";
    }
    EXPECT_TRUE(log.contains("The server's database was damaged"));
    EXPECT_TRUE(log.contains("it is restored from its copy"));
}

// A transaction that reads an account after the last copy and changes nothing leaves nothing that the copy lacks, so
// the stop takes no copy: it must not leave the player named beside it, or a damage then tells of a loss.
TEST_F(ServerCopies, AnAccountOnlyReadAfterTheCopyIsNoLoss) {
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 1000);
    ASSERT_TRUE(service->backUp());
    const int ann = playerId();
    service->transact([&](server::Call& call) { call.player(ann).number("no such fact"); });
    service.reset();
    damage(file(), DAMAGES[2].second);
    restart();
    signIn(credentials("ann"));
    EXPECT_EQ(info().coins(), 1000);
    EXPECT_THAT(lossesTold(), testing::IsEmpty()) << "a loss told where the copy held everything";
}

// What changed after the copy is lost, and only the players whose accounts changed are told, once. Their clients
// are given no id that they may have been given before.
TEST_F(ServerCopies, ADamageInARequestLosesWhatCameAfterTheCopyAndTellsThoseConcerned) {
    const LogCapture log;
    signIn(credentials("bob"));
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 1000);
    ASSERT_TRUE(service->backUp());
    EXPECT_FALSE(service->backUp()) << "nothing changed since";

    give(server::ITEM_TOKENS, 725);
    give(1002, 3);
    play(1, 3);
    signIn(credentials("carol"));
    signIn(credentials("ann"));
    int largestId = 0;
    lossesTold(&largestId);
    for (const msg::Push& push : pushes) largestId = std::max(largestId, push.notificationId);
    pushes.clear();

    damageInARequest();
    signIn(credentials("ann"));
    EXPECT_EQ(info().coins(), 1000);
    EXPECT_EQ(inventoryOf(info()), "");
    EXPECT_EQ(info().current_hole(), 1) << "the device's sync brings the hole back";
    int newId = 0;
    EXPECT_THAT(lossesTold(&newId), testing::ElementsAre("SERVER_RESTORED"));
    EXPECT_GT(newId, largestId);
    const auto pushedLosses = [this] {
        std::vector<int> ids;
        for (const msg::Push& push : pushes) {
            const auto* notification = dynamic_cast<const msg::Notification*>(push.message.get());
            if (notification && lossKey(notification->message_data())) ids.push_back(push.notificationId);
        }
        return ids;
    };
    ASSERT_EQ(pushedLosses().size(), 1u) << "and pushed, so that the mailbox shows it at once";
    EXPECT_GT(pushedLosses()[0], largestId);
    signIn(credentials("ann"));
    EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_RESTORED")) << "told once";
    EXPECT_EQ(pushedLosses().size(), 1u);

    signIn(credentials("carol"));
    EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_RESTORED"))
        << "an account made after the copy is made again";
    signIn(credentials("bob"));
    EXPECT_THAT(lossesTold(), testing::IsEmpty());
    EXPECT_TRUE(log.contains("it is restored from its copy"));
}

// The device's sync brings back the results that a damage lost, with what they earn, as the mailbox says; a player
// whose account the damage did not concern gets the holes that such games open, and nothing more.
TEST_F(ServerCopies, GamesRebuiltAfterALossPayWhatTheServerLost) {
    const auto syncRebuilt = [this](int hole) {
        msg::SyncOfflinePlay sync;
        auto& session = *sync.add_offline_games();
        session.mutable_start()->set_hole_id(hole);
        *session.mutable_end() = gameEnd(hole, 3);
        session.set_timestamp(static_cast<double>(now));
        return ask<msg::SyncOfflinePlayReply>(sync).new_tokens();
    };
    signIn(credentials("bob"));
    reach(6);
    signIn(credentials("ann"));
    reach(6);
    const int coins = info().coins();
    ASSERT_TRUE(service->backUp());
    play(6, 3);
    ASSERT_EQ(info().coins(), coins + 10 + 15 + 25);

    damageInARequest();
    signIn(credentials("ann"));
    ASSERT_THAT(lossesTold(), testing::ElementsAre("SERVER_RESTORED"));
    EXPECT_EQ(info().coins(), coins);
    EXPECT_EQ(syncRebuilt(6), 10 + 15 + 25);
    EXPECT_EQ(info().coins(), coins + 10 + 15 + 25);
    EXPECT_EQ(syncRebuilt(6), 0) << "paid once";

    signIn(credentials("bob"));
    EXPECT_EQ(syncRebuilt(6), 0);
    EXPECT_EQ(info().current_hole(), 7);
}

// Killed, the server takes no copy at its stop: the next start finds in the note beside the copy whom a damage
// concerns. A note that a crash of the machine cut short names nobody for sure, so everyone is told.
TEST_F(ServerCopies, AfterAKillTheNoteBesideTheCopySaysWhomADamageConcerns) {
    const LogCapture log;
    ASSERT_NO_FATAL_FAILURE(annGainsSinceTheCopy());

    // The files as a kill would leave them, the database's journal with its last commits.
    const std::filesystem::path killed = folder.path / "killed";
    std::filesystem::create_directories(killed);
    for (const auto& entry : std::filesystem::directory_iterator(options.dataFolder)) {
        if (!entry.path().string().ends_with("-shm")) std::filesystem::copy(entry.path(), killed);
    }
    service.reset();

    const std::pair<Damage, std::vector<std::string>> notes[] = {
        {[](const std::string& note) { return note; }, {"ann"}},
        {[](const std::string& note) { return note.substr(0, note.size() - 2); }, {"ann", "bob"}},
        {[](const std::string&) { return std::string(); }, {"ann", "bob"}},
    };
    for (const auto& [note, told] : notes) {
        std::filesystem::remove_all(options.dataFolder);
        std::filesystem::copy(killed, options.dataFolder);
        damage(file(), DAMAGES[2].second);
        std::filesystem::remove(file("server.sqlite-wal"));
        damage(file("server.sqlite.since-backup"), note);

        restart();
        std::vector<std::string> toldNow;
        for (const char* user : {"ann", "bob"}) {
            signIn(credentials(user));
            if (!lossesTold().empty()) toldNow.emplace_back(user);
        }
        EXPECT_EQ(toldNow, told);
        signIn(credentials("ann"));
        EXPECT_EQ(info().coins(), 1000);
        service.reset();
    }
}

// The database's own note of a loss, which a start that died before it told the players leaves to the next, read by
// what each of its flags means: one that a damage left beyond 0 and 1 (2^32 read in 32 bits was 0) is read as what
// tells the most, everyone, and a restore where the database holds the players' accounts, as a start afresh holds none.
TEST_F(ServerCopies, ADamagedNoteOfALossTellsTheMost) {
    const LogCapture log;
    signIn(credentials("bob"));
    signIn(credentials("ann"));
    service.reset();
    const std::filesystem::path kept = folder.path / "kept";
    std::filesystem::copy(options.dataFolder, kept);

    struct Case {
        const char* restored;
        const char* everyone;
        std::vector<std::string> annAndBob;
    };
    const Case cases[] = {
        {"1", "0", {"SERVER_RESTORED", ""}},
        {"1", "4294967296", {"SERVER_RESTORED", "SERVER_RESTORED"}},
        {"4294967296", "0", {"SERVER_RESTORED", ""}},
        {"'a lot'", "1", {"SERVER_RESTORED", "SERVER_RESTORED"}},
        {"0.5", "'a lot'", {"SERVER_RESTORED", "SERVER_RESTORED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("restored {}, everyone {}", c.restored, c.everyone));
        std::filesystem::remove_all(options.dataFolder);
        std::filesystem::copy(kept, options.dataFolder);
        {
            SQLite::Database database(file().string(), SQLite::OPEN_READWRITE);
            database.exec("CREATE TABLE damage_loss (restored INTEGER NOT NULL, everyone INTEGER NOT NULL, "
                          "users TEXT NOT NULL)");
            database.exec(
                fmt::format("INSERT INTO damage_loss VALUES ({}, {}, 'ann' || char(10))", c.restored, c.everyone));
        }
        restart();
        std::vector<std::string> told;
        for (const char* user : {"ann", "bob"}) {
            signIn(credentials(user));
            const std::vector<std::string> losses = lossesTold();
            told.push_back(losses.empty() ? "" : losses.front());
        }
        EXPECT_EQ(told, c.annAndBob);
        service.reset();
    }
    EXPECT_TRUE(log.contains(
        "The server's note of a loss holds everyone 4294967296, which is neither 0 nor 1; it is read as 1"));
}

// A note that cannot be written, as on a full disk, is not left behind to name too few; once it can be, the next
// commit writes it again, naming everyone whose account changed since the copy.
TEST_F(ServerCopies, TheNoteOfWhoseAccountsChangedIsWrittenAgainOnceThereIsRoom) {
    const LogCapture log;
    ASSERT_NO_FATAL_FAILURE(annGainsSinceTheCopy());
    const auto note = [this] {
        std::ifstream input(file("server.sqlite.since-backup"));
        return std::string{std::istreambuf_iterator<char>(input), {}};
    };
    EXPECT_EQ(note(), "ann\n.\n");

    // Where its draft goes, a folder that is not empty: the note cannot be written.
    std::filesystem::create_directories(file("server.sqlite.since-backup.new") / "kept");
    signIn(credentials("bob"));
    give(server::ITEM_TOKENS, 1);
    EXPECT_FALSE(std::filesystem::exists(file("server.sqlite.since-backup")));

    std::filesystem::remove_all(file("server.sqlite.since-backup.new"));
    give(server::ITEM_TOKENS, 1);
    EXPECT_EQ(note(), "ann\nbob\n.\n");
    EXPECT_EQ(std::ranges::count_if(log.lines(),
                                    [](const std::string& line) { return Text::contains(line, "cannot note whose"); }),
              1)
        << "told once";

    // A draft that is written but cannot be made to last leaves no note behind that names too few.
    DiskSyncs syncs;
    syncs.failSyncsOf("server.sqlite.since-backup.new");
    signIn(credentials("cy"));
    give(server::ITEM_TOKENS, 1);
    EXPECT_FALSE(std::filesystem::exists(file("server.sqlite.since-backup"))) << note();
    syncs.failSyncsOf("");
    give(server::ITEM_TOKENS, 1);
    EXPECT_EQ(note(), "ann\nbob\ncy\n.\n");
}

// Killed, and its journal then cut short or lost: commits that were answered as saved are gone, though every page that
// is left reads as sound. The start finds that out, keeps whichever holds more, the database as the journal left it or
// the copy, and tells those whose accounts changed since the copy. A journal as the kill left it, or a stop, loses
// nothing and alarms nobody.
TEST_F(ServerCopies, AJournalCutShortAfterAKillIsALossFoundAndTold) {
    signIn(credentials("bob"));
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 100);
    restart(); // Copied at the stop: the database's file holds all of it, and the journal what comes after.
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 900);
    ASSERT_TRUE(service->backUp());
    give(server::ITEM_TOKENS, 725);
    signIn(credentials("carol"));
    signIn(credentials("ann"));
    give(1002, 3); // The last commit.
    const std::filesystem::path killed = folder.path / "killed";
    std::filesystem::copy(options.dataFolder, killed);
    service.reset();

    // The journal's last frame: its page's bytes flipped, its header whole.
    const Damage lastFrameFlipped = [](std::string bytes) {
        const size_t frame = 24 + 4096;
        const size_t last = 32 + (bytes.size() - 32) / frame * frame - 4096;
        for (size_t at = last; at < last + 16; ++at) bytes[at] = static_cast<char>(~bytes[at]);
        return bytes;
    };
    struct Case {
        const char* name;
        std::optional<Damage> journal; // Removed without one.
        int tokensAtLeast, tokensAtMost, items;
    };
    const Case cases[] = {
        {"cut in half", DAMAGES[1].second, 1000, 1725, 0},
        {"cut to nothing", [](const std::string&) { return std::string(); }, 1000, 1000, 0},
        {"removed", std::nullopt, 1000, 1000, 0},
        {"its last frame damaged", lastFrameFlipped, 1725, 1725, 0},
    };
    for (const Case& loss : cases) {
        std::filesystem::remove_all(options.dataFolder);
        std::filesystem::copy(killed, options.dataFolder);
        if (loss.journal) {
            damage(file("server.sqlite-wal"), *loss.journal);
        } else {
            std::filesystem::remove(file("server.sqlite-wal"));
        }
        {
            const LogCapture log;
            restart();
            EXPECT_TRUE(log.contains("answered as saved")) << loss.name;
        }
        signIn(credentials("ann"));
        EXPECT_GE(info().coins(), loss.tokensAtLeast) << loss.name << ": what the copy holds is never lost";
        EXPECT_LE(info().coins(), loss.tokensAtMost) << loss.name;
        EXPECT_EQ(itemCount(1002), loss.items) << loss.name;
        std::vector<std::string> told;
        for (const char* user : {"ann", "bob", "carol"}) {
            signIn(credentials(user));
            if (!lossesTold().empty()) told.emplace_back(user);
        }
        EXPECT_THAT(told, testing::ElementsAre("ann", "carol")) << loss.name;

        const LogCapture log;
        restart();
        EXPECT_FALSE(log.contains("answered as saved")) << loss.name << ": found once";
        service.reset();
    }

    // As the kill left it, and with the mark of the last commit cut short, as a crash of the machine may leave it;
    // then stopped and started again.
    for (const bool markCut : {false, true}) {
        std::filesystem::remove_all(options.dataFolder);
        std::filesystem::copy(killed, options.dataFolder);
        if (markCut) damage(file("server.sqlite.last-commit"), DAMAGES[1].second);
        const LogCapture log;
        for (int start = 0; start < 2; ++start) {
            restart();
            signIn(credentials("ann"));
            EXPECT_EQ(info().coins(), 1725);
            EXPECT_EQ(itemCount(1002), 3);
            EXPECT_THAT(lossesTold(), testing::IsEmpty());
        }
        EXPECT_THAT(log.lines(Log::Level::Warning), testing::IsEmpty()) << markCut;
        service.reset();
    }
}

// Killed before its first copy, with all that it ever wrote in its journal, which is then lost: the server starts
// afresh, and tells each account that is made again.
TEST_F(ServerCopies, AJournalLostBeforeTheFirstCopyIsAStartAfreshAndTold) {
    give(server::ITEM_TOKENS, 1000);
    ASSERT_FALSE(std::filesystem::exists(file("server.sqlite.backup")));
    const std::filesystem::path killed = folder.path / "killed";
    std::filesystem::copy(options.dataFolder, killed);
    service.reset();
    std::filesystem::remove_all(options.dataFolder);
    std::filesystem::copy(killed, options.dataFolder);
    std::filesystem::remove(file("server.sqlite-wal"));

    const LogCapture log;
    restart();
    EXPECT_TRUE(log.contains("answered as saved"));
    signIn(credentials("ann"));
    EXPECT_EQ(info().coins(), 0);
    EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_STARTED_AFRESH"));
}

// A copy replaces the last one only once it is whole and sound: one that cannot be written, or for which the disk has
// no room beside what the game keeps for its own saves, leaves the last one, which a damage then restores.
TEST_F(ServerCopies, ACopyThatFailsLeavesTheLastOne) {
    const LogCapture log;
    give(server::ITEM_TOKENS, 1000);
    ASSERT_TRUE(service->backUp());
    const std::string lastCopy = server::readFile(file("server.sqlite.backup")).value();

    give(server::ITEM_TOKENS, 1);
    std::filesystem::create_directories(file("server.sqlite.backup-draft") / "in the way");
    EXPECT_FALSE(service->backUp());
    std::filesystem::remove_all(file("server.sqlite.backup-draft"));
    server::Database::freeRoom = [](const std::filesystem::path&) -> uint64_t { return 1 << 20; };
    EXPECT_FALSE(service->backUp());
    EXPECT_THAT(log.lines(Log::Level::Warning),
                testing::Contains(testing::AllOf(testing::HasSubstr("not copied while its disk has 1 MiB free"),
                                                 testing::HasSubstr("its last copy, of "))));
    EXPECT_TRUE(server::readFile(file("server.sqlite.backup")).value() == lastCopy);

    damageInARequest();
    signIn(credentials("ann"));
    EXPECT_EQ(info().coins(), 1000);
    EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_RESTORED"));
    // The disk has room again: the restored database is copied.
    server::Database::freeRoom = freeRoom;
    EXPECT_TRUE(service->backUp());
}

// On a disk too small for a copy, none is ever made, and the warning says so, not that a last copy stays.
TEST_F(ServerCopies, ADiskTooSmallForACopyIsWarnedOfAsLeavingNone) {
    service.reset();
    std::filesystem::remove_all(options.dataFolder);
    server::Database::freeRoom = [](const std::filesystem::path&) -> uint64_t { return 4 << 20; };
    const LogCapture log;
    restart();
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 1000);
    EXPECT_FALSE(service->backUp());
    service.reset();
    EXPECT_FALSE(std::filesystem::exists(file("server.sqlite.backup")));
    EXPECT_THAT(log.lines(Log::Level::Warning),
                testing::ElementsAre(testing::HasSubstr("it has no copy, so a damage would lose every account")));
}

// A server started, or started again, on a disk without room for its tables listens all the same: it answers each
// request that its disk is full, as it does once it fills up while running, and serves once there is room.
TEST_F(ServerCopies, AServerStartedOnAFullDiskAnswersThatItIsFullUntilThereIsRoom) {
    static std::atomic<bool> full;
    full = false;
    options.extraFeature = [](server::Registry& registry) {
        registry.onStart.add([](server::Call&) {
            if (full) throw SQLite::Exception("database or disk is full", SQLITE_FULL);
        });
    };
    restart();
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 1000);
    const msg::RequestHeader ann = header;
    service.reset();
    full = true;
    ASSERT_NO_THROW(restart());
    for (int request = 0; request < 3; ++request) {
        ++header.messageNumber;
        const server::Answer answer = service->post(msg::encodeRequest(ann, msg::GetPlayerInfo()), from);
        EXPECT_EQ(answer.status, 507);
        const auto reply = std::dynamic_pointer_cast<msg::ErrorReply>(msg::ReplyReader(answer.body).readReply());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->message(), "The server's disk is full.");
    }
    EXPECT_EQ(service->social("friends", R"({"id": "ann", "secret": "ann-secret"})", from).status, 507);
    full = false;
    signIn(credentials("ann"));
    EXPECT_EQ(info().coins(), 1000);
}

// Without a sound copy nobody's account is known any more: each that is made again is told that it lost everything.
TEST_F(ServerCopies, StartedAfreshEveryAccountMadeAgainIsTold) {
    const LogCapture log;
    const std::string named = signIn(credentials("guest", true)).server();
    ASSERT_EQ(named.size(), 32u);
    give(1002, 3);
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 1000);
    service.reset();
    damage(file(), DAMAGES[1].second);
    damage(file("server.sqlite.backup"), DAMAGES[0].second);

    restart();
    for (const msg::SignIn& user : {credentials("ann"), credentials("guest", true)}) {
        signIn(user);
        EXPECT_EQ(info().coins() + itemCount(1002), 0) << user.fbuid();
        EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_STARTED_AFRESH")) << user.fbuid();
    }
    EXPECT_TRUE(log.contains("its copy is damaged too"));
    // Still the server whose games the devices keep, which they may bring back to it.
    EXPECT_EQ(signIn(credentials("ann")).server(), named);
}

// On a full disk a request that meets a damaged record fails, and so does the step that sets the record aside again
// after it: that is told once and then counted, as the other failures that every request may meet again are, rather
// than in a line of each request's.
TEST_F(ServerCopies, ARecordThatAFullDiskKeepsFromBeingSetAsideIsToldOnce) {
    // The disk fills as the game data is read, after the damaged record was met.
    static std::atomic<bool> filling;
    filling = false;
    options.extraFeature = [](server::Registry& registry) {
        registry.onGameData.add([](server::Call& call, msg::GetGameDataReply&) {
            if (!filling) return;
            // Nothing more is written until there is room.
            call.db.connection().exec("PRAGMA query_only = 1");
            throw SQLite::Exception("database or disk is full", SQLITE_FULL);
        });
    };
    restart();
    signIn(credentials("ann"));
    service->transact([&](server::Call& call) {
        server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION, ::Value::Object{{"gift_amount", 1}});
        // Beyond any record written.
        call.db.run("UPDATE notifications SET data = ? WHERE id = (SELECT max(id) FROM notifications)",
                    Json::write(::Value::Object{{"header", std::string(256 << 10, 'a')}}));
    });
    const auto room = [this] {
        service->transact([](server::Call& call) { call.db.connection().exec("PRAGMA query_only = 0"); });
    };
    const LogCapture log;
    filling = true;
    for (int request = 0; request < 20; ++request) {
        ++header.messageNumber;
        EXPECT_EQ(service->post(msg::encodeRequest(header, msg::GetGameData()), from).status, 507);
        room();
    }
    filling = false;
    int told = 0;
    for (const std::string& line : log.lines(Log::Level::Warning))
        told += line.find("could not set aside") != line.npos;
    EXPECT_EQ(told, 1);
    gameData();
    int64_t setAside = 0;
    service->transact([&](server::Call& call) {
        setAside = call.db.number("SELECT count(*) FROM damaged_records WHERE id > 0 AND source = 'notifications'")
                       .value_or(0);
    });
    EXPECT_EQ(setAside, 1) << "set aside once there is room";
}

// The server's name damaged in its database, beside it or both, as a name of any other length or letters: what is not
// a name is never served, and one is made anew as a lost one is, of the file beside the database where that is sound.
TEST_F(ServerCopies, ADamagedNameOfTheServerIsMadeAnewAsALostOneIs) {
    const std::string named = signIn(credentials("ann")).server();
    ASSERT_EQ(named.size(), 32u);
    const std::string huge(4 << 20, 'a');
    struct Case {
        const char* what;
        std::optional<std::string> stored; // In the database; none where it is left sound.
        std::optional<std::string> beside; // In the file; none where it is left sound.
        bool same;                         // Whether the name is the one before.
    };
    const std::vector<Case> cases = {
        {"4 MiB in the database", huge, std::nullopt, true},
        {"not hexadecimal in the database", std::string(32, 'z'), std::nullopt, true},
        {"empty in the database", "", std::nullopt, true},
        {"4 MiB beside it", std::nullopt, huge, true},
        {"a name with more after it beside it", std::nullopt, named + "0\n", true},
        {"4 MiB in both", huge, huge, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        signIn(credentials("ann"));
        const std::string before = signIn(credentials("ann")).server();
        if (each.stored) {
            service->transact([&](server::Call& call) {
                call.db.run("UPDATE server_identity SET id = ? WHERE only = 1", *each.stored);
            });
        }
        service.reset();
        if (each.beside) std::ofstream(file("server.identity"), std::ios::binary | std::ios::trunc) << *each.beside;
        restart();
        const std::string signedIn = signIn(credentials("ann")).server();
        header = {};
        const std::string asked = ask<msg::GetServerIdentityReply>(msg::GetServerIdentity()).server();
        EXPECT_EQ(signedIn.size(), 32u);
        EXPECT_EQ(asked, signedIn);
        EXPECT_EQ(signedIn == before, each.same);
        std::ifstream kept(file("server.identity"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), signedIn + "\n");
        int64_t setAside = 0;
        service->transact([&](server::Call& call) {
            setAside =
                call.db.number("SELECT count(*) FROM damaged_records WHERE id > 0 AND source = 'server_identity'")
                    .value_or(0);
        });
        EXPECT_EQ(setAside, each.stored ? 1 : 0);
        service->transact([](server::Call& call) { call.db.run("DELETE FROM damaged_records WHERE id > 0"); });
    }
}

// What the server keeps for good beside its database, its own name and the copy, is on the disk before it takes its
// place: a crash of the machine leaves the last one whole, or the new one, and never an empty file under its name.
TEST_F(ServerCopies, WhatItKeepsBesideItsDatabaseIsOnTheDiskBeforeItTakesItsPlace) {
    const DiskSyncs syncs;
    service.reset();
    std::filesystem::remove(file("server.identity"));
    restart();
    signIn(credentials("bob"));
    give(server::ITEM_TOKENS, 10);
    ASSERT_TRUE(service->backUp());
    const auto named = [](const std::vector<std::filesystem::path>& files) {
        std::vector<std::string> names;
        names.reserve(files.size());
        for (const auto& path : files) names.push_back(path.filename().string());
        return names;
    };
    EXPECT_THAT(named(syncs.renamed()), testing::IsSupersetOf({"server.identity", "server.sqlite.backup"}));
    // But for the note of whose accounts changed, when it only grows shorter: one cut short names everyone.
    EXPECT_THAT(named(syncs.unsynced()), testing::Each(testing::Eq("server.sqlite.since-backup")));
}

// The copy goes in steps, between which requests are answered; what they commit meanwhile is in the copy.
TEST_F(ServerCopies, RequestsGoOnWhileADatabaseIsCopied) {
    service->transact([](server::Call& call) {
        call.db.connection().exec("CREATE TABLE ballast (bytes BLOB)");
        for (int row = 0; row < 2048; ++row)
            call.db.run("INSERT INTO ballast VALUES (?)", server::Blob{std::string(8192, 'x')});
    });
    using Clock = std::chrono::steady_clock;
    // Requests one after another until told to stop: how many, and the slowest.
    const auto keepAsking = [this](const std::atomic<bool>& stop) {
        std::pair<int, Clock::duration> asked{0, {}};
        while (!stop) {
            const auto start = Clock::now();
            give(server::ITEM_TOKENS, 1);
            asked.second = std::max(asked.second, Clock::now() - start);
            ++asked.first;
        }
        return asked;
    };
    const auto milliseconds = [](Clock::duration time) {
        return std::chrono::duration<double, std::milli>(time).count();
    };

    const int before = info().coins();
    std::atomic<bool> copied = false;
    Clock::duration copying{};
    std::thread copier([&] {
        const auto start = Clock::now();
        service->backUp();
        copying = Clock::now() - start;
        copied = true;
    });
    const auto [answered, slowest] = keepAsking(copied);
    copier.join();
    EXPECT_GT(answered, 10);
    const int tokens = info().coins();
    {
        const LogCapture log;
        damageInARequest();
    }
    signIn(credentials("ann"));
    EXPECT_GT(info().coins(), before) << "what came in the middle of the copy is in it";
    EXPECT_LE(info().coins(), tokens);

    // What the same requests take without a copy, and the copy without requests.
    std::atomic<bool> enough = false;
    std::thread timer([&] {
        std::this_thread::sleep_for(copying);
        enough = true;
    });
    const auto [alone, slowestAlone] = keepAsking(enough);
    timer.join();
    const auto start = Clock::now();
    EXPECT_TRUE(service->backUp());
    const auto unhindered = Clock::now() - start;
    std::cout << "A copy of 16 MiB took " << milliseconds(copying) << " ms; " << answered
              << " requests were answered meanwhile, the slowest in " << milliseconds(slowest) << " ms, and " << alone
              << " in as long without a copy, the slowest in " << milliseconds(slowestAlone)
              << " ms; without requests it took " << milliseconds(unhindered) << " ms\n";
}

// A server that is left alone copies what changed by itself.
TEST_F(ServerCopies, AQuietServerCopiesByItself) {
    options.quietBeforeCopy = std::chrono::milliseconds(20);
    restart();
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 1000);
    const auto copiedTokens = [&] {
        SQLite::Database copy(file("server.sqlite.backup"));
        return copy.execAndGet("SELECT tokens FROM wallets JOIN accounts ON accounts.id = player WHERE user = 'ann'")
            .getInt();
    };
    for (int tries = 0; tries < 500; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        try {
            if (copiedTokens() == 1000) break;
        } catch (const SQLite::Exception&) {
        }
    }
    EXPECT_EQ(copiedTokens(), 1000);
}

// A purchase with money is copied as soon as it is granted, however busy the server.
TEST_F(ServerCopies, APurchaseWithMoneyIsCopiedAtOnce) {
    options.quietBeforeCopy = std::chrono::hours(1);
    std::filesystem::create_directories(file("receipt-keys"));
    std::ofstream(file("receipt-keys") / "test") << "trusted";
    restart();
    signIn(credentials("ann"));
    msg::GoogleProductPurchased receipt;
    receipt.set_sku("pelmo.tokenpack");
    receipt.set_data(Json::write(Value::Object{{"orderId", "order 1"}, {"productId", receipt.sku()}}));
    receipt.set_signature(Digest::signatureHex(receipt.data(), "trusted"));
    ask<msg::GetPlayerInfoReply>(receipt);

    const auto copiedOrders = [&] {
        try {
            return SQLite::Database(file("server.sqlite.backup")).execAndGet("SELECT count(*) FROM orders").getInt();
        } catch (const SQLite::Exception&) {
            return 0;
        }
    };
    for (int tries = 0; tries < 500 && copiedOrders() == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(copiedOrders(), 1);
}

// A copy taken of a database whose file has been damaged under it comes out damaged too: that is a damage found, as by
// a request, and the last sound copy comes back at once, with word to those whom it concerns.
TEST_F(ServerCopies, ACopyOfADamagedDatabaseRestoresTheLastSoundOne) {
    const LogCapture log;
    give(server::ITEM_TOKENS, 1000);
    restart(); // Copied at the stop, and wholly in the file once it is open again.
    give(server::ITEM_TOKENS, 725);
    const std::string lastCopy = server::readFile(file("server.sqlite.backup")).value();
    damage(file(), [](std::string bytes) {
        for (size_t page = 4096; page + 4096 <= bytes.size(); page += 4096) {
            for (size_t at = page + 2048; at < page + 2064; ++at) bytes[at] = static_cast<char>(~bytes[at]);
        }
        return bytes;
    });
    // What it holds in memory of the file goes, so that the copy reads the file.
    service->transact([](server::Call& call) { call.db.connection().exec("PRAGMA shrink_memory"); });

    EXPECT_FALSE(service->backUp());
    EXPECT_TRUE(log.contains("The server's database was damaged"));
    EXPECT_TRUE(server::readFile(file("server.sqlite.backup")).value() == lastCopy) << "the last copy stays";
    signIn(credentials("ann"));
    EXPECT_EQ(info().coins(), 1000);
    EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_RESTORED"));
    EXPECT_TRUE(service->backUp()) << "the restored database is copied again";
}

// A failure that the requests keep meeting, as the writing ones do on a full disk while those that only read succeed
// between them, is logged once with its detail, then counted; once it has not come back for a minute, the next success
// tells how often it came again, and only then is it logged anew.
TEST_F(ServerCopies, ARepeatedFailureIsLoggedOnceAndCountedUntilItHasReallyCleared) {
    static std::atomic<bool> full;
    full = false;
    options.extraFeature = [](server::Registry& registry) {
        registry.onGameStart.add([](server::Call&, server::Game&) {
            if (full) throw SQLite::Exception("database or disk is full", SQLITE_FULL);
        });
    };
    restart();
    signIn(credentials("ann"));
    const LogCapture log;
    const auto lines = [&] {
        std::vector<std::string> told;
        for (const std::string& line : log.lines(Log::Level::Warning)) {
            if (line.find("disk is full") != std::string::npos) told.push_back(line);
        }
        return told;
    };
    full = true;
    for (int request = 0; request < 25; ++request) {
        now += 500;
        EXPECT_EQ(errorOf(gameStart(1)), msg::ErrorReply::SERVER_ERROR);
        info();
    }
    ASSERT_EQ(lines().size(), 1u) << "the reads between the failures do not clear it";
    EXPECT_THAT(lines()[0], testing::HasSubstr("Server failed on GameStart: database or disk is full"));

    full = false;
    play(1, 3);
    now += MINUTE - 1;
    info();
    EXPECT_EQ(lines().size(), 1u) << "not yet a minute without it";
    now += 1;
    info();
    info();
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_THAT(lines()[1], testing::HasSubstr("\"database or disk is full\" failed 24 more times"));

    full = true;
    EXPECT_EQ(errorOf(gameStart(1)), msg::ErrorReply::SERVER_ERROR);
    full = false;
    EXPECT_EQ(lines().size(), 3u) << "once more after it cleared";
}

// A request that the disk has no room for is answered as such, with the storage status, so that the game can name the
// cause; any other fault stays a plain 500.
TEST_F(ServerCopies, AFullDiskIsAnsweredAsSuch) {
    static std::atomic<int> fault;
    fault = 0;
    options.extraFeature = [](server::Registry& registry) {
        registry.onPlayerInfo.add([](server::Call&, msg::PlayerInfo&) {
            if (fault == 1) throw SQLite::Exception("database or disk is full", SQLITE_FULL);
            if (fault == 2)
                throw std::filesystem::filesystem_error("write", std::make_error_code(std::errc::no_space_on_device));
            if (fault == 3) throw SQLite::Exception("disk I/O error", SQLITE_IOERR);
        });
    };
    restart();
    signIn(credentials("ann"));
    const LogCapture log;
    const std::tuple<int, int, const char*> cases[] = {
        {1, 507, "The server's disk is full."},
        {2, 507, "The server's disk is full."},
        {3, 500, "The server could not carry out the request."},
    };
    for (const auto& [kind, status, text] : cases) {
        fault = kind;
        ++header.messageNumber;
        const server::Answer answer = service->post(msg::encodeRequest(header, msg::GetPlayerInfo()), from);
        EXPECT_EQ(answer.status, status) << kind;
        const auto reply = std::dynamic_pointer_cast<msg::ErrorReply>(msg::ReplyReader(answer.body).readReply());
        ASSERT_TRUE(reply) << kind;
        EXPECT_EQ(reply->error_code(), msg::ErrorReply::SERVER_ERROR);
        EXPECT_EQ(reply->message(), text);
    }
    fault = 0;
}

// One data folder serves one server: a second is refused, clearly, and the first goes on unharmed. A tool may still
// look into the database beside it.
TEST_F(ServerCopies, ASecondServerOnTheSameFolderIsRefused) {
    give(server::ITEM_TOKENS, 1000);
    try {
        server::Service second(options);
        ADD_FAILURE() << "a second server opened the folder";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("in use by another server (process "));
    }
    EXPECT_NO_THROW(server::Database(options.dataFolder).connection().exec("UPDATE wallets SET spins = 1"));
    give(server::ITEM_TOKENS, 1);
    EXPECT_EQ(info().coins(), 1001);
    restart();
    EXPECT_EQ(info().coins(), 1001) << "free once the first has stopped";
}

// A tool beside a running server never makes a database of its own where the server has none yet, which the server
// would then find half made as it opens; and its writes wait for the server's transactions rather than fail.
TEST_F(ServerCopies, AToolBesideTheServerMakesNoDatabaseAndWaitsItsTurn) {
    const ScratchFolder empty;
    EXPECT_THROW(server::Database::besideServer(empty.path), SQLite::Exception);
    EXPECT_FALSE(std::filesystem::exists(empty.path / "server.sqlite"));

    give(server::ITEM_TOKENS, 1);
    std::atomic<bool> writing = false;
    std::thread request([&] {
        service->transact([&](server::Call& call) {
            call.db.connection().exec("UPDATE wallets SET spins = 2");
            writing = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
    });
    while (!writing) std::this_thread::yield();
    SQLite::Database tool = server::Database::besideServer(options.dataFolder);
    EXPECT_NO_THROW(tool.exec("UPDATE wallets SET spins = spins + 1"));
    request.join();
    EXPECT_EQ(tool.execAndGet("SELECT spins FROM wallets").getInt(), 3) << "the tool wrote before the server's commit";
}

// Each file beside the database as a stranger may leave it, with the server stopped as a kill would stop it. Whatever
// is lost is told; nothing older than the copy is lost.
TEST_F(ServerCopies, DamageBesideTheDatabaseNeverLosesWhatTheCopyHolds) {
    const LogCapture log;
    signIn(credentials("bob"));
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 1000);
    restart(); // Copied at the stop; the later commits are in the journal alone.
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 725);
    const std::filesystem::path killed = folder.path / "killed";
    std::filesystem::copy(options.dataFolder, killed);
    service.reset();

    const std::pair<const char*, Damage> cases[] = {
        {"server.sqlite-wal", DAMAGES[0].second},
        {"server.sqlite-wal", [](std::string bytes) { return bytes.replace(0, 8, 8, 'x'); }},
        {"server.sqlite-shm", DAMAGES[0].second},
        {"server.sqlite-shm", DAMAGES[2].second},
        {"server.sqlite.backup", DAMAGES[0].second},
    };
    for (const auto& [name, how] : cases) {
        std::filesystem::remove_all(options.dataFolder);
        std::filesystem::copy(killed, options.dataFolder);
        ASSERT_TRUE(std::filesystem::exists(file(name))) << name;
        damage(file(name), how);
        restart();
        signIn(credentials("ann"));
        const int coins = info().coins();
        EXPECT_TRUE(coins == 1725 || coins == 1000) << name << ": " << coins;
        if (coins != 1725) {
            EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_RESTORED")) << name;
        }
        signIn(credentials("bob"));
        EXPECT_THAT(lossesTold(), testing::IsEmpty()) << name;
        // A damage now finds a sound copy.
        damageInARequest();
        signIn(credentials("ann"));
        EXPECT_GE(info().coins(), 1000) << name;
        service.reset();
    }
}

// A copy that cannot be brought back for now, as on a full disk, leaves every request refused; once it can, the next
// request finds it restored without waiting for the next start.
TEST_F(ServerCopies, ARestoreThatFailedIsTriedAgainByTheNextRequest) {
    const LogCapture log;
    give(server::ITEM_TOKENS, 1000);
    ASSERT_TRUE(service->backUp());
    give(server::ITEM_TOKENS, 725);
    std::filesystem::create_directories(file("server.sqlite.restoring") / "in the way");
    EXPECT_ANY_THROW(service->transact(
        [](server::Call&) { throw SQLite::Exception("database disk image is malformed", SQLITE_CORRUPT); }));
    EXPECT_EQ(errorOf(msg::GetPlayerInfo()), msg::ErrorReply::SERVER_ERROR);
    EXPECT_FALSE(service->backUp()) << "nothing is copied over the last copy meanwhile";
    std::filesystem::remove_all(file("server.sqlite.restoring"));
    signIn(credentials("ann"));
    EXPECT_EQ(info().coins(), 1000);
    EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_RESTORED"));
}

// The database's file replaced by a folder is a database lost: the copy comes back in its place.
TEST_F(ServerCopies, ADatabaseReplacedByAFolderIsRestored) {
    const LogCapture log;
    give(server::ITEM_TOKENS, 1000);
    service.reset();
    std::filesystem::remove(file());
    std::filesystem::create_directories(file() / "in the way");
    restart();
    signIn(credentials("ann"));
    EXPECT_EQ(info().coins(), 1000);
}

// Killed at any moment of a copy, while it is written or while it takes the last one's place, the server leaves its
// database and a copy that are sound, and the next start takes copies again.
TEST_F(ServerCopies, AKillInTheMiddleOfACopyLeavesBothSound) {
    service.reset();
    std::mt19937 random(7);
    int killedWhileCopying = 0;
    for (int kill = 0; kill < 12; ++kill) {
        int copying[2];
        ASSERT_EQ(pipe(copying), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            server::Service server(options);
            server.transact([](server::Call& call) {
                call.db.connection().exec("CREATE TABLE IF NOT EXISTS ballast (bytes BLOB)");
                call.db.run("INSERT INTO ballast VALUES (?)", server::Blob{std::string(1 << 20, 'x')});
            });
            for (bool first = true;; first = false) {
                server.transact(
                    [](server::Call& call) { call.db.connection().exec("UPDATE ballast SET bytes = bytes || 'y'"); });
                if (first && write(copying[1], "c", 1) != 1) _exit(1);
                server.backUp();
            }
        }
        char started = 0;
        ASSERT_EQ(read(copying[0], &started, 1), 1);
        close(copying[0]);
        close(copying[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 30));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        killedWhileCopying += std::filesystem::exists(file("server.sqlite.backup-draft")) ? 1 : 0;
        for (const char* name : {"server.sqlite", "server.sqlite.backup"}) {
            if (!std::filesystem::exists(file(name))) continue;
            SQLite::Database copy(file(name), SQLite::OPEN_READONLY);
            EXPECT_EQ(copy.execAndGet("PRAGMA quick_check").getString(), "ok") << name << " after kill " << kill;
        }
        // Its journal too, as the last commits left it.
        const LogCapture log;
        { const server::Database opened(options.dataFolder); }
        EXPECT_FALSE(log.contains("damaged")) << "after kill " << kill;
    }
    std::cout << killedWhileCopying << " of 12 kills came while a copy was written\n";
    EXPECT_GT(killedWhileCopying, 0);
    const LogCapture log;
    restart();
    signIn(credentials("ann"));
    EXPECT_FALSE(log.contains("damaged"));
    give(server::ITEM_TOKENS, 1);
    EXPECT_TRUE(service->backUp());
    EXPECT_FALSE(std::filesystem::exists(file("server.sqlite.backup-draft")));
}

// A damage found in the middle of a sync of fifty games undoes all of it; sent again, as the device does, the sync
// credits each game once on the restored database.
TEST_F(ServerCopies, ADamageInTheMiddleOfASyncUndoesItAndItsRetryCountsOnce) {
    static int endsBeforeDamage;
    endsBeforeDamage = -1;
    options.extraFeature = [](server::Registry& registry) {
        registry.onGameEnd.add([](server::Call&, const server::Game&, const msg::GameEnd&, msg::GameEndReply&) {
            if (endsBeforeDamage >= 0 && endsBeforeDamage-- == 0) {
                throw SQLite::Exception("database disk image is malformed", SQLITE_CORRUPT);
            }
        });
    };
    restart();
    signIn(credentials("ann"));
    reach(6);
    const int coins = info().coins();
    ASSERT_TRUE(service->backUp());
    msg::SyncOfflinePlay sync;
    for (int hole = 6; hole < 56; ++hole) {
        auto& session = *sync.add_offline_games();
        *session.mutable_start() = gameStart(hole);
        *session.mutable_end() = gameEnd(hole, 3);
        session.set_timestamp(static_cast<double>(now - (56 - hole) * MINUTE));
    }
    const LogCapture log;
    endsBeforeDamage = 25;
    EXPECT_EQ(errorOf(sync), msg::ErrorReply::SERVER_ERROR);
    EXPECT_EQ(info().current_hole(), 6);
    EXPECT_EQ(info().coins(), coins);
    EXPECT_EQ(ask<msg::SyncOfflinePlayReply>(sync).new_tokens(), 50 * (10 + 15 + 25));
    EXPECT_EQ(info().current_hole(), 56);
    EXPECT_EQ(ask<msg::SyncOfflinePlayReply>(sync).new_tokens(), 0);
    EXPECT_TRUE(log.contains("it is restored from its copy"));
}

// A start that dies after it restored the copy, before the players' accounts knew of the loss, leaves the telling to
// the next start.
TEST_F(ServerCopies, AStartThatDiesAfterARestoreLeavesTheTellingToTheNext) {
    static bool dies;
    dies = false;
    options.extraFeature = [](server::Registry& registry) {
        registry.onStart.add([](server::Call&) {
            if (dies) throw std::runtime_error("killed");
        });
    };
    restart();
    ASSERT_NO_FATAL_FAILURE(annGainsSinceTheCopy());
    const std::filesystem::path killed = folder.path / "killed";
    std::filesystem::copy(options.dataFolder, killed);
    service.reset();
    std::filesystem::remove_all(options.dataFolder);
    std::filesystem::copy(killed, options.dataFolder);
    std::filesystem::remove(file("server.sqlite-wal"));
    damage(file(), DAMAGES[2].second);

    const LogCapture log;
    dies = true;
    EXPECT_THROW(restart(), std::runtime_error);
    dies = false;
    restart();
    signIn(credentials("ann"));
    EXPECT_EQ(info().coins(), 1000);
    EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_RESTORED"));
    signIn(credentials("bob"));
    EXPECT_THAT(lossesTold(), testing::IsEmpty());
    restart();
    signIn(credentials("ann"));
    EXPECT_THAT(lossesTold(), testing::ElementsAre("SERVER_RESTORED")) << "told once";
}

// Each text's statement is prepared once and kept, and still serves a use of the same text inside a loop over its
// rows, and every use after one that failed.
TEST(ServerStatements, OneKeptForItsTextServesNestedUsesAndUsesAfterAFailure) {
    server::Database db({});
    db.connection().exec("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT NOT NULL)");
    for (int a = 1; a <= 3; ++a) db.run("INSERT INTO t VALUES (?, ?)", a, std::to_string(a * 10));

    std::string pairs;
    const char* const from = "SELECT a FROM t WHERE a >= ? ORDER BY a";
    for (auto outer = db.query(from, 1); outer.executeStep();) {
        for (auto inner = db.query(from, outer.getColumn(0).getInt()); inner.executeStep();) {
            pairs += std::to_string(outer.getColumn(0).getInt()) + std::to_string(inner.getColumn(0).getInt()) + " ";
        }
    }
    EXPECT_EQ(pairs, "11 12 13 22 23 33 ");

    EXPECT_THROW(db.run("INSERT INTO t VALUES (?, ?)", 1, "taken"), SQLite::Exception);
    EXPECT_EQ(db.run("INSERT INTO t VALUES (?, ?)", 4, "40"), 1);
    EXPECT_EQ(db.text("SELECT b FROM t WHERE a = ?", 4), "40");
    EXPECT_EQ(db.text("SELECT b FROM t WHERE a = ?", 9), std::nullopt) << "a value of the last use stayed bound";
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 4);
}
