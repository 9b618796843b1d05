// The baked atlases, the card images, the text styles and the placards.
#include "glimmet/elements/GlimMovieDef.h"
#include "glimmet/text/GlimFont.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "platform/App.h"
#include "platform/MediaFiles.h"
#include "platform/clips/Bitmap.h"
#include "support/CoreFixture.h"
#include "support/StageFixture.h"
#include "zeph/TimeMan.h"

#include <gmock/gmock.h>

namespace {

// Loads the game's pictures and text as a launch would and checks that lookups, cuts, fallbacks
// and animations come out right. The template puts the same loading steps on two platforms: one
// for tests that ask only about objects and positions, and one for tests that draw and read
// pixels. Textures need a few frames to finish loading, and placards need the frame listener and
// an effects layer before they are shown, so tests call the matching helper first. Broken cached
// files are planted to see the packaged ones take over.
template <class Platform>
class WithPictures : public WithStage<WithCore<Platform>> {
protected:
    void loadTextures() {
        int completions = 0;
        TextStyles::init();
        Textures::createGameTextures([&] { ++completions; });
        // Completion must not come from inside the call itself; it arrives within the next three
        // frames, and once only.
        EXPECT_EQ(completions, 0);
        this->stepFrames(3);
        EXPECT_EQ(completions, 1);
    }

    void loadPlacards() {
        TimeMan::init();
        // The placard animations run on TimeMan, which moves on only when its frame update is
        // called, so it is hooked to the frame event before a placard is shown.
        platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
        PlacardImages::init();
        PlacardImages::setEffectsLayer(this->layer);
    }
};

using Pictures = WithPictures<PlatformFixture>;
using DrawnPictures = WithPictures<GpuFixture>;

TEST_F(Pictures, TheAtlasesHoldWhatTheGameAsksFor) {
    loadTextures();
    Textures::setupFonts();
    CardImages::init();

    // Cards are numbered from 1, so 60 of them need 61 places; place 0 is left out of the check.
    ASSERT_EQ(CardImages::CardTextures.size(), 61u);
    for (size_t card = 1; card <= 60; ++card) ASSERT_TRUE(CardImages::CardTextures[card]) << card;
    EXPECT_EQ(CardImages::CardTextures[38]->name(), "card0038");
    EXPECT_EQ(CardImages::CardTextures[55]->name(), "card_bomb");
    for (int item = 1001; item <= 1011; ++item) EXPECT_TRUE(Textures::getPremiumItemIconLargeTexture(item)) << item;
    for (const char* name : {"card_blank", "card_luckyShot", "CardBorder", "CardGlow", "CrabgrassCard", "RoughCard",
                             "SandCard", "WaterCard", "WaterCard_back", "WedgeCard", "sand_lock", "water_lock"})
        EXPECT_TRUE(Textures::Cards->getTexture(name)) << name;
    for (const char* name : {"silver_horseshoe", "Coin", "pail", "pylon_glow", "ray", "light_pelmo0002"})
        EXPECT_TRUE(Textures::MiscGame->getTexture(name)) << name;
    EXPECT_TRUE(Textures::Megas->getTexture("Zap4"));
    EXPECT_TRUE(Textures::MiscGame->getTexture("challenge_gradBar")->reflect());
    EXPECT_GT(Textures::WormCrawl->numFrames(), 1);
    EXPECT_TRUE(Textures::CardsLeftFont->glyph(':'));

    // A region that reached past its sheet would show missing or foreign pixels, so each right and
    // bottom edge is held against the size of the source.
    for (const auto& atlas : {Textures::Cards, Textures::Cardbacks, Textures::MiscGame, Textures::Megas}) {
        for (const auto& texture : atlas->subTextures()) {
            const TextureRegion& region = texture->region();
            EXPECT_LE(region.SourceX + region.SourceWidth, atlas->textureSource()->width()) << region.Name;
            EXPECT_LE(region.SourceY + region.SourceHeight, atlas->textureSource()->height()) << region.Name;
        }
    }
}

// Cut short, and whole JSON of another shape.
TEST_F(Pictures, ABrokenCachedMoviesFileGivesWayToThePackagedOne) {
    TextStyles::init();
    for (const char* movies : {R"({"movies": [)", "{}"}) {
        putCachedFile("movies/achievements.json", movies);
        EXPECT_NO_THROW(Textures::createGameTextures({})) << movies;
        // After the failed read the lookup itself must lead to the packaged file, so later readers
        // do not meet the broken copy again.
        EXPECT_EQ(GameAssets::locate("movies/achievements.json"),
                  GameAssets::locatePackaged("movies/achievements.json"))
            << movies;
    }
}

// Whole markup, so that only reading it finds the fault.
TEST_F(Pictures, ACachedLayoutThatDoesNotReadGivesWayToThePackagedOne) {
    // In turn: an element that is never closed, an atlas with no textures, and a region that ends
    // at 900 + 100 = 1000 across. None of them names pylon_glow, so finding it below shows that
    // the packaged layout was read.
    for (const char* layout :
         {"<TextureAtlas><SubTexture name=\"Coin\"></TextureAtlas>", "<TextureAtlas>\n</TextureAtlas>",
          R"(<TextureAtlas><SubTexture name="Coin" x="900" y="0" width="100" height="10"/>
                                  </TextureAtlas>)"}) {
        putCachedFile("textures/MiscInGame.xml", layout);
        loadTextures();
        EXPECT_TRUE(Textures::MiscGame->getTexture("pylon_glow")) << layout;
        EXPECT_TRUE(Textures::MiscGame->getTexture("challenge_gradBar")->reflect()) << layout;
        EXPECT_EQ(GameAssets::locate("textures/MiscInGame.xml"), GameAssets::locatePackaged("textures/MiscInGame.xml"))
            << layout;
    }
}

// What the launch checks of the atlases, and what a texture checks when it loads, holds for every packaged picture.
TEST_F(Pictures, EveryPackagedPictureIsWholeAndEveryAtlasOfItsSize) {
    EXPECT_EQ(Textures::packagedProblem(), std::nullopt);
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             platform::Files::packagedDir(), std::filesystem::directory_options::follow_directory_symlink)) {
        const std::string ending = entry.path().extension().string();
        // The comparison is exact, so a picture with an ending in capitals, or with another ending
        // such as .jpeg, would be passed over.
        if (ending != ".png" && ending != ".jpg") continue;
        ++pictures;
        const std::optional<Bytes> file = platform::Files::read(entry.path());
        ASSERT_TRUE(file) << entry.path();
        EXPECT_EQ(platform::MediaFiles::pictureProblem(*file), std::nullopt) << entry.path();
        EXPECT_TRUE(clips::Bitmap::decode(*file, 0.25)) << entry.path();
    }
    // Guards against a walk that finds few pictures or none, in which case the loop above would
    // pass without checking anything.
    EXPECT_GT(pictures, 50);
}

TEST_F(Pictures, APictureWithoutALayoutIsOneTexture) {
    const auto atlas = Textures::addAtlasFromFile("textures/none.png", 64, 32, true, 1);
    stepFrames(2);
    // Without a layout the whole picture is filed under the name "default", with the 64 by 32 size
    // that the caller gave.
    EXPECT_EQ(atlas->getTexture("default")->getBounds(), (Rect{0, 0, 64, 32}));
    EXPECT_EQ(Textures::LoadCount, 0);
}

TEST_F(Pictures, ABackgroundIsCutToTheStage) {
    using enum Textures::BackgroundCut;
    // The kept part has the stage's proportions within a picture of 1334 by 750. For 2048 by 1536
    // that is 750 * 4 / 3 = 1000 wide, leaving (1334 - 1000) / 2 = 167 on each side. For 1334 by
    // 550 the height loses 200: Game takes 100 off the top and 100 off the bottom, Underground
    // takes all 200 off the top, and Transition keeps the whole picture.
    const struct {
        Point stage;
        Textures::BackgroundCut cut;
        std::array<int, 4> kept;
    } cases[] = {{{2048, 1536}, Game, {167, 0, 1000, 750}},
                 {{1920, 1080}, Game, {0, 0, 1334, 750}},
                 {{1334, 550}, Game, {0, 100, 1334, 550}},
                 {{1334, 550}, Underground, {0, 200, 1334, 550}},
                 {{1334, 550}, Transition, {0, 0, 1334, 750}}};
    for (const auto& [size, cut, kept] : cases) {
        // The cut is worked out from these shared sizes when the texture is added, so they have to
        // be set first.
        TolvanePelmo::StageWidth = size.x;
        TolvanePelmo::StageHeight = size.y;
        const TextureRegion region = Textures::addBackgroundTexture("hole.jpg", 1334, 750, false, cut)->region();
        EXPECT_EQ((std::array{region.SourceX, region.SourceY, region.SourceWidth, region.SourceHeight}), kept);
    }
}

TEST_F(DrawnPictures, ChoosingABackRepaintsCardsThatAreAlreadyOut) {
    loadTextures();
    // There is no back numbered 99; setting up the card images puts the choice back to 0.
    Settings::setCardBack(99);
    CardImages::init();
    EXPECT_EQ(Settings::CardBack(), 0);
    // The image is made once and never given another texture, so a change of colour can only come
    // from repainting the texture it already holds.
    layer->addChild(make<GlimImage>(CardImages::CardBackTexture));
    const auto isRed = [&] {
        stepFrames(3);
        drawFrame();
        const uint32_t cloth = pixelAt(25, 110);
        // Red sits in bits 16 to 23 and blue in the lowest eight, so the cloth counts as red when
        // its red part outweighs its blue.
        return (cloth >> 16 & 0xFF) > (cloth & 0xFF);
    };
    EXPECT_FALSE(isRed());

    Settings::setCardBack(1);
    CardImages::updateCardback();
    EXPECT_TRUE(isRed());
}

TEST_F(Pictures, TextStylesFollowTheSizeThatIsAskedFor) {
    using namespace TextStyles;
    init();
    const auto format = getTextFormat(YELLOW_GAME, 34, clips::TextAlign::Left);
    EXPECT_EQ(format.size, 34);
    EXPECT_EQ(format.align, clips::TextAlign::Left);
    EXPECT_EQ(format.color, COLOR_YELLOW);
    // Style 13 gets a plain grey, and no filters at the end of the test.
    EXPECT_EQ(getTextFormat(13, 20).color, 0x808080u);

    // Filters change in steps of size, not with each size: yellow text switches between 39 and 40,
    // red between 19 and 20. Without a size, yellow gets the same filters as at 39.
    EXPECT_EQ(getTextFilters(YELLOW_GAME), getTextFilters(YELLOW_GAME, 39));
    EXPECT_NE(getTextFilters(YELLOW_GAME, 39), getTextFilters(YELLOW_GAME, 40));
    EXPECT_NE(getTextFilters(RED_GAME, 19), getTextFilters(RED_GAME, 20));
    EXPECT_TRUE(getTextFilters(13).empty());
}

TEST_F(DrawnPictures, EveryBannerShowsItsWholeText) {
    loadPlacards();
    using P = PlacardImages;
    for (const auto& banner : {P::HoleCleared, P::ChallengeComplete, P::Flawless, P::VaveMode, P::PelmoMode,
                               P::SuperStreak, P::StarMessage, P::Star3, P::VaveSubtext, P::PelmoSubtext}) {
        ASSERT_TRUE(banner);
        const auto pixels = banner->getBitmapData();
        const Rect ink = pixels->opaqueBounds();
        // Ink over more than a third of the width shows that the text was really drawn. The clear
        // pixel on every side shows that no letter or outline is cut off at the bitmap's edge.
        EXPECT_GT(ink.width, pixels->width() / 3) << banner->name();
        EXPECT_TRUE(ink.x > 0 && ink.y > 0 && ink.right() < pixels->width() && ink.bottom() < pixels->height())
            << banner->name();
    }
}

TEST_F(Pictures, TheTimePlacardReplacesTheCallAndFloatsAway) {
    loadPlacards();
    const auto call = PlacardImages::buildDynamicPlacard("PLAY!");
    PlacardImages::showTimePlacard("10", 100, 100);
    // The new placard takes the old one off the stage at once, which is why it is child 0 below.
    EXPECT_FALSE(call->parent());

    // Holding the reference keeps the placard readable after it has left the layer, so its last
    // position can still be checked.
    const auto placard = layer->getChildAt(0);
    advanceSeconds(1);
    EXPECT_FALSE(placard->parent());
    EXPECT_EQ(placard->position(), (Point{812, 304}));
}

TEST_F(Pictures, TheStarFliesToItsSocketAndReportsOnce) {
    loadPlacards();
    const auto star = make<GlimImage>(solidTexture(0xFFFFFFFF));
    int arrivals = 0;
    PlacardImages::runStarPlacardAnimation(PlacardImages::getStarPlacard(0), star, 900, 60, [&] { ++arrivals; });
    // At 1.2 seconds the star already sits in its socket, but the report comes only within the
    // following second, when the layer has been emptied too.
    advanceSeconds(1.2);
    EXPECT_EQ(star->position(), (Point{900, 60}));
    EXPECT_EQ(arrivals, 0);
    advanceSeconds(1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(layer->numChildren(), 0);
}

} // namespace
