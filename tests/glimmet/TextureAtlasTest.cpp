// Atlases, their layouts and their sources.
#include "glimmet/elements/GlimImageCollection.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/elements/GlimMovieDef.h"
#include "glimmet/texture/CustomTextureSource.h"
#include "glimmet/texture/DisposableTextureCache.h"
#include "glimmet/texture/FileTextureSource.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/Http.h"
#include "platform/clips/Picture.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

// Follows textures from their source to the screen: layouts that cut an atlas into named parts,
// sources that are files, bitmaps or builders, and the binding that uploads them. Files are read
// between frames, so those tests step frames before they expect pixels, and some look before the
// step to see what is shown while a read is under way. Failures matter as much as successes:
// refused layouts must leave the atlas as it was, and failed loads must be logged and still
// reported to whoever waits. Limits and hooks that are static are put back by the test that
// changes them.
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t RED = 0xFFFF0000;

// Adds a place to put files that the tests then load by URL.
class TextureAtlas : public StageFixture {
protected:
    // Writes to the same path each time, so a second call replaces the first file. A test that
    // needs two files at once has to name the other itself.
    std::string writeFile(const Bytes& contents) {
        platform::Files::write(dataDir() / "picture.png", contents);
        return "file://" + (dataDir() / "picture.png").string();
    }
    static Bytes redPng(int side) { return make<clips::Bitmap>(side, side, true, RED)->encodePng(); }
};

TEST_F(TextureAtlas, ADenseSourceIsRasterisedDownButNeverUp) {
    const auto size = [](double screenDensity, bool compressed) {
        // Must be set before the source is made, since the size is worked out from it.
        GlimUtils::ScreenPixelDensity = screenDensity;
        const FileTextureSource source("", 300, 200, true, 2, compressed);
        return std::pair(source.textureWidth(), source.textureHeight());
    };
    // The source has 2 pixels to a unit and the screen 1.5, so 300 by 200 becomes 300 * 1.5 / 2 =
    // 225 by 150. On a screen of density 3 the same sum gives 450, and the source's own 300 is
    // kept.
    EXPECT_EQ(size(1.5, false), std::pair(225, 150));
    EXPECT_EQ(size(3, false), std::pair(300, 200));
    // Compressed data is not rasterised down on the coarser screen. Its sides go up to the next
    // powers of two, 300 to 512 and 200 to 256.
    EXPECT_EQ(size(1, true), std::pair(512, 256));
}

TEST_F(TextureAtlas, ASourceLargerThanTheGpuTakesIsDrawnSmallerInItsPlace) {
    constexpr uint32_t BLUE = 0xFF0000FF;
    const auto halves = make<clips::Bitmap>(300, 40, false, RED);
    halves->fillRect({150, 0, 150, 40}, BLUE);
    const std::pair<const char*, TextureImage> sources[] = {
        {"bitmap", halves},
        {"display object", Ref<clips::DisplayObject>(make<clips::Picture>(halves))},
        {"builder", std::function([&] { return halves; })},
    };
    // The limit is shared by all atlases, so the old value is kept here and put back at the end,
    // or later tests would run with a limit of 100.
    const int gpuLimit = std::exchange(GlimTextureAtlas::LargestTextureSide, 100);
    for (const auto& [kind, source] : sources) {
        const auto image = layer->addImage(GlimUtils::anythingToTexture(source, {300, 40, false}));
        image->setY(100);
        drawFrame();
        EXPECT_EQ(image->texture()->atlas()->textureSource()->textureWidth(), 100) << kind;
        // Only the pixels shrink: the texture still measures 300 units and is stretched back over
        // them, so blue shows at 280 and nothing at 310.
        EXPECT_EQ(image->texture()->width(), 300) << kind;
        EXPECT_TRUE(colorsMatch(pixelAt(20, 120), RED)) << kind;
        EXPECT_TRUE(colorsMatch(pixelAt(280, 120), BLUE)) << kind;
        EXPECT_EQ(pixelAt(310, 120), BLACK) << kind;
        // Taken away so that the next kind of source is not judged by the pixels of this one.
        image->removeFromParent();
    }
    // Compressed data goes to the GPU as it is, so it cannot be made to fit.
    EXPECT_THROW(GlimUtils::anythingToTexture("sheet.pvr", {.width = 300, .height = 40, .compressed = true}),
                 std::length_error);
    GlimTextureAtlas::LargestTextureSide = gpuLimit;
}

TEST_F(TextureAtlas, ALayoutDefinesTexturesAndSizesAnUnknownSource) {
    const auto atlas = GlimUtils::anythingToTextureAtlas("sheet.png");
    atlas->addTextureData(R"(<Any><SubTexture name="a" x="12.9" y="0" width="20" height="10" frameX="-3"/>
                             <Other/><SubTexture name="b" x="32" y="10" width="48" height="30"/></Any>)",
                          0.5);
    // With no size given, the atlas becomes as large as its parts reach. The second part ends at
    // 32 + 48 = 80 and 10 + 30 = 40, which the scale of 0.5 turns into 40 by 20.
    EXPECT_EQ(atlas->width(), 40);
    EXPECT_EQ(atlas->height(), 20);
    const auto first = atlas->getTexture("a");
    // The width and height are halved to 10 and 5. The frame offset of -3 moves the picture the
    // other way, by 1.5, and is expected as 2.
    EXPECT_EQ(first->getBounds(), (Rect{2, 0, 10, 5}));
    EXPECT_DOUBLE_EQ(first->region().MinU, 6.0 / 40);

    // A name that is added again changes the texture already handed out, so whoever holds it sees
    // the new size.
    EXPECT_EQ(atlas->addTexture("a", 0, 0, 4, 4), first);
    EXPECT_EQ(first->width(), 4);
    EXPECT_THAT(atlas->subTextures(), testing::ElementsAre(first, atlas->getTexture("b")));
    EXPECT_FALSE(atlas->getTexture("c"));
}

TEST_F(TextureAtlas, BrokenInputIsRefusedByName) {
    // An empty layout, one cut short, one with numbers too large for an int and one without a
    // single texture.
    for (const char* layout : {"", "<a><SubTexture", R"(<a><SubTexture x="99999999999" width="99999999999"/></a>)",
                               "<TextureAtlas>\n</TextureAtlas>\n"}) {
        // The callers that load downloaded layouts catch std::runtime_error, and carry on with the whole sheet.
        EXPECT_THAT([&] { GlimUtils::anythingToTextureAtlas("sheet.png")->addTextureData(layout); },
                    ThrowsMessage<std::runtime_error>(HasSubstr("sheet.png")));
    }
    // A picture of a known size holds every texture of its layout.
    const auto sized = GlimUtils::anythingToTextureAtlas("sheet.png", {.width = 40, .height = 20});
    // Ends exactly at 40 and 20, which still counts as inside. In the loop below, one more unit to
    // the right or down, or one to the left, is refused.
    sized->addTextureData(R"(<a><SubTexture name="a" x="30" y="10" width="10" height="10"/></a>)");
    for (const char* outside : {R"(x="31" y="10")", R"(x="30" y="11")", R"(x="-1" y="0")"}) {
        const std::string layout = fmt::format(R"(<a><SubTexture name="b" {} width="10" height="10"/></a>)", outside);
        EXPECT_THAT([&] { sized->addTextureData(layout); },
                    ThrowsMessage<std::runtime_error>(HasSubstr("places b outside")))
            << outside;
    }
    EXPECT_EQ(sized->numSubTextures(), 1);
    const auto tooLarge = GlimUtils::anythingToTextureAtlas("sheet.png");
    EXPECT_THROW(tooLarge->addTextureData(R"(<a><SubTexture name="a" width="10" height="10"/>
                                                <SubTexture name="b" x="5000" width="10" height="10"/></a>)"),
                 std::runtime_error);
    // The first texture was valid on its own, but a layout is taken whole or not at all, and the
    // size stays unset too.
    EXPECT_EQ(tooLarge->numSubTextures(), 0);
    EXPECT_EQ(tooLarge->width(), 0);
    EXPECT_THROW(GlimUtils::anythingToTexture(Ref<clips::Bitmap>()), std::invalid_argument);

    const LogCapture log;
    // The builder runs only when the picture is needed, so its exception comes up during the draw.
    // There it must be caught and logged, with the atlas left unbound.
    const auto failing = []() -> Ref<clips::Bitmap> { throw std::runtime_error("no paint"); };
    const auto image = layer->addImage(GlimUtils::anythingToTexture(failing, {8, 8}));
    drawFrame();
    EXPECT_FALSE(image->texture()->atlas()->isBound());
    EXPECT_TRUE(log.contains("no paint"));
}

TEST_F(TextureAtlas, ALayoutWithoutAPictureThatIsAskedForIsRefused) {
    const auto atlas = GlimUtils::anythingToTextureAtlas("sheet.png", {.width = 40, .height = 20});
    // The repeated "b" counts once, which is why the message speaks of 3 pictures and not 4.
    atlas->requireTextures({"a", "b", "c", "b"});
    EXPECT_THAT([&] { atlas->addTextureData(R"(<a><SubTexture name="a" width="10" height="10"/></a>)"); },
                ThrowsMessage<std::runtime_error>(HasSubstr("lacks 2 of the 3 pictures that the game takes: b, c")));
    // The layout did hold "a", but a refusal keeps nothing of it.
    EXPECT_EQ(atlas->numSubTextures(), 0);
    // Until a layout holds it, a picture that is asked for is named where it is taken, not given as nothing.
    EXPECT_THAT([&] { atlas->getTexture("b"); }, ThrowsMessage<std::runtime_error>(HasSubstr("no picture b in")));
    // Nobody asked for "d", so its absence gives an empty result and no exception.
    EXPECT_FALSE(atlas->getTexture("d"));

    // The refusal is not final: a complete layout can follow on the same atlas, and may hold more
    // than was asked for.
    atlas->addTextureData(
        R"(<a><SubTexture name="a" width="10" height="10"/><SubTexture name="b" width="10" height="10"/>
                             <SubTexture name="c" width="10" height="10"/><SubTexture name="d" width="10" height="10"/></a>)");
    EXPECT_EQ(atlas->numSubTextures(), 4);
    EXPECT_TRUE(atlas->getTexture("c"));
}

TEST_F(TextureAtlas, AFileShowsOnceItHasLoaded) {
    const auto texture =
        GlimUtils::anythingToTexture(writeFile(redPng(200)), {256, 256, true, 2, false, /*centered=*/true});
    layer->addImage(texture);
    std::string calls;
    // Both callers wait for the same read, and both must be told, in the order in which they
    // asked.
    texture->atlas()->bind(stage.get(), [&] { calls += "a"; });
    texture->atlas()->bind(stage.get(), [&] { calls += "b"; });
    drawFrame();
    // The read is not done until a frame has been stepped, so until then the picture is blank.
    EXPECT_EQ(pixelAt(64, 64), BLACK);

    stepFrames();
    drawFrame();
    EXPECT_EQ(calls, "ab");
    // At a density of 2 the texture covers 128 units and the picture 100. Centred, it runs from 14
    // to 114, so 15 is red while 12 and 115 are black.
    EXPECT_EQ(pixelAt(15, 112), RED);
    EXPECT_EQ(pixelAt(12, 64), BLACK);
    EXPECT_EQ(pixelAt(115, 64), BLACK);
}

TEST_F(TextureAtlas, APhotoDenserThanTheScreenFillsItsTextureOnce) {
    constexpr uint32_t BLUE = 0xFF0000FF;
    auto halves = make<clips::Bitmap>(64, 32, false, RED);
    halves->fillRect({32, 0, 32, 32}, BLUE);
    platform::Files::write(dataDir() / "photo.jpg", halves->encodeJpeg(95));
    const auto texture =
        GlimUtils::anythingToTexture("file://" + (dataDir() / "photo.jpg").string(),
                                     {.width = 64, .height = 32, .transparent = false, .pixelDensity = 2});
    layer->addImage(texture);
    stepFrames();
    drawFrame();
    // The photo has twice the screen's density, so its 64 pixels are drawn down to 32.
    EXPECT_EQ(texture->atlas()->textureSource()->textureWidth(), 32);
    EXPECT_TRUE(colorsMatch(pixelAt(8, 8), RED));
    // This pixel tells how often the photo was scaled. Its halves should meet at 16: unscaled, 24
    // would still be red, and scaled twice, the picture would end at 16.
    EXPECT_TRUE(colorsMatch(pixelAt(24, 8), BLUE));
    EXPECT_EQ(pixelAt(40, 8), BLACK);
}

// A picture drawn twice as large as its units asks for twice the pixels: it is read again, and what is drawn keeps the
// old copy and its coordinates until the new one is in, when both change together. Its parts keep their size.
TEST_F(TextureAtlas, ARescaledFileSwapsItsPixelsAndCoordinatesTogether) {
    constexpr uint32_t BLUE = 0xFF0000FF;
    auto halves = make<clips::Bitmap>(64, 32, false, RED);
    halves->fillRect({32, 0, 32, 32}, BLUE);
    const auto whole = GlimUtils::anythingToTexture(
        writeFile(halves->encodePng()), {.width = 64, .height = 32, .transparent = false, .pixelDensity = 2});
    const Ref<GlimTextureAtlas> atlas = whole->atlas();
    // Given in the pixels of the source, so 32 wide means 16 units. Drawn at a scale of 2 it
    // covers 32 units of the screen.
    const auto right = atlas->addTexture("right", 32, 0, 32, 32);
    layer->addImage(right)->setScale(2);
    stepFrames();
    drawFrame();
    ASSERT_EQ(atlas->textureSource()->textureWidth(), 32);
    ASSERT_TRUE(colorsMatch(pixelAt(8, 8), BLUE));

    atlas->textureSource()->setMagnification(2);
    int done = 0;
    atlas->rescale([&] { ++done; });
    // Drawn after the request but before the file has been read again, to catch the moment when
    // old and new could mix.
    drawFrame();
    EXPECT_EQ(right->region().PixelWidth, 16) << "the coordinates changed before the pixels";
    EXPECT_EQ(atlas->binding()->BaseTexture->width(), 32);
    EXPECT_TRUE(colorsMatch(pixelAt(8, 8), BLUE));
    stepFrames();
    drawFrame();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(atlas->binding()->BaseTexture->width(), 64);
    // The part is still half of the texture, now 32 pixels of 64, and its size of 16 units has not
    // changed.
    EXPECT_EQ(right->region().PixelWidth, 32);
    EXPECT_EQ(right->width(), 16);
    EXPECT_TRUE(colorsMatch(pixelAt(8, 8), BLUE));
    EXPECT_TRUE(colorsMatch(pixelAt(28, 28), BLUE));
    EXPECT_EQ(pixelAt(36, 8), BLACK);

    atlas->rescale([&] { ++done; });
    // No frame is stepped in between, so the callback must have run within the call.
    EXPECT_EQ(done, 2) << "a rescale that changes nothing reads nothing";
}

TEST_F(TextureAtlas, CompressedDataIsBlendedWithStraightAlphaAndTakesNoMask) {
    const auto url = writeFile(make<clips::Bitmap>(20, 20, true, 0x80FF0000)->encodePng());
    const auto image =
        layer->addImage(GlimUtils::anythingToTexture(url, {.width = 20, .height = 20, .compressed = true}));
    stepFrames();
    drawFrame();
    // Half-transparent red over black leaves 0xFF * 0x80 / 0xFF = 0x80 of red. The alpha of the
    // frame itself is not being tested, so it is set to full before the comparison.
    EXPECT_TRUE(colorsMatch(pixelAt(18, 18) | BLACK, 0xFF800000));
    image->setMask(layer->addImage(solidTexture(RED)));
    // The refusal comes with the draw, not when the mask is set.
    EXPECT_THROW(stage->draw(), std::logic_error);
}

// Compressed or not, a file that does not decode gives way to the one that takes its place, as a cached picture gives
// way to the packaged one.
TEST_F(TextureAtlas, AFileThatDoesNotDecodeGivesWayToTheOneInItsPlace) {
    const std::string damaged = writeFile(toBytes("\x89PNG, and no more"));
    platform::Files::write(dataDir() / "packaged.png", redPng(20));
    const std::string packaged = "file://" + (dataDir() / "packaged.png").string();
    std::vector<std::string> failed;
    // The hook is static and this function refers to local variables, so it has to be cleared
    // before the test ends.
    FileTextureSource::InPlaceOfFailed = [&](const std::string& url, const LoadError&) {
        failed.push_back(url);
        return std::optional<std::string>(packaged);
    };
    for (const bool compressed : {false, true}) {
        failed.clear();
        const auto image = layer->addImage(
            GlimUtils::anythingToTexture(damaged, {.width = 20, .height = 20, .compressed = compressed}));
        // The damaged file's read, then the one in its place.
        stepFrames(3);
        drawFrame();
        // Exactly one failure: the file put in its place loads, so the hook is not asked about it.
        EXPECT_EQ(failed, std::vector{damaged}) << compressed;
        EXPECT_TRUE(colorsMatch(pixelAt(10, 10), RED)) << compressed;
        image->removeFromParent();
    }
    FileTextureSource::InPlaceOfFailed = {};
}

TEST_F(TextureAtlas, AFailedLoadIsAnnouncedWithoutPixels) {
    platform::Http::setResponder([](const auto&) { return platform::HttpResponse{.status = 404}; });
    const LogCapture log;
    // Three ways to fail: a file that is no picture, a path with no file and a server that answers
    // 404.
    for (const std::string& url : {writeFile(toBytes("no picture")), std::string("file:///missing.png"),
                                   std::string("http://assets.test/missing.png")}) {
        const auto atlas = GlimUtils::anythingToTextureAtlas(url, {8, 8});
        bool told = false;
        atlas->bind(stage.get(), [&] { told = true; });
        stepFrames(2);
        // The caller is told even though nothing came. An attempt without an upload sets a failed
        // load apart from one still under way.
        EXPECT_TRUE(told && atlas->bindAttempted() && !atlas->isUploaded()) << url;
        EXPECT_TRUE(atlas->textureSource().as<FileTextureSource>()->error());
        EXPECT_TRUE(log.contains("loading texture " + url));
    }
    // A picture that is missing is the server's or the network's doing, which must not fail a scripted run.
    EXPECT_TRUE(log.lines(Log::Level::Warning).empty());
}

TEST_F(TextureAtlas, AnUploadThatFailsAtOnceLeavesNoBindingAndWarnsNobody) {
    const LogCapture log;
    const auto atlas = make<GlimTextureAtlas>(
        make<CustomTextureSource>([]() -> Ref<clips::Bitmap> { throw std::runtime_error("no pixels today"); }, 8, 8));
    const auto image = layer->addImage(GlimTexture::fromAtlas(atlas));
    // This source fails within the call, so bind() itself returns false, and the callback must not
    // run as well.
    EXPECT_FALSE(atlas->bind(stage.get(), [] { ADD_FAILURE(); }));
    drawFrame();
    EXPECT_FALSE(atlas->isBound());
    EXPECT_THAT(GlimTextureAtlas::boundAtlases(), testing::Not(testing::Contains(atlas)));
    EXPECT_TRUE(log.contains("error binding texture: " + atlas->toString()));
    EXPECT_TRUE(log.contains("no pixels today"));
    // The player never sees it, and a scripted run must not fail over a picture.
    EXPECT_TRUE(log.lines(Log::Level::Info).empty());
}

TEST_F(TextureAtlas, DataForADisposedAtlasIsDropped) {
    const auto atlas = GlimUtils::anythingToTextureAtlas(writeFile(redPng(8)), {8, 8});
    // The read has begun when the atlas is disposed of. What arrives later must neither call back
    // nor create a texture.
    atlas->bind(stage.get(), [] { ADD_FAILURE(); });
    atlas->dispose();
    stepFrames(2);
    EXPECT_EQ(platform::gpu::statistics().textures, 0);
}

// With nothing to resize, an upload that changed or released its input would do so to the caller's
// own bitmap.
TEST_F(TextureAtlas, APictureOfExactlyTheTextureSizeSurvivesItsUpload) {
    const auto bitmap = make<clips::Bitmap>(16, 16, true, RED);
    const auto image = layer->addImage(GlimUtils::anythingToTexture(make<clips::Picture>(bitmap)));
    // Disposing drops the uploaded copy but not the source, so the next draw has to upload it a
    // second time. That works only if the first upload left the bitmap intact.
    image->texture()->atlas()->dispose();
    stage->getLayerTop()->addChild(image);
    drawFrame();
    EXPECT_EQ(pixelAt(8, 8), RED);
    EXPECT_EQ(bitmap->pixel(8, 8), RED);
}

TEST_F(TextureAtlas, OnePartCanBeReplacedAndReadBack) {
    const auto atlas = GlimUtils::anythingToTextureAtlas(make<clips::Bitmap>(20, 10));
    const auto right = atlas->addTexture("right", 10, 0, 10, 10);
    layer->addImage(right);
    // The new bitmap has the size of the part, not of the atlas, and lands at the part's place, 10
    // to the right.
    atlas->setImage("right", make<clips::Bitmap>(10, 10, true, RED));
    atlas->refreshBinding();
    drawFrame();
    EXPECT_EQ(pixelAt(5, 5), RED);
    // Read back, the part has its own origin: its pixel 0, 0 is the atlas's 10, 0.
    EXPECT_EQ(right->getBitmapData()->pixel(0, 0), RED);
}

TEST_F(TextureAtlas, OnlyUnusedAtlasesGoOnAMemoryWarning) {
    const auto shown = layer->addChild(make<GlimElementContainer>())->addImage(solidTexture(RED));
    // Its texture is still held by this variable, but no longer by anything on the stage, so its
    // atlas must not be among those left.
    const auto removed = layer->addImage(solidTexture(RED));
    removed->removeFromParent();
    // A collection that is empty for now still draws from its atlas once it is filled.
    const auto collection = stage->getLayerTop()->addChild(make<GlimImageCollection>(solidTexture(RED)->atlas()));
    const auto movie = layer->addChild(make<GlimMovie>(make<GlimMovieDef>(std::vector{solidTexture(RED)}, 10)));
    // A mask is drawn with its image, but is not itself in the tree.
    const auto mask = make<GlimImage>(solidTexture(BLACK));
    shown->setMask(mask);
    mask->texture()->atlas()->bind(stage.get());
    drawFrame();
    GlimTextureAtlas::disposeUnusedTextures(stage);
    EXPECT_THAT(GlimTextureAtlas::boundAtlases(),
                testing::UnorderedElementsAre(shown->texture()->atlas(), collection->atlas(), movie->atlas()));
}

TEST_F(TextureAtlas, TheCacheMakesOneAtlasForEachKey) {
    DisposableTextureCache cache;
    const auto bitmap = make<clips::Bitmap>(4, 4);
    const auto texture = cache.anythingToTexture(bitmap);
    layer->addImage(texture);
    // Without a key the bitmap itself is the key, so asking again gives the same texture. Another
    // key gives another texture, even for the same bitmap.
    EXPECT_EQ(cache.anythingToTexture(bitmap), texture);
    EXPECT_NE(cache.anythingToTexture(bitmap, "other"), texture);
    cache.disposeOf(bitmap);
    EXPECT_FALSE(texture->atlas()->isBound());
    // Disposing also forgets the entry, so the next request makes a new texture and does not hand
    // out the dead one.
    EXPECT_NE(cache.anythingToTexture(bitmap), texture);
}

} // namespace
