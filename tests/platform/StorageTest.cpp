// Files, zip archives and object stores.
#include "base/Digest.h"
#include "base/Text.h"
#include "platform/ObjectStore.h"
#include "platform/Zip.h"
#include "support/LogCapture.h"
#include "support/PlatformFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

using Storage = PlatformFixture;
using Protection = ObjectStore::Protection;

Value everyKind() {
    return Value::Object{{"null", nullptr},
                         {"flag", false},
                         {"number", -2.5},
                         {"text", "secret grüß"},
                         {"date", Date{1234567890123}},
                         {"bytes", Bytes{0, 255}},
                         {"list", Value::Array{Value::Record{"GameEnd", {8, 1}}, Value(), Value::Object()}}};
}

TEST_F(Storage, StoresKeepEveryKindOfValueAndAnEncryptedOneHidesIt) {
    for (const Protection protection : {Protection::Plain, Protection::Encrypted}) {
        ObjectStore::open("../player", protection)->data() = everyKind();
        ObjectStore::flushAll();
        ObjectStore::closeAll();
        EXPECT_EQ(ObjectStore::open("../player", protection)->data(), everyKind());
    }
    const Path stores = dataDir() / "stores";
    EXPECT_TRUE(Text::contains(Files::readText(stores / "..%2Fplayer.store").value(), "secret"));
    EXPECT_FALSE(Text::contains(Files::readText(stores / "..%2Fplayer.sealed").value(), "secret"));
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(stores / "key").permissions(), perms::owner_read | perms::owner_write);
}

TEST_F(Storage, AStoreOfTheFirstFormatStillLoads) {
    const char* file = "UEVMTU8tU1RPUkUtMQrR2DwT2nWLhVNd4LMDKbvKBwEAAAABAAAAYQYCAAAAAwUBAAAAYg==";
    Files::write(dataDir() / "stores/old.store", Digest::fromBase64(file).value());
    EXPECT_EQ(ObjectStore::open("old")->data()["a"], Value(Value::Array{true, "b"}));
}

TEST_F(Storage, ADamagedStoreIsSetAsideAndNeverOverwritten) {
    for (const auto& [protection, name] :
         {std::pair(Protection::Plain, "a.store"), {Protection::Encrypted, "a.sealed"}}) {
        const Path file = dataDir() / "stores" / name;
        for (const char* suffix : {".damaged-1", ".damaged-2"}) {
            ObjectStore::open("a", protection)->data().set("tokens", 100);
            ObjectStore::flushAll();
            ObjectStore::closeAll();
            Bytes damaged = Files::read(file).value();
            damaged.back() ^= 1;
            Files::write(file, damaged);
            // A sealed store's copy would bring it back.
            if (protection == Protection::Encrypted) Files::write(file.string() + ".backup", damaged);

            const LogCapture log;
            EXPECT_EQ(ObjectStore::open("a", protection)->data().size(), 0u);
            EXPECT_TRUE(log.contains("damaged"));
            EXPECT_EQ(Files::read(file.string() + suffix), damaged);
        }
    }
}

// What a disk or a hand does to a file of the stores.
const std::pair<const char*, std::optional<Bytes> (*)(Bytes)> DAMAGES[] = {
    {"a flipped bit",
     [](Bytes bytes) -> std::optional<Bytes> {
         bytes[bytes.size() / 2] ^= 0x10;
         return bytes;
     }},
    {"half",
     [](Bytes bytes) -> std::optional<Bytes> {
         bytes.resize(bytes.size() / 2);
         return bytes;
     }},
    {"nothing", [](Bytes) -> std::optional<Bytes> { return Bytes(); }},
    {"random bytes", [](Bytes bytes) -> std::optional<Bytes> { return Digest::secretBytes(bytes.size()); }},
    {"no file at all", [](Bytes) -> std::optional<Bytes> { return std::nullopt; }},
};

// A sealed store of 1750 tokens, written anew; the bytes of each file of it, by name.
std::map<std::string, Bytes> writeSealedStore(const Path& stores) {
    ObjectStore::closeAll();
    Files::remove(stores);
    ObjectStore::open("a", Protection::Encrypted)->data().set("tokens", 1750);
    ObjectStore::flushAll();
    ObjectStore::closeAll();
    std::map<std::string, Bytes> files;
    for (const char* name : {"key", "key.backup", "a.sealed", "a.sealed.backup"}) {
        files[name] = Files::read(stores / name).value();
    }
    return files;
}

void damageFile(const Path& file, std::optional<Bytes> (*damage)(Bytes)) {
    const std::optional<Bytes> broken = damage(Files::read(file).value());
    if (broken) {
        Files::write(file, *broken);
    } else {
        Files::remove(file);
    }
}

// The key and each sealed store are kept twice: one damaged file is read from the other and mended, set aside first, so
// that a second damage later, to the other file, is read too. An older folder, whose key and store have no copy, opens.
TEST_F(Storage, OneDamagedFileOfTheKeyOrASealedStoreIsReadFromItsCopy) {
    const Path stores = dataDir() / "stores";
    const std::pair<const char*, const char*> pairs[] = {{"key", "key.backup"}, {"a.sealed", "a.sealed.backup"}};
    for (const auto& [first, second] : pairs) {
        for (const char* damaged : {first, second}) {
            const char* other = damaged == first ? second : first;
            for (const auto& [how, damage] : DAMAGES) {
                SCOPED_TRACE(fmt::format("{} holding {}", damaged, how));
                const std::map<std::string, Bytes> sound = writeSealedStore(stores);
                damageFile(stores / damaged, damage);
                const std::optional<Bytes> broken = Files::read(stores / damaged);

                EXPECT_EQ(ObjectStore::open("a", Protection::Encrypted)->data()["tokens"], Value(1750));
                EXPECT_THAT(ObjectStore::takeSetAside(Protection::Encrypted), testing::IsEmpty());
                EXPECT_EQ(Files::read(stores / (std::string(damaged) + ".damaged-1")), broken);
                EXPECT_EQ(Files::read(stores / "key"), sound.at("key"));

                ObjectStore::closeAll();
                damageFile(stores / other, damage);
                EXPECT_EQ(ObjectStore::open("a", Protection::Encrypted)->data()["tokens"], Value(1750));
                EXPECT_THAT(ObjectStore::takeSetAside(Protection::Encrypted), testing::IsEmpty());
            }
        }
    }
    SCOPED_TRACE("an older folder");
    const std::map<std::string, Bytes> sound = writeSealedStore(stores);
    Files::remove(stores / "key.backup");
    Files::remove(stores / "a.sealed.backup");
    EXPECT_EQ(ObjectStore::open("a", Protection::Encrypted)->data()["tokens"], Value(1750));
    ObjectStore::closeAll();
    EXPECT_EQ(Files::read(stores / "key.backup"), sound.at("key.backup"));
    Files::remove(stores / "key");
    Files::remove(stores / "a.sealed");
    EXPECT_EQ(ObjectStore::open("a", Protection::Encrypted)->data()["tokens"], Value(1750));
}

// With both files of a pair damaged, the store starts empty and is told of once; the files are kept as they were
// found, the store with the key that did not open it, and no key is ever written over.
TEST_F(Storage, ASealedStoreThatOpensFromNeitherCopyIsSetAsideWithItsKey) {
    const Path stores = dataDir() / "stores";
    for (const char* damaged : {"key", "a.sealed"}) {
        const bool keyBroken = std::string_view(damaged) == "key";
        for (const auto& [how, damage] : DAMAGES) {
            SCOPED_TRACE(fmt::format("{} and its copy holding {}", damaged, how));
            // A store of which neither file is there is a new one.
            if (!keyBroken && std::string_view(how) == "no file at all") continue;
            const std::map<std::string, Bytes> sound = writeSealedStore(stores);
            damageFile(stores / damaged, damage);
            damageFile(stores / (std::string(damaged) + ".backup"), damage);
            const std::optional<Bytes> broken = Files::read(stores / damaged);

            EXPECT_EQ(ObjectStore::open("a", Protection::Encrypted)->data().size(), 0u);
            EXPECT_EQ(Files::read(stores / "a.sealed.damaged-1"), keyBroken ? sound.at("a.sealed") : broken);
            EXPECT_EQ(Files::read(stores / "a.sealed.damaged-1.key"), keyBroken ? broken : sound.at("key"));
            EXPECT_EQ(ObjectStore::takeSetAside(Protection::Encrypted), std::vector{stores / "a.sealed"});
            EXPECT_THAT(ObjectStore::takeSetAside(Protection::Encrypted), testing::IsEmpty());

            ObjectStore::open("a", Protection::Encrypted)->data().set("tokens", 750);
            ObjectStore::flushAll();
            ObjectStore::closeAll();
            EXPECT_EQ(ObjectStore::open("a", Protection::Encrypted)->data()["tokens"], Value(750));
            const std::optional<Bytes> keyBefore = keyBroken ? broken : sound.at("key");
            if (Files::read(stores / "key") != keyBefore) {
                EXPECT_EQ(Files::read(stores / "key.damaged-1"), keyBefore);
            }
        }
    }
}

// The reserve is room of the disk, not a file with holes; once given up, it lets the stores be rewritten as often as
// they need while they do not grow beyond it, and only once does the game hear of it.
TEST_F(Storage, AFullDiskGivesUpTheReserveToWriteTheStores) {
    Files::keepReserve();
    struct stat reserve {};
    ASSERT_EQ(::stat((dataDir() / "reserve").c_str(), &reserve), 0);
    EXPECT_GE(static_cast<uint64_t>(reserve.st_blocks) * 512, Files::RESERVE_BYTES);

    Files::fillDisk(1);
    const Ref<ObjectStore> store = ObjectStore::open("player");
    EXPECT_THROW(Files::write(dataDir() / "elsewhere", Bytes(10)), DiskFull);
    for (int hole = 1; hole <= 50; ++hole) {
        store->data().set("won", Value::Array(hole, Value(Bytes(1000))));
        EXPECT_NO_THROW(store->flush()) << hole;
        store->data().set("life", hole);
        store->flushInBackground();
        ObjectStore::waitForWrites();
        EXPECT_FALSE(store->takeFailedWrite()) << hole;
    }
    EXPECT_FALSE(Files::exists(dataDir() / "reserve"));
    EXPECT_TRUE(ObjectStore::takeReserveUsed());
    EXPECT_FALSE(ObjectStore::takeReserveUsed());
    ObjectStore::closeAll();
    EXPECT_EQ(ObjectStore::open("player")->data()["life"], Value(50));

    // Nothing is left to give up.
    store->data().set("won", Bytes(2 * Files::RESERVE_BYTES));
    EXPECT_THROW(store->flush(), DiskFull);
    EXPECT_FALSE(ObjectStore::takeReserveUsed());
}

TEST_F(Storage, AFailedFlushKeepsTheOldFileAndIsTriedAgain) {
    const Ref<ObjectStore> store = ObjectStore::open("a");
    const Path file = dataDir() / "stores/a.store";
    store->data().set("tokens", 1);
    store->flush();
    const std::optional<Bytes> before = Files::read(file);

    const Path obstacle = file.string() + ".new";
    std::filesystem::create_directory(obstacle);
    EXPECT_NO_THROW(store->flush()) << "nothing changed, so nothing is written";
    store->data().set("tokens", 2);
    EXPECT_THROW(store->flush(), FileError);
    EXPECT_EQ(Files::read(file), before);

    Files::remove(obstacle);
    store->flush();
    EXPECT_NE(Files::read(file), before);
    store->clear();
    EXPECT_FALSE(Files::exists(file));
}

TEST_F(Storage, AnAskedForFailureHitsItsWriteAndLeavesTheOldFileWhole) {
    const Path file = dataDir() / "saves/a";
    Files::write(file, toBytes("old"));
    for (const bool onward : {false, true}) {
        Files::failWrites(2, onward);
        Files::write(file, toBytes("first"));
        std::string kept = "first";
        std::vector<bool> failed;
        for (const std::string contents : {"second", "third", "fourth"}) {
            try {
                Files::write(file, toBytes(contents));
                kept = contents;
                failed.push_back(false);
            } catch (const FileError& error) {
                EXPECT_TRUE(Text::contains(error.what(), "No space left")) << error.what();
                failed.push_back(true);
            }
            EXPECT_EQ(Files::readText(file), kept) << "a failed write must leave the last good file whole";
        }
        const std::vector<bool> expected = onward ? std::vector{true, true, true} : std::vector{true, false, false};
        EXPECT_EQ(failed, expected);
        EXPECT_EQ(Files::list(file.parent_path()), std::vector{file}) << "no draft is left behind";
        EXPECT_EQ(Files::writeCount(), 4);
    }
    Files::failWrites(0, false);
    Files::write(file, toBytes("new"));
    EXPECT_EQ(Files::readText(file), "new");
}

// A write in the background: its failure is told by the store's next one, which writes the data again, and a
// store's writes land in the order asked, before a flush or a clear of its own.
TEST_F(Storage, AWriteInTheBackgroundLandsInOrderAndItsFailureIsToldNextTime) {
    const Ref<ObjectStore> store = ObjectStore::open("a");
    const Path file = dataDir() / "stores/a.store";
    const auto tokensOnDisk = [&] {
        ObjectStore::closeAll();
        return ObjectStore::open("a")->data()["tokens"].asInt();
    };
    for (int tokens = 1; tokens <= 20; ++tokens) {
        store->data().set("tokens", tokens);
        store->flushInBackground();
    }
    EXPECT_EQ(tokensOnDisk(), 20);

    const Ref<ObjectStore> reopened = ObjectStore::open("a");
    const Path obstacle = file.string() + ".new";
    std::filesystem::create_directory(obstacle);
    reopened->data().set("tokens", 21);
    EXPECT_NO_THROW(reopened->flushInBackground());
    ObjectStore::waitForWrites();
    EXPECT_THROW(reopened->flushInBackground(), FileError) << "the last write failed";
    Files::remove(obstacle);
    // Writes again what failed, once the writes asked before are done.
    ObjectStore::flushAll();
    EXPECT_NO_THROW(reopened->flushInBackground());
    EXPECT_EQ(tokensOnDisk(), 21);

    const Ref<ObjectStore> cleared = ObjectStore::open("a");
    cleared->data().set("tokens", 22);
    cleared->flushInBackground();
    cleared->clear();
    ObjectStore::flushAll();
    EXPECT_FALSE(Files::exists(file)) << "a write still waiting brought the file back";
}

// Under the virtual clock a turn waits for a write whose completion is asked for; that wait is the disk's, and the
// saves' own work leaves it out. The disk holds the write from the moment it is delivered, long enough that a loaded
// machine's delay in reaching the wait is a small part of it.
TEST_F(Storage, AWaitForTheDiskIsNotCountedAsTheSavesOwnWork) {
    const Ref<ObjectStore> store = ObjectStore::open("slow");
    const Path draft = dataDir() / "stores/slow.store.new";
    std::filesystem::create_directories(draft.parent_path());
    // The writer cannot open a pipe until someone reads it: a disk that takes its time.
    ASSERT_EQ(::mkfifo(draft.c_str(), 0600), 0);
    constexpr auto HELD = std::chrono::milliseconds(200);
    std::promise<void> delivering;
    std::thread disk([&, delivered = delivering.get_future()] {
        delivered.wait();
        std::this_thread::sleep_for(HELD);
        const int reading = ::open(draft.c_str(), O_RDONLY);
        char buffer[4096];
        while (reading >= 0 && ::read(reading, buffer, sizeof buffer) > 0) {
        }
        if (reading >= 0) ::close(reading);
    });
    const ObjectStore::Statistics before = ObjectStore::statistics();
    bool told = false;
    store->data().set("tokens", 1);
    store->flushInBackground([&] { told = true; });
    delivering.set_value();
    ObjectStore::deliverWrites();
    disk.join();
    const ObjectStore::Statistics after = ObjectStore::statistics();
    EXPECT_TRUE(told);
    EXPECT_EQ(after.waits, before.waits + 1);
    EXPECT_GE(after.waitMilliseconds - before.waitMilliseconds, 0.75 * HELD.count());
    EXPECT_LT(after.milliseconds - before.milliseconds, 0.5 * HELD.count()) << "the wait was counted as the save's";
    // A pipe takes no sync, so the write failed and is told at the next save.
    ::unlink(draft.c_str());
    EXPECT_THROW(store->flushInBackground(), FileError);
    ObjectStore::flushAll();
}

TEST_F(Storage, CutOrHostileEncodingsAreRefused) {
    const Bytes whole = serialize(everyKind());
    for (size_t size = 0; size < whole.size(); ++size) EXPECT_FALSE(deserialize(ByteView(whole).first(size))) << size;
    Bytes bottomless;
    for (int depth = 0; depth < 100'000; ++depth) bottomless.insert(bottomless.end(), {6, 1, 0, 0, 0});
    EXPECT_FALSE(deserialize(bottomless));
}

TEST_F(Storage, OutsideNamesCannotLeaveTheirFolder) {
    EXPECT_EQ(Files::resolveInside("/data", "a/../b/c.png"), Path("/data/b/c.png"));
    for (const char* name : {"", ".", "..", "../x", "a/../../x", "a/..", "/etc/passwd"}) {
        EXPECT_EQ(Files::resolveInside("/data", name), std::nullopt) << name;
    }
}

TEST_F(Storage, ASecondProcessCannotLockTheDataFolder) {
    ASSERT_TRUE(Files::lockDataDir());
    if (fork() == 0) _exit(Files::lockDataDir() ? 1 : 0);
    int status = -1;
    wait(&status);
    EXPECT_EQ(status, 0);
}

// What folderProblem says of each folder, asked by a process that permissions bind: root is let into any folder.
std::vector<std::string> problemsAsAUser(const std::vector<Path>& folders) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    if (fork() == 0) {
        constexpr uid_t NOBODY = 65534;
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(1);
        std::string answers;
        for (const Path& folder : folders) answers += Files::folderProblem(folder).value_or("fine") + "\n";
        _exit(write(pipeEnds[1], answers.data(), answers.size()) == static_cast<ssize_t>(answers.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string answers;
    char buffer[256];
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) answers.append(buffer, count);
    close(pipeEnds[0]);
    int status = -1;
    wait(&status);
    EXPECT_EQ(status, 0);
    return Text::split(Text::trimmed(answers), "\n");
}

TEST_F(Storage, AFolderThatCannotBeUsedIsToldForWhatItIs) {
    namespace fs = std::filesystem;
    const Path root = Files::dataDir() / "places";
    for (const char* folder : {"shut/inner", "readable", "open"}) fs::create_directories(root / folder);
    Files::write(root / "plain", Bytes{1});
    // Only the owner may enter "shut", and the user who asks is not its owner.
    fs::permissions(Files::dataDir(), fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(root, fs::perms::all);
    fs::permissions(root / "shut", fs::perms::owner_all);
    fs::permissions(root / "readable",
                    fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
    fs::permissions(root / "open", fs::perms::all);
    EXPECT_THAT(problemsAsAUser({root / "shut/inner", root / "shut", root / "readable", root / "plain/inner",
                                 root / "plain", root / "open/new"}),
                testing::ElementsAre("cannot be reached: Permission denied", "cannot be entered: Permission denied",
                                     "takes no new files: Permission denied", "cannot be made: Not a directory",
                                     "is a file, not a folder", "fine"));
}

TEST_F(Storage, ZipArchivesComeBackWholeOrNotAtAll) {
    Bytes archive = Zip::write({{"a/hole.json", toBytes("some text")}, {"empty", {}}});
    const std::vector<Zip::Entry> entries = Zip::read(archive).value();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a/hole.json");
    EXPECT_EQ(viewAsText(entries[0].bytes), "some text");

    EXPECT_FALSE(Zip::read(ByteView(archive).first(archive.size() / 2)));
    archive[viewAsText(archive).find("hole.json") + 12] ^= 1;
    EXPECT_FALSE(Zip::read(archive));
}

TEST_F(Storage, AZipEntryThatOverstatesItsSizeIsRefused) {
    Bytes archive = Zip::write({{"hole.json", toBytes("some text")}});
    // The unpacked size, in the entry's own header and in the archive's directory: 400 MB from a few bytes.
    for (const auto& [mark, offset] : {std::pair("PK\3\4", 22), std::pair("PK\1\2", 24)}) {
        const size_t at = viewAsText(archive).find(mark) + offset;
        archive[at + 3] = 0x19;
    }
    const auto peakMemory = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss; // In kilobytes.
    };
    const long before = peakMemory();
    EXPECT_FALSE(Zip::read(archive));
    EXPECT_LT(peakMemory() - before, 64 * 1024);
}

} // namespace
