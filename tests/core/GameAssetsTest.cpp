// Finding files, and keeping the download cache.
#include "pelmo/core/GameAssets.h"

#include "pelmo/core/LocalStorage.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Zip.h"
#include "platform/clips/Bitmap.h"
#include "support/CoreFixture.h"
#include "support/MediaFixtures.h"

#include <gmock/gmock.h>

using namespace GameAssets;
using testing::ElementsAre;
namespace Files = platform::Files;

namespace {

// Checks how asset names resolve between the packaged files and the download cache, and which
// cached files are allowed to stay. The tests put files in place directly, through cacheAsset or
// by unzipping, and then ask locate or a loader for them. A refused file moves from the cache
// folder to cache-damaged, and the packaged one, if there is any, answers instead. The fixture's
// helpers turn callbacks into lists of answers, so that a missing answer shows as clearly as a
// repeated one.
class GameAssetsTest : public CoreFixture {
protected:
    // What the operation told its completion, each time that it did.
    template <class Operation>
    std::vector<bool> outcomes(Operation operation) {
        std::vector<bool> told;
        operation([&](bool success) { told.push_back(success); });
        // A completion may come some frames after the call. If none comes within these twenty, the
        // list stays empty and a match with one element fails.
        stepFrames(20);
        return told;
    }

    std::vector<bool> unzipped(const Bytes& archive) {
        return outcomes([&](auto done) { unzip(archive, done); });
    }

    // The width of each picture handed over; 0 for none.
    std::vector<int> imagesLoaded(const std::string& name) {
        std::vector<int> widths;
        loadImage(
            name, [&](Ref<clips::Bitmap> image) { widths.push_back(image ? image->width() : 0); }, 0.2);
        // Goes well past the 0.2 seconds given to loadImage, so that a request without a reply has
        // been given up by the time the widths are read.
        advanceSeconds(0.5);
        return widths;
    }
};

TEST_F(GameAssetsTest, ACachedFileHidesThePackagedOneUntilItIsDeleted) {
    const char* name = "strings/en-US.json";
    // Read before anything is cached, since the same call returns the cached text afterwards.
    const std::string packaged = readText(name).value();
    EXPECT_THAT(outcomes([&](auto done) { cacheAsset(name, R"({"OK": "new"})", done); }), ElementsAre(true));
    EXPECT_EQ(readText(name), R"({"OK": "new"})");
    deleteCachedAsset(name);
    // The second call finds nothing in the cache. It must do no harm, and must leave the packaged
    // file alone.
    deleteCachedAsset(name);
    EXPECT_EQ(readText(name), packaged);

    bool toldAtOnce = false;
    // An absent asset is reported with a null pointer before the call returns, without waiting for
    // a frame.
    getBinaryAsset("absent", [&](const Bytes* bytes) { toldAtOnce = !bytes; });
    EXPECT_TRUE(toldAtOnce);
    EXPECT_EQ(localAssetFilenameToURL("absent"), "");
    // This function names the place in the cache even though no file is there, where the local
    // variant above returns an empty text.
    EXPECT_THAT(assetFilenameToURL("absent"), testing::EndsWith("/cache/absent"));
}

TEST_F(GameAssetsTest, ACachedFileThatIsNotOfItsKindIsSetAsideAndItsDownloadForgotten) {
    const auto picture = [](int width, int height, bool jpeg = false) {
        const clips::Bitmap bitmap(width, height);
        // The text is copied out while the encoded bytes, a temporary, still exist; a bare view of
        // them would dangle.
        return std::string(viewAsText(jpeg ? bitmap.encodeJpeg() : bitmap.encodePng()));
    };
    const std::string png = picture(3, 2);
    std::string changed = png;
    // One flipped bit leaves the length, the start and the end as they were, so only a check of
    // what lies between can notice.
    changed[changed.size() / 2] ^= 1;
    // The same name comes with contents that stay and contents that go. MiscInGame.png stays at
    // 990 by 1020 but goes at 3 by 2, cut in half, with a bit changed or with bytes after its end.
    const struct {
        const char* name;
        std::string contents;
        bool kept;
    } cases[] = {
        {"textures/new.png", png, true},
        // A whole picture of another size than the packaged one that it replaces.
        {"textures/MiscInGame.png", png, false},
        {"textures/MiscInGame.png", picture(990, 1020), true},
        {"textures/stickers/cap.png", picture(10, 10), false},
        {"textures/stickers/cap.png", picture(256, 256), true},
        {"textures/maps/Map_emerald.jpg", picture(512, 730, true), false},
        {"textures/maps/Map_emerald.jpg", picture(2048, 2920, true), true},
        {"textures/MiscInGame.png", png.substr(0, png.size() / 2), false},
        {"textures/MiscInGame.png", changed, false},
        {"textures/MiscInGame.png", png + "more", false},
        {"textures/holes/background_new.jpg", picture(4, 4, true), true},
        {"textures/holes/background_new.jpg", "\xff\xd8\xff...\xff\xd9", false},
        {"textures/holes/background_skeeters.jpg", "\xff\xd8\xff...", false},
        {"sounds/Skeeters.ogg", *readText("sounds/Skeeters.ogg"), true},
        {"sounds/Skeeters.ogg", "OggS...", false},
        {"sounds/Skeeters.ogg", "<html>a network's login page</html>", false},
        {"strings.json", R"({"en": {}})", true},
        {"strings.json", R"({"en": {)", false},
        {"textures/MiscInGame.xml", "\xef\xbb\xbf <TextureAtlas/>\n", true},
        {"textures/MiscInGame.xml", "<TextureAtlas><SubTexture", false},
        {"pack.zip", "{}", false},
        {"notes.txt", "anything at all", true},
    };
    for (const auto& [name, contents, kept] : cases) {
        putCachedFile(name, contents);
        // A download record has to exist beforehand, or its removal could not be seen.
        LocalStorage::GameData().edit("Assets").set(name, Value::Object{{"filename", name}});
        const std::optional<platform::Path> packaged = locatePackaged(name);
        // locate comes before the other checks because they look at what it leaves behind. Where
        // nothing is packaged under the name, a refused file makes both sides empty, which still
        // counts as equal.
        EXPECT_EQ(locate(name) != packaged, kept) << name << " " << contents;
        EXPECT_EQ(LocalStorage::GameData()["Assets"].has(name), kept) << name;
        EXPECT_EQ(Files::exists(cacheDir() / name), kept) << name;
        if (!kept) {
            EXPECT_TRUE(Files::exists(Files::dataDir() / "cache-damaged" / name)) << name;
        }
        // Several rows share a name, so each must start without the cached file of the row before.
        deleteCachedAsset(name);
    }
}

// Whole by its structure, a file that its decoder refuses as it loads would come again the same: it is set aside for
// good, its download kept on record so that only a new version of it is fetched, and the packaged file serves.
TEST_F(GameAssetsTest, ACachedFileThatItsDecoderRefusesIsSetAsideForGood) {
    const Bytes texts = MediaFixtures::pngOfCompressedTexts(4);
    putCachedFile("pictures/texts.png", std::string(viewAsText(texts)));
    const Bytes codebook = MediaFixtures::vorbisOfAHugeCodebook();
    putCachedFile("sounds/Skeeters.ogg", std::string(viewAsText(codebook)));
    for (const char* name : {"pictures/texts.png", "sounds/Skeeters.ogg"}) {
        LocalStorage::GameData().edit("Assets").set(name, Value::Object{{"filename", name}});
    }
    EXPECT_FALSE(readBitmapAsset("pictures/texts.png"));
    Ref<platform::Sound> played;
    // The mp3 name is answered from the ogg file. The refused cached sound is passed over in the
    // same call, and the length below shows that the packaged one was loaded.
    getSoundAsset("sounds/Skeeters.mp3", [&](const Ref<platform::Sound>& sound) { played = sound; });
    ASSERT_TRUE(played);
    EXPECT_EQ(played->length(), platform::Sound::load(*locatePackaged("sounds/Skeeters.ogg"))->length());
    for (const std::string name : {"pictures/texts.png", "sounds/Skeeters.ogg"}) {
        EXPECT_FALSE(Files::exists(cacheDir() / name)) << name;
        EXPECT_TRUE(Files::exists(Files::dataDir() / "cache-damaged" / name)) << name;
        // The record stays here, unlike that of a file refused for its structure, which is removed
        // with the file.
        EXPECT_TRUE(LocalStorage::GameData()["Assets"].has(name)) << name;
    }
    EXPECT_FALSE(fileExists("pictures/texts.png"));
}

// Far larger than any picture, and larger than memory, though it takes no room on the disk.
TEST_F(GameAssetsTest, ACachedFileLargerThanAnyOfItsKindIsSetAsideUnread) {
    const char* name = "textures/MiscInGame.png";
    putCachedFile(name, "");
    // Sets the length to 100 GiB without writing contents. The file must exist first, which is why
    // an empty one was cached.
    std::filesystem::resize_file(cacheDir() / name, uintmax_t{100} << 30);
    EXPECT_EQ(locate(name), locatePackaged(name));
    EXPECT_TRUE(Files::exists(Files::dataDir() / "cache-damaged" / name));
    EXPECT_EQ(Files::read(Files::dataDir() / "cache-damaged" / name), std::nullopt);
}

TEST_F(GameAssetsTest, NoNameLeavesTheCache) {
    const platform::Path outside = Files::dataDir() / "secret";
    Files::write(outside, viewAsBytes("mine"));
    // Creates the folder a, so that the path which climbs out through it can be resolved.
    putCachedFile("a/b", "x");
    // The third name is an absolute path. Joining a folder with an absolute path by the / of
    // std::filesystem yields that path alone, so a plain join would land right on the outside
    // file.
    for (const std::string& name : {std::string("../secret"), std::string("a/../../secret"), outside.string()}) {
        EXPECT_FALSE(fileExists(name)) << name;
        EXPECT_THAT(outcomes([&](auto done) { cacheAsset(name, "theirs", done); }), ElementsAre(false));
        EXPECT_THAT(unzipped(platform::Zip::write({{name, toBytes("theirs")}})), ElementsAre(false));
        deleteCachedAsset(name);
        // One comparison covers both dangers, as a write would change the text and a deletion
        // would remove it.
        EXPECT_EQ(Files::readText(outside), "mine") << name;
    }
}

TEST_F(GameAssetsTest, UnzipKeepsOneFormOfATextureAndReportsFailures) {
    // Three forms of one texture are packed, and the etc1 one, with the byte 2, ends up as t/a.atf
    // without its suffix. The entry without bytes leaves no file.
    const Bytes archive = platform::Zip::write(
        {{"t/a_pvr.atf", {1}}, {"t/a_etc1.atf", {2}}, {"t/a_dxt.atf", {3}}, {"t/b.png", {4}}, {"t/empty", {}}});
    // A plain file called t blocks the folder that the entries need, so the same archive fails now
    // and succeeds once t is deleted.
    putCachedFile("t", "a file in the folder's place");
    EXPECT_THAT(unzipped(archive), ElementsAre(false));
    deleteCachedAsset("t");
    EXPECT_THAT(unzipped(toBytes("no archive")), ElementsAre(false));

    EXPECT_THAT(unzipped(archive), ElementsAre(true));
    EXPECT_THAT(Files::list(cacheDir() / "t"), ElementsAre(cacheDir() / "t/a.atf", cacheDir() / "t/b.png"));
    EXPECT_EQ(read("t/a.atf"), Bytes{2});
}

TEST_F(GameAssetsTest, AnImageIsFetchedOnceAndAnsweredOnce) {
    int requests = 0;
    platform::Http::setResponder([&](const platform::HttpRequest& request) -> std::optional<platform::HttpResponse> {
        ++requests;
        // No response at all stands for a server that never answers; any other name gets a status
        // of 200.
        if (request.url.ends_with("slow.png")) return std::nullopt;
        platform::HttpResponse response;
        response.status = 200;
        response.body = request.url.ends_with("star.png") ? clips::Bitmap(3, 2).encodePng() : toBytes("<html>");
        return response;
    });
    EXPECT_THAT(imagesLoaded("star.png"), ElementsAre(3));
    EXPECT_THAT(imagesLoaded("star.png"), ElementsAre(3));
    // The second load was served from the cache and made no request.
    EXPECT_EQ(requests, 1);
    EXPECT_THAT(imagesLoaded("slow.png"), ElementsAre(0));
    // The reply has a good status but is no picture, so the caller gets none and nothing is
    // cached.
    EXPECT_THAT(imagesLoaded("portal.png"), ElementsAre(0));
    EXPECT_FALSE(fileExists("portal.png"));
}

} // namespace
