// Downloading, recording, unzipping and waiting for the files of the asset server.
#include "pelmo/net/downloads/AssetDownloads.h"
#include "base/Json.h"
#include "net/ScriptedFixture.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/AppFlows.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Zip.h"

using testing::ElementsAre;
using testing::EndsWith;

namespace {

// Runs the downloader against a scripted server and checks what was requested, what lies in the
// cache and what was recorded. A test sets the server's files, offers a list and waits through
// callAfterDownloadComplete while the clock is stepped. A restart with a fresh server shows which
// files the records make the client ask for again. LoadingLine plugs itself in to collect the
// progress texts, so it must be plugged before the wait begins.
struct LoadingLine : AppFlows {
    LoadingLine() { plug(*this); }
    void setLoadingText(const std::string& text) override { texts.push_back(text); }

    std::vector<std::string> texts;
};

class Downloading : public ScriptedFixture {
protected:
    static void offer(std::string_view list) { AssetDownloads::addAssets(Json::parse(list).value()); }

    // Offers a server's list and lets every download and unzip finish.
    void download(std::string_view list) {
        offer(list);
        // No one needs to be told of the end here; the three seconds that follow leave time for
        // the optional files as well.
        AssetDownloads::callAfterDownloadComplete({});
        advanceSeconds(3);
    }

    static std::string zipOf(const std::string& name, std::string_view content) {
        return std::string(viewAsText(platform::Zip::write({{name, toBytes(content)}})));
    }

    // Looks in the cache folder alone, whereas GameAssets::readText can fall back on a packaged
    // file of the same name.
    static bool inCache(const std::string& name) { return platform::Files::exists(GameAssets::cacheDir() / name); }
};

TEST_F(Downloading, TheWaitEndsBetweenTheRequiredAndTheOptionalFiles) {
    LoadingLine line;
    // Each file holds its own server path, so its content tells later which one was fetched.
    for (const char* name : {"a.txt", "elsewhere/b.txt", "c_etc1.atf", "d.txt"}) server.setFile(name, name);
    offer(R"([{"filename": "c.atf", "version": 7}, {"filename": "a.txt", "required": true},
              {"filename": "d.txt", "version": 1}, {"filename": "d.txt", "version": 2}, {"filename": "course_3.zip"},
              {"filename": "b.txt", "source": "elsewhere/b.txt", "required": true}])");
    std::vector<bool> presentAtTheEnd;
    AssetDownloads::callAfterDownloadComplete([&] {
        // Must look inside the callback: afterwards the optional c.atf would be there too, and the
        // order could not be seen.
        for (const char* name : {"a.txt", "b.txt", "c.atf"}) presentAtTheEnd.push_back(inCache(name));
    });
    advanceSeconds(3);

    EXPECT_THAT(presentAtTheEnd, ElementsAre(true, true, false));
    // Required files come first, the last listed before the others. The texture is requested under
    // its _etc1 name but stored as c.atf, d.txt is fetched once in its newer version, and
    // course_3.zip is not requested at all.
    EXPECT_THAT(server.fetched(), ElementsAre("elsewhere/b.txt", "a.txt", "c_etc1.atf?version=7", "d.txt?version=2"));
    EXPECT_EQ(GameAssets::readText("c.atf"), "c_etc1.atf");
    ASSERT_GE(line.texts.size(), 3u);
    // Two required files make steps of half: none, one, then both.
    EXPECT_THAT(std::span(line.texts).first(3), ElementsAre(EndsWith("  [0%]"), EndsWith("[50%]"), EndsWith("[100%]")));
}

TEST_F(Downloading, ArchivesAreUnpackedAndNothingIsFetchedTwice) {
    constexpr const char* LIST = R"([{"filename": "stored.zip", "version": 1}, {"filename": "strings.json"},
                                     {"filename": "direct.zip", "source": "a/direct.zip"}])";
    server.setFile("stored.zip", zipOf("art/one.txt", "one"));
    server.setFile("a/direct.zip", zipOf("two.txt", "two"));
    server.setFile("strings.json", R"({"en-US": {"RETRY": "AGAIN"}})");
    download(LIST);
    EXPECT_EQ(GameAssets::readText("art/one.txt"), "one");
    EXPECT_EQ(GameAssets::readText("two.txt"), "two");
    // The archives are deleted once unpacked, so only their records can keep them from being
    // fetched again.
    EXPECT_FALSE(inCache("stored.zip") || inCache("direct.zip"));
    EXPECT_EQ(L["RETRY"], "AGAIN");

    // The next start, with the game's own server on another port.
    ScriptedServer restarted;
    connectTo(restarted.url());
    restartCore();
    // A record that is plain text cannot be read; init() drops it, which leaves the three real
    // ones.
    LocalStorage::GameData().edit("Assets").set("stray", "no record");
    AssetDownloads::init();
    EXPECT_EQ(LocalStorage::GameData()["Assets"].size(), 3u);
    download(LIST);
    download(R"([{"filename": "stored.zip", "version": 2}])");
    // The unchanged list causes no request. The new version does, and it is noted although this
    // server does not hold the file.
    EXPECT_THAT(restarted.fetched(), ElementsAre("stored.zip?version=2"));
}

TEST_F(Downloading, WhatFailsLeavesNeitherRecordNorFile) {
    server.setFile("old.txt", "old");
    download(R"([{"filename": "old.txt"}, {"filename": "dropped.txt", "source": "old.txt"}])");
    ASSERT_TRUE(inCache("old.txt") && inCache("dropped.txt"));

    AssetDownloads::deleteAssets(Value::Array{"dropped.txt"});
    server.setFile("changed.json", "{}");
    server.setFile("strings/en-US.json", R"({"cut": "sho)");
    server.setFile("broken.zip", "no archive");
    server.setFile("climbing.zip", zipOf("../out.txt", "out"));
    // A file stands where the folder should be, so the write fails.
    platform::Files::write(GameAssets::cacheDir() / "blocked", viewAsBytes("in the way"));
    // Each entry fails in its own way: no such source, a wrong checksum, cut-off JSON, a broken
    // archive, a path out of the cache inside an archive or in the list itself, and a folder that
    // cannot be made. The new source for old.txt costs it the copy it had.
    download(R"([{"filename": "old.txt", "source": "gone.txt"}, {"filename": "changed.json", "md5": "0123"},
                 {"filename": "strings/en-US.json"}, {"filename": "broken.zip"}, {"filename": "climbing.zip"},
                 {"filename": "../out.txt", "source": "old.txt"},
                 {"filename": "blocked/in.txt", "source": "old.txt"}])");

    EXPECT_EQ(Json::write(LocalStorage::GameData()["Assets"]), "{}");
    for (const char* name : {"old.txt", "dropped.txt", "changed.json", "broken.zip", "../out.txt", "blocked/in.txt"}) {
        EXPECT_FALSE(inCache(name)) << name;
    }
    // The cut-off strings were not kept, so the packaged ones are read.
    EXPECT_EQ(GameAssets::readText("strings/en-US.json"), GameAssets::readPackagedText("strings/en-US.json"));
}

// A file that fails its check would fail it again: it is fetched once a day at most, until a new version comes.
// A file that did not come at all, or that a disk did not take, is asked for at the next launch.
TEST_F(Downloading, AFileThatFailsItsCheckIsFetchedAgainOnlyADayLater) {
    constexpr const char* LIST = R"([{"filename": "changed.json", "md5": "0123"}, {"filename": "climbing.zip"},
                                     {"filename": "direct.zip", "source": "a/climbing.zip"}, {"filename": "late.txt"},
                                     {"filename": "walled.zip"}])";
    server.setFile("changed.json", "{}");
    server.setFile("climbing.zip", zipOf("../out.txt", "out"));
    server.setFile("a/climbing.zip", zipOf("../out.txt", "out"));
    server.setFile("walled.zip", zipOf("blocked/in.txt", "in"));
    // A file stands where the folder should be, so the write fails.
    platform::Files::write(GameAssets::cacheDir() / "blocked", viewAsBytes("in the way"));
    download(LIST);
    EXPECT_THAT(server.fetched(),
                ElementsAre("changed.json", "climbing.zip", "a/climbing.zip", "late.txt", "walled.zip"));
    // With the obstacle gone, walled.zip can be unpacked at the next launch.
    platform::Files::remove(GameAssets::cacheDir() / "blocked");

    // Each launch gets a new server that holds only the two files that should recover. Requests
    // for files it lacks are listed too, so the result shows what the client chose to ask for.
    const auto fetchedAtTheNextLaunch = [&](const char* list) {
        ScriptedServer restarted;
        restarted.setFile("late.txt", "late");
        restarted.setFile("walled.zip", zipOf("blocked/in.txt", "in"));
        connectTo(restarted.url());
        restartCore();
        AssetDownloads::init();
        download(list);
        return restarted.fetched();
    };
    // The three that failed their check are held back for the day; the missing file and the one
    // the disk refused are not.
    EXPECT_THAT(fetchedAtTheNextLaunch(LIST), ElementsAre("late.txt", "walled.zip"));
    EXPECT_EQ(GameAssets::readText("blocked/in.txt"), "in");
    platform::Clock::advance(23 * 3'600'000.0);
    EXPECT_THAT(fetchedAtTheNextLaunch(LIST), ElementsAre());
    // Only 23 hours have passed, but the new version lifts the hold.
    EXPECT_THAT(fetchedAtTheNextLaunch(R"([{"filename": "changed.json", "md5": "0123", "version": "2"}])"),
                ElementsAre("changed.json?version=2"));
    platform::Clock::advance(2 * 3'600'000.0);
    // 23 + 2 = 25 hours, so the day is over and the three are tried again. The other two are
    // stored by now and not requested.
    EXPECT_THAT(fetchedAtTheNextLaunch(LIST), ElementsAre("changed.json", "climbing.zip", "a/climbing.zip"));
}

TEST_F(Downloading, HoleSettingsApplyAtOnceAndAreVerifiedWhenReadAgain) {
    server.setFile("hole_layouts.json", R"({"holes": [{"id": 9999, "layouts": [1]}]})");
    download(R"([{"filename": "hole_layouts.json"}])");
    EXPECT_TRUE(GameSettings::Holes.contains(9999));

    std::vector<bool> delivered;
    const auto read = [&] {
        // The pointer is null when the file cannot be delivered; the list keeps it as true or
        // false.
        AssetDownloads::getData("hole_layouts.json", [&](const Bytes* bytes) { delivered.push_back(bytes); });
        stepFrames(3);
    };
    read();
    // Still valid JSON, but not what was downloaded. The next read must notice that, deliver
    // nothing and drop both file and record.
    platform::Files::write(GameAssets::cacheDir() / "hole_layouts.json", viewAsBytes("{}"));
    read();
    EXPECT_THAT(delivered, ElementsAre(true, false));
    EXPECT_FALSE(DownloadedAsset::stored("hole_layouts.json") || inCache("hole_layouts.json"));
}

TEST_F(Downloading, ThePlayerMayWaitOnOrGiveUpOnAStalledFile) {
    // No answer ever comes, so only the time limit can bring up a question.
    platform::Http::setResponder([](const platform::HttpRequest&) { return std::nullopt; });
    offer(R"([{"filename": "slow.txt", "required": true}])");
    int done = 0;
    // The first callback counts ones and the second tens, so the final 1 shows that the first ran
    // once and the second not at all.
    AssetDownloads::callAfterDownloadComplete([&] { ++done; }, 2);
    // The file has left the queue, but is no less required.
    AssetDownloads::callAfterDownloadComplete([&] { done += 10; }, 30);
    advanceSeconds(2.5);
    ASSERT_EQ(alerts.popups.size(), 1u);
    // Chooses to wait on: the limit of 2 seconds starts again, and the second question comes after
    // another 2.5.
    alerts.popups[0].press();
    advanceSeconds(2.5);
    ASSERT_EQ(alerts.popups.size(), 2u);
    EXPECT_EQ(done, 0);

    alerts.popups[1].pressNo();
    // A second press on the same popup must not call back again.
    alerts.popups[1].pressNo();
    EXPECT_EQ(done, 1);
}

} // namespace
