// From the launch to the first screen, and what interrupts it.
#include "app/GameFixture.h"
#include "base/Numbers.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/texture/FileTextureSource.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/proto/collections.pb.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/session.pb.h"
#include "pelmo/app/DeepLinks.h"
#include "pelmo/app/DeviceEntry.h"
#include "pelmo/app/ErrorReports.h"
#include "pelmo/app/Pause.h"
#include "pelmo/app/Splash.h"
#include "pelmo/app/data/GameData.h"
#include "pelmo/app/data/Refresh.h"
#include "pelmo/app/data/ServerSettings.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/effects/intro/IntroAnimation.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/ui/dialogs/ErrorConnectDialog.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/ObjectStore.h"
#include "platform/Options.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Gpu.h"
#include "support/Boosts.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>

using testing::ElementsAre;
using testing::IsEmpty;
namespace gpu = platform::gpu;

struct BoardInPlay : HoleInPlay {
    bool inProgress() override { return !over; }
    void onPause(bool) override { ++depth; }
    void onResume() override { --depth; }
    int depth = 0;
    bool over = false;
};

class Launch : public GameFixture {
protected:
    // A new player's first launch in a window of that size, which goes on to the first hole.
    void startNewPlayerAt(int width, int height) {
        platform::options().width = width;
        platform::options().height = height;
        start(0, Shell::Display::Offscreen);
    }

    // The notice of an old client, which nothing else may follow, and whose button opens the store page.
    void expectOnlyTheUpdateNotice() {
        ServerGate::onConnectionError({ServerError::SERVER, "", msg::ErrorReply::OLD_VERSION});
        playIntro();
        EXPECT_TRUE(DialogBase::isActive<ErrorConnectDialog>());
        EXPECT_THAT(screens.opened, IsEmpty());
        tap(512, 500);
        EXPECT_EQ(platform::Device::openedUrls().size(), 1u);
    }

    // The pause menu is in place before the return, and takes its pause there, unless the hole is left from it; until
    // a second after it closes the hole stays paused, and every level it took is given back once. A hole left from the
    // menu is let go at once.
    void expectTheHoleHeldByItsPauseMenu(bool leftFromTheMenu) {
        BoardInPlay board;
        HoleInPlay::plug(board);
        platform::setActive(false);
        ASSERT_TRUE(screens.closePauseMenu);
        if (!leftFromTheMenu) Pause::onGamePause();
        platform::setActive(true);
        EXPECT_EQ(board.depth, leftFromTheMenu ? 1 : 2);
        advanceSeconds(0.5);
        EXPECT_EQ(board.depth, leftFromTheMenu ? 1 : 2);
        if (leftFromTheMenu) {
            board.over = true;
            screens.closePauseMenu.callOnce();
            EXPECT_EQ(board.depth, 0);
        } else {
            EXPECT_TRUE(TimeMan::isPaused());
            screens.closePauseMenu.callOnce();
            Pause::onGameResume();
            EXPECT_EQ(board.depth, 1);
        }
        advanceSeconds(1.1);
        EXPECT_EQ(board.depth, 0);
        EXPECT_EQ(TolvanePelmo::PauseDepth, 0);
        EXPECT_FALSE(TimeMan::isPaused());
    }

    // The texts put straight onto the stage, where a launch that cannot go on leaves its message.
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const auto& child : clips::Stage::instance().children()) {
            if (const auto* field = dynamic_cast<const clips::TextField*>(child.get())) texts.push_back(field->text());
        }
        return texts;
    }

    // A launch stopped before the GPU stage: nothing but the message, no scheduler, no request.
    void expectStoppedAt(const testing::Matcher<std::string>& message) {
        shell = make<Shell>(Shell::Display::None);
        advanceSeconds(2);
        EXPECT_THAT(messages(), ElementsAre(message));
        EXPECT_FALSE(TolvanePelmo::GameStage);
        EXPECT_FALSE(TimeMan::isInitialized());
        EXPECT_FALSE(log.contains("=-> Sending"));
    }

    // Ann, logged in at the social service, who knew Bob before this launch. The launch's list of friends comes when
    // `listComes`, and this server names nobody in it.
    void launchAnnWhoKnewBob(bool listComes) {
        const auto accounts =
            platform::ObjectStore::open("social-accounts", platform::ObjectStore::Protection::Encrypted);
        accounts->data() = Value::Object{
            {"accounts", Value::Array{Value::Object{{"id", "uguest"}, {"secret", "guest"}},
                                      Value::Object{{"id", "uann"}, {"secret", "ann's"}, {"name", "Ann"}}}},
            {"current", "uann"}};
        accounts->flush();
        const auto annsStore = platform::ObjectStore::open("OstrelSettings-uann");
        annsStore->data().set("GameFriends",
                              Value::Array{Value::Object{{"zezeId", "ubob"}, {"displayName", "Bob"}, {"holes", {}}}});
        annsStore->flush();
        platform::Http::holdAnswers([listComes](const platform::HttpRequest& request) {
            return !listComes && request.url.ends_with("/friends");
        });
        start(7);
        advanceSeconds(12);
        ASSERT_TRUE(log.contains("Recv [GetGameData"));
        ASSERT_EQ(ZezeRerovivad::getZezeID(), "uann");
    }

    // The desktop asks for Italian; `option` is what --locale says.
    void launchOnAnItalianDesktop(const std::string& option) {
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(variable);
        setenv("LANG", "it_IT.UTF-8", 1);
        platform::options().locale = option;
        launch(0);
        unsetenv("LANG");
    }
};

TEST_F(Launch, ANewPlayerGoesFromTheFrozenIntroIntoTheFirstHole) {
    start(0);
    EXPECT_THAT(screens.opened, ElementsAre("first hole"));
    EXPECT_FALSE(ServerGate::hasServerSession());
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty());

    const WeakRef<IntroAnimation> intro = IntroAnimation::instance();
    ASSERT_TRUE(intro);
    const auto blades = intro.lock()->getChildByName("inst_windmillBlades");
    const double angle = blades->rotation();
    advanceSeconds(1);
    EXPECT_NEAR(blades->rotation() - angle, 12, 0.5);
    IntroAnimation::CloseAnimation();
    advanceSeconds(1);
    EXPECT_FALSE(intro);
}

// The frozen intro is one opaque picture of the stage, copied over the game's background, which is then left out of
// the frame; blended over that background, as it was drawn before, it shows the same pixels.
TEST_F(Launch, TheFrozenIntroHidesTheBackgroundBeneathItAndShowsTheSame) {
    startNewPlayerAt(1024, 768);
    ASSERT_THAT(screens.opened, ElementsAre("first hole"));
    const auto frozen = IntroAnimation::instance()->getChildByName("frozenIntro").as<GlimImage>();
    ASSERT_TRUE(frozen);
    // The draw calls left out of a frame, and its pixels.
    const auto frame = [] {
        const int64_t hidden = gpu::damage().hidden;
        drawFrame();
        return std::pair(gpu::damage().hidden - hidden, gpu::readPixels());
    };
    const auto [hiddenWhenCopied, copied] = frame();

    frozen->SourceBlend = gpu::BlendFactor::One;
    frozen->DestinationBlend = gpu::BlendFactor::OneMinusSourceAlpha;
    const auto [hiddenWhenBlended, blended] = frame();
    EXPECT_GT(hiddenWhenCopied, hiddenWhenBlended);
    EXPECT_TRUE(copied == blended);
}

// On a screen wider than 16:9 the first hole is played over the title's scene to both sides of the screen: no column
// is black, and where the scene was drawn to end, its art goes on as it was, where the course's farm once began.
class WideLaunch : public Launch, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(WideLaunch, TheFrozenIntroGoesOnWithoutASeamToTheScreensSides) {
    const auto [width, height] = GetParam();
    startNewPlayerAt(width, height);
    ASSERT_THAT(screens.opened, ElementsAre("first hole"));
    drawFrame();
    const std::vector<uint32_t> pixels = gpu::readPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height);
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };
    const auto channels = [](uint32_t pixel) {
        return std::array{int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
    };
    for (int x = 0; x < width; ++x) {
        int brightest = 0;
        for (int y = 0; y < height; ++y) brightest = std::max(brightest, std::ranges::max(channels(at(x, y))));
        ASSERT_GT(brightest, 24) << "column " << x << " is black";
    }
    // The scene was drawn for a 16:9 screen, centred: its sides are 683 units from the middle.
    const double scale = 1.0 * height / AppBase::ScreenHeight;
    for (const double side : {AppBase::ScreenWidth / 2.0 - 683, AppBase::ScreenWidth / 2.0 + 683}) {
        const int edge = toInt(width / 2.0 + (side - AppBase::ScreenWidth / 2.0) * scale);
        // Columns a few pixels to either side of the edge, row by row: alike where the art goes on.
        double difference = 0;
        for (int y = 0; y < height; ++y) {
            for (int step = 3; step <= 6; ++step) {
                const auto outside = channels(at(edge < width / 2 ? edge - step : edge + step, y));
                const auto inside = channels(at(edge < width / 2 ? edge + step : edge - step, y));
                for (size_t c = 0; c < 3; ++c) difference += std::abs(outside[c] - inside[c]);
            }
        }
        EXPECT_LT(difference / (height * 4 * 3), 12) << "a seam at x " << edge;
    }
}

// The share of the columns beyond a side of the scene, drawn for 16:9 and centred, that repeat the column as far inside
// it, row by row over the rows that the first hole's counters and footer leave bare, for the side with the most. Most
// of them where each layer is mirrored at the scene's edges.
double shareOfTheSceneMirrored(const std::vector<uint32_t>& pixels, int width, int height) {
    const auto channel = [&](int x, int y, int shift) {
        return static_cast<int>(pixels[static_cast<size_t>(y) * width + x] >> shift & 0xFF);
    };
    const double scale = 1.0 * height / AppBase::ScreenHeight;
    const int reach = std::min(toInt((width / scale - 1366) / 2 * scale) - 8, toInt(400 * scale));
    double most = 0;
    for (const int direction : {-1, 1}) {
        const int edge = toInt(width / 2.0 + direction * 683 * scale);
        int repeated = 0;
        for (int step = 8; step < reach; ++step) {
            double difference = 0;
            int count = 0;
            for (int y = height * 15 / 100; y < height * 88 / 100; ++y, ++count) {
                for (const int shift : {0, 8, 16}) {
                    difference += std::abs(channel(edge + direction * step, y, shift) -
                                           channel(edge - direction * step, y, shift));
                }
            }
            if (difference / (count * 3) < 4) ++repeated;
        }
        most = std::max(most, 1.0 * repeated / (reach - 8));
    }
    return most;
}

// Beyond the scene's edges a wide screen shows the scene's sides as art of their own, and not the scene mirrored there,
// which showed a second moon, a windmill tower without its blades and the hills in reverse.
TEST_P(WideLaunch, TheScenesSidesAreArtOfTheirOwnAndNotTheSceneMirrored) {
    const auto [width, height] = GetParam();
    startNewPlayerAt(width, height);
    ASSERT_THAT(screens.opened, ElementsAre("first hole"));
    drawFrame();
    EXPECT_LT(shareOfTheSceneMirrored(gpu::readPixels(), width, height), 0.1);
}

// A scene begun on a 16:9 screen that is made wider while it plays takes its sides then.
TEST_F(Launch, AnIntroBegunAt16By9TakesItsSidesWhenTheScreenWidens) {
    platform::options().width = 1365;
    platform::options().height = 768;
    launch(0, Shell::Display::Offscreen);
    ASSERT_TRUE(runUntil([] { return IntroAnimation::instance() && IntroAnimation::instance()->currentFrame() > 10; }));
    constexpr int WIDTH = 2731;
    platform::resizeStage(WIDTH, AppBase::ScreenHeight);
    playIntro();
    ASSERT_THAT(screens.opened, ElementsAre("first hole"));
    drawFrame();
    const std::vector<uint32_t> pixels = gpu::readPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(WIDTH) * AppBase::ScreenHeight);
    for (const int x : {0, WIDTH - 1}) {
        int brightest = 0;
        for (int y = 0; y < AppBase::ScreenHeight; ++y)
            brightest = std::max(brightest, int(pixels[y * WIDTH + x] & 0xFF));
        EXPECT_GT(brightest, 24) << "column " << x << " is black";
    }
    EXPECT_LT(shareOfTheSceneMirrored(pixels, WIDTH, AppBase::ScreenHeight), 0.1);
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty());
}

// A window resized under the first hole keeps the title's scene beneath it, with its windmill turning and its dusk: the
// scene is drawn again for the new shape and density, from side to side a texel to a pixel, as a launch there has it.
TEST_F(Launch, TheFirstHoleGoesOnOverTheTitlesSceneDrawnForAResizedWindow) {
    startNewPlayerAt(1365, 768);
    ASSERT_THAT(screens.opened, ElementsAre("first hole"));
    constexpr int WIDTH = 2560;
    constexpr int HEIGHT = 1080;
    platform::resizeStage(WIDTH, HEIGHT);
    advanceSeconds(1);
    const Ref<IntroAnimation> intro = IntroAnimation::instance();
    ASSERT_TRUE(intro) << "the scene closed under the hole";
    const auto frozen = intro->getChildByName("frozenIntro").as<GlimImage>();
    ASSERT_TRUE(frozen);
    const Rect drawn = frozen->getBounds();
    EXPECT_LE(drawn.left(), 0);
    EXPECT_GE(drawn.right(), WIDTH);
    EXPECT_LE(drawn.top(), 0);
    EXPECT_GE(drawn.bottom(), HEIGHT - 1);
    EXPECT_NEAR(frozen->texture()->region().PixelWidth / drawn.width, 1, 0.01);
    const auto dusk = intro->getChildAt(intro->numChildren() - 1).as<GlimRect>();
    ASSERT_TRUE(dusk);
    const Rect dusky =
        dusk->localToGlobalTransform().transformBounds({0, 0, 1.0 * dusk->width(), 1.0 * dusk->height()});
    // Within the pixel that the band's whole units leave, as at launch.
    EXPECT_LE(dusky.left(), 1);
    EXPECT_GE(dusky.right(), WIDTH - 1) << "the dusk spans the screen";

    const auto blades = intro->getChildByName("inst_windmillBlades");
    const double angle = blades->rotation();
    advanceSeconds(1);
    EXPECT_NEAR(blades->rotation() - angle, 12, 0.5);
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty());
}

// The first hole is dealt over the title's scene without its sign, whose lit letters would show between the cards: in
// the sign's place the frozen picture, taken at the launch and drawn again for a resized window, differs from the
// scene's last frames, which show it.
TEST_F(Launch, TheFirstHoleIsDealtOverTheTitlesSceneWithoutItsSign) {
    platform::options().width = AppBase::ScreenWidth;
    platform::options().height = AppBase::ScreenHeight;
    launch(0, Shell::Display::Offscreen);
    ASSERT_TRUE(runUntil([] {
        const auto intro = IntroAnimation::instance();
        return intro && intro->currentFrame() >= intro->GetNumberOfFrames() - 2;
    }));
    Rect sign;
    for (const char* name : {"inst_signOn", "inst_signOff"}) {
        const auto part = IntroAnimation::instance()->getChildByName(name).as<GlimImage>();
        if (part && part->visible() && part->alpha() > 0)
            sign = sign.width > 0 ? sign.united(part->getBounds()) : part->getBounds();
    }
    ASSERT_GT(sign.width * sign.height, 0) << "no sign shows as the scene ends";
    drawFrame();
    const std::vector<uint32_t> shown = gpu::readPixels();

    // The mean difference of a channel over the sign's place, between a picture of the stage and the one with the sign.
    const auto difference = [&] {
        const auto intro = IntroAnimation::instance();
        // The dusk lies apart from the picture, over it.
        intro->getChildAt(intro->numChildren() - 1)->setVisible(false);
        drawFrame();
        const std::vector<uint32_t> pixels = gpu::readPixels();
        const auto at = [](const std::vector<uint32_t>& picture, int x, int y, int shift) {
            return static_cast<int>(picture[static_cast<size_t>(y) * AppBase::ScreenWidth + x] >> shift & 0xFF);
        };
        double sum = 0;
        int count = 0;
        for (int y = std::max(0, toInt(sign.top())); y < std::min(AppBase::ScreenHeight, toInt(sign.bottom())); ++y) {
            for (int x = std::max(0, toInt(sign.left())); x < std::min(AppBase::ScreenWidth, toInt(sign.right()));
                 ++x) {
                for (const int shift : {0, 8, 16}) sum += std::abs(at(pixels, x, y, shift) - at(shown, x, y, shift));
                ++count;
            }
        }
        return sum / (count * 3);
    };
    playIntro();
    ASSERT_THAT(screens.opened, ElementsAre("first hole"));
    ASSERT_TRUE(IntroAnimation::instance()->getChildByName("frozenIntro"));
    EXPECT_GT(difference(), 20) << "the sign shows in the picture taken at the launch";

    platform::resizeStage(1365, AppBase::ScreenHeight);
    advanceSeconds(1);
    platform::resizeStage(AppBase::ScreenWidth, AppBase::ScreenHeight);
    advanceSeconds(1);
    ASSERT_TRUE(IntroAnimation::instance());
    EXPECT_GT(difference(), 20) << "the sign shows in the picture drawn again for the resized window";
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty());
}

// A stage resized past the shape of the course's background picture, to 32:9, is covered by it from side to side and
// top to bottom, as one launched at that shape is: the picture is drawn to the new cover, and not at the launch's.
TEST_F(Launch, TheBackgroundCoversAStageResizedTo32By9) {
    startNewPlayerAt(1024, 768);
    ASSERT_THAT(screens.opened, ElementsAre("first hole"));
    constexpr int WIDTH = 2731;
    platform::resizeStage(WIDTH, AppBase::ScreenHeight);
    advanceSeconds(0.5);
    drawFrame();
    const std::vector<uint32_t> pixels = gpu::readPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(WIDTH) * AppBase::ScreenHeight);
    // The corners of eight-pixel squares: none is black.
    for (int y = 0; y < AppBase::ScreenHeight; y += 8) {
        for (int x = 0; x < WIDTH; x += 8) {
            const uint32_t pixel = pixels[static_cast<size_t>(y) * WIDTH + x];
            ASSERT_NE(pixel & 0xFFFFFF, 0u) << "black at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WideLaunch, testing::Values(std::pair{2560, 1080}, std::pair{3840, 1080}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

// A window of so many pixels, the way a run shows it, and the stage that a player's window of that size gets.
struct WindowCase {
    int width;
    int height;
    Shell::Display display;
    int stageWidth;
    int stageHeight;
};

void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.width << "x" << window.height;
}

class WindowShapeLaunch : public Launch, public testing::WithParamInterface<WindowCase> {};

// A run without a display, as the gallery's and the drive's are, lays itself out as a player's window of its size
// does: taller than 4:3, the window shows a 4:3 stage between bars, and a run that took the window's own shape drew
// the table's power-up panel past the screen's edge and dialogs over the top bar's counters, where no player sees
// them.
TEST_P(WindowShapeLaunch, TakesTheStageThatAPlayersWindowOfItsSizeGets) {
    const WindowCase& window = GetParam();
    platform::options().width = window.width;
    platform::options().height = window.height;
    launch(0, window.display);
    EXPECT_EQ(platform::stageWidth(), window.stageWidth);
    EXPECT_EQ(platform::stageHeight(), window.stageHeight);
    EXPECT_EQ(AppBase::VisibleWidth, window.stageWidth * AppBase::ScreenHeight / window.stageHeight);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowShapeLaunch,
                         testing::Values(WindowCase{1280, 1024, Shell::Display::None, 1280, 960},
                                         WindowCase{1280, 1024, Shell::Display::Offscreen, 1280, 960},
                                         WindowCase{1024, 1024, Shell::Display::None, 1024, 768},
                                         WindowCase{1365, 768, Shell::Display::None, 1365, 768},
                                         WindowCase{4096, 1000, Shell::Display::None, 3556, 1000}),
                         [](const testing::TestParamInfo<WindowCase>& window) {
                             return std::to_string(window.param.width) + "x" + std::to_string(window.param.height) +
                                    (window.param.display == Shell::Display::None ? "" : "Offscreen");
                         });

// The pictures of the intro's scene and characters are rasterised ahead of it, one on each frame, where the title's
// frame made the scene's all at once and the intro's first frame the characters'. A player who has finished every hole
// waited 0.4 s for that frame.
TEST_F(Launch, TheIntrosPicturesAreMadeOneAFrameBeforeItPlays) {
    platform::options().width = 1024;
    platform::options().height = 768;
    launch(7, Shell::Display::Offscreen);
    LocalStorage::setCurrentAnimClient(msg::CLIENT_BUILD);
    // By frame, the atlases first bound in it.
    std::vector<std::vector<Ref<GlimTextureAtlas>>> boundIn;
    std::set<const GlimTextureAtlas*> seen;
    const auto step = [&] {
        stepFrames(1);
        boundIn.emplace_back();
        for (const Ref<GlimTextureAtlas>& atlas : GlimTextureAtlas::boundAtlases()) {
            if (seen.insert(atlas.get()).second) boundIn.back().push_back(atlas);
        }
    };
    for (int frame = 0; frame < 60 * 60; ++frame) {
        step();
        if (IntroAnimation::instance() && IntroAnimation::instance()->currentFrame() >= 10) break;
    }
    const auto intro = IntroAnimation::instance();
    ASSERT_TRUE(intro);
    std::set<const GlimTextureAtlas*> pictures;
    std::function<void(const GlimElement&)> collect = [&](const GlimElement& element) {
        if (const auto* image = dynamic_cast<const GlimImage*>(&element); image && image->texture()) {
            pictures.insert(image->texture()->atlas().get());
        }
        if (const auto* container = dynamic_cast<const GlimElementContainer*>(&element)) {
            for (int child = 0; child < container->numChildren(); ++child) collect(*container->getChildAt(child));
        }
    };
    collect(*intro);
    ASSERT_GT(pictures.size(), 40u);
    size_t most = 0;
    for (const auto& atlases : boundIn) {
        most = std::max(most, static_cast<size_t>(std::ranges::count_if(
                                  atlases, [&](const auto& atlas) { return pictures.contains(atlas.get()); })));
    }
    EXPECT_EQ(most, 1u) << "pictures of the intro made in one frame";
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty());
}

// A server that takes every request and never answers: the first hole needs nothing of it, so a new player waits for
// the launch's online check behind the splash, but not for the time-outs of the settings and the sign-in. With a sound
// server the first hole opens after 13 seconds; with this one it took 78.
TEST_F(Launch, ASilentServerDoesNotHoldANewPlayerBeforeTheFirstHole) {
    platform::Http::setResponder([](const platform::HttpRequest&) { return std::nullopt; });
    const double started = platform::Clock::milliseconds() / 1000;
    shell = make<Shell>(Shell::Display::None);
    MapView::plug(screens);
    HoleScreens::plug(screens);
    AccountScreens::plug(screens);
    ASSERT_TRUE(runUntil([&] { return !screens.opened.empty(); }, 120));
    const double waited = platform::Clock::milliseconds() / 1000 - started;
    EXPECT_THAT(screens.opened, ElementsAre("first hole"));
    EXPECT_LT(waited, 30) << "seconds before the first hole";
}

TEST_F(Launch, AServerSilentAtTheLaunchIsSignedInToByItselfOnceItAnswers) {
    platform::Http::setResponder([](const platform::HttpRequest&) { return std::nullopt; });
    start(7);
    advanceSeconds(120);
    ASSERT_FALSE(ServerGate::hasServerSession());
    platform::Http::setResponder({});
    EXPECT_TRUE(runUntil(&ServerGate::hasServerSession, 120));
    advanceSeconds(2);
    EXPECT_TRUE(log.contains("Recv [GetGameData"));
}

TEST_F(Launch, ATapSkipsTheShortIntroAndTheNextHoleOpensOnTheMap) {
    launch(7);
    LocalStorage::setCurrentAnimClient(msg::CLIENT_BUILD);
    ASSERT_TRUE(
        runUntil([] { return IntroAnimation::instance() && IntroAnimation::instance()->currentFrame() == 50; }));
    tap(500, 400);
    advanceSeconds(0.5);
    EXPECT_THAT(screens.opened, ElementsAre("map", "summary 8"));
    EXPECT_TRUE(ServerGate::hasServerSession());
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty());
}

TEST_F(Launch, WithoutAServerTheMapComesWithNoDialog) {
    platform::Http::setOffline(true);
    start(7);
    EXPECT_THAT(screens.opened, ElementsAre("map", "summary 8"));
    EXPECT_FALSE(DialogBase::isActive());
}

// The first sign-in asks for the player's state; when it fails, a later one that succeeds on the way to a request
// must still bring it, or the run would go on with an empty mailbox and a stale wallet.
TEST_F(Launch, TheSignInThatRepairsAFailedFirstOneBringsTheGameData) {
    launch(7);
    platform::Http::setOffline(true);
    playIntro();
    ASSERT_FALSE(ServerGate::hasServerSession());
    EXPECT_FALSE(log.contains("Sending [GetGameData"));

    platform::Http::setOffline(false);
    bool signedIn = false;
    ServerGate::ensureSignedIn([&](bool success) { signedIn = success; });
    advanceSeconds(2);
    EXPECT_TRUE(signedIn);
    ASSERT_TRUE(ServerGate::hasServerSession());
    EXPECT_TRUE(log.contains("Recv [GetGameData"));
}

// A launch that found no server signs in by itself once the server is back, and every sign-in hands over the push
// token: the launch's, and one that comes later by another road, as a log-in or the account made at hole 6.
TEST_F(Launch, AStartUpWithoutTheServerSignsInBySelfAndEverySignInSendsThePushToken) {
    const auto tokensSent = [&] {
        const std::vector<std::string> lines = log.lines();
        return std::ranges::count_if(
            lines, [](const std::string& line) { return line.find("Sending [RegisterPushToken") != line.npos; });
    };
    launch(7);
    platform::Http::setOffline(true);
    playIntro();
    advanceSeconds(30);
    ASSERT_FALSE(ServerGate::hasServerSession());

    platform::Http::setOffline(false);
    EXPECT_TRUE(runUntil(&ServerGate::hasServerSession, 70));
    advanceSeconds(2);
    EXPECT_TRUE(log.contains("Recv [GetGameData"));
    EXPECT_EQ(tokensSent(), 1);

    ServerGate::disconnect();
    bool signedIn = false;
    ServerGate::ensureSignedIn([&](bool success) { signedIn = success; });
    advanceSeconds(2);
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(tokensSent(), 2);
}

// Whom a launch knows when its list of friends does not come: those it knew, and the gifts that they send are still
// asked for, which the game does only for a player who has friends. A list that comes is the list: the server's
// players, without Bob, whom it does not know.
TEST_F(Launch, ALaunchWithoutItsListOfFriendsKeepsTheFriendsItKnew) {
    launchAnnWhoKnewBob(false);
    EXPECT_TRUE(log.contains("timed out waiting for friends"));
    EXPECT_TRUE(FriendsList::getFriendByZezeID("ubob"));
    EXPECT_EQ(FriendsList::getNumFriends(), 1);
    EXPECT_TRUE(log.contains("Sending [GetGiftRequests"));
    platform::Http::holdAnswers({});
}

TEST_F(Launch, ALaunchsListOfFriendsTakesThePlaceOfTheOneItKnew) {
    launchAnnWhoKnewBob(true);
    EXPECT_FALSE(log.contains("timed out waiting for friends"));
    EXPECT_FALSE(FriendsList::getFriendByZezeID("ubob"));
    EXPECT_GT(FriendsList::getNumFriends(), 0);
}

// Every refresh that replaces what the game knows, asked while nothing answers, leaves what it knew: a failed request
// is no answer of nobody or of nothing.
TEST_F(Launch, ARefreshThatFailsLeavesWhatTheGameKnew) {
    launchAnnWhoKnewBob(true);
    advanceSeconds(5);
    const auto friends = FriendsList::getFriends();
    const auto other = std::ranges::find_if(friends, [](const auto& entry) { return !entry.second->isSelf(); });
    ASSERT_NE(other, friends.end());
    const Ref<FriendData> someone = other->second;
    // What the server's answers would have told, had it any of it.
    const auto knowSomething = [someone] {
        msg::Gift gift;
        gift.mutable_player_from()->set_user_id(someone->zezeID());
        gift.mutable_player_from()->set_user_id_type(msg::UserID::ZEZEID);
        gift.mutable_player_to()->set_user_id("uann");
        gift.mutable_player_to()->set_user_id_type(msg::UserID::ZEZEID);
        gift.set_state(msg::Gift::SENT);
        PlayerItems::setGifts({gift});
        msg::HoleStats played;
        played.set_hole_id(3);
        played.set_score(4000);
        played.set_stars(2);
        someone->setHolesPlayed({played});
        grantPerks({boost(1, R"("type": 3, "value": 1.5)")});
        msg::CollectionSet stickers;
        stickers.set_id(1);
        stickers.set_ends_in(1e9);
        stickers.add_items()->set_id(1);
        Collections::setCollections({stickers});
    };

    // Empty when nothing is known, which a failure could not lose.
    static constexpr auto count = [](size_t size) { return size == 0 ? std::string() : std::to_string(size); };
    struct Refresh {
        const char* name;
        // The message to the game server, which must have gone out; none for the social service's.
        const char* message;
        std::function<std::string()> known;
        std::function<void()> ask;
    };
    const auto friendIds = [] {
        std::string ids;
        for (const auto& [id, record] : FriendsList::getFriends()) ids += id + " ";
        return ids;
    };
    const Refresh refreshes[] = {
        {"the friends", nullptr, friendIds, [] { FriendsList::refreshFriends(); }},
        {"the friends, by the application", nullptr, friendIds, &::Refresh::updateFriends},
        {"a friend's progress", "GetFriendProgress", [someone] { return count(someone->holesPlayed().size()); },
         [] { FriendsList::refreshFriendProgress(); }},
        {"the tournaments", "GetTournamentData",
         [] { return TournamentEvent::getLastEvent() ? std::to_string(TournamentEvent::getLastEvent()->id()) : ""; },
         [] { ServerSettings::reloadTournamentData({}); }},
        {"the gifts", "GetGiftRequests", [] { return count(PlayerItems::getGifts().size()); }, &GameData::refreshGifts},
        {"the player's state", "GetPlayerInfo",
         [] { return fmt::format("{} lives, {} tokens", PlayerItems::getLives(), PlayerItems::getTokens()); },
         [] { PlayerItems::refresh(); }},
        {"the achievements", "GetAchievements", [] { return count(Achievements::achievements().size()); },
         [] { Achievements::getAchievements(); }},
        {"the collections", "GetCollections", [] { return count(Collections::collections().size()); },
         [] { Collections::updateFromServer(); }},
        {"the perks", "GetActivePerks", [] { return count(PerkBuffManager::getActivePerks().size()); },
         [] { PerkBuffManager::updateActivePerks(); }},
    };
    const auto sent = [&](const char* message) {
        const std::string sending = fmt::format("Sending [{}", message);
        return std::ranges::count_if(log.lines(),
                                     [&](const std::string& line) { return line.find(sending) != line.npos; });
    };
    for (const Refresh& refresh : refreshes) {
        SCOPED_TRACE(refresh.name);
        ServerGate::ensureSignedIn([](bool) {});
        ASSERT_TRUE(runUntil(&ServerGate::hasServerSession, 60));
        advanceSeconds(3);
        knowSomething();
        const std::string before = refresh.known();
        EXPECT_NE(before, "") << "nothing known, which a failure could not lose";
        const auto sentBefore = refresh.message ? sent(refresh.message) : 0;
        platform::Http::setOffline(true);
        refresh.ask();
        advanceSeconds(12);
        if (refresh.message) {
            EXPECT_GT(sent(refresh.message), sentBefore) << "the request went out";
        }
        EXPECT_EQ(refresh.known(), before);
        platform::Http::setOffline(false);
    }
}

TEST_F(Launch, AForcedUpdateShowsItsNoticeAndStartsNothing) {
    launch(2);
    expectOnlyTheUpdateNotice();
}

TEST_F(Launch, AForcedUpdateTakesThePlaceOfALoginThatFailedItsCheck) {
    // A player whose stored login the service no longer vouches for.
    const auto accounts = platform::ObjectStore::open("social-accounts", platform::ObjectStore::Protection::Encrypted);
    accounts->data() =
        Value::Object{{"accounts", Value::Array{Value::Object{{"id", "uguest"}, {"secret", "guest"}},
                                                Value::Object{{"id", "uann"}, {"secret", ""}, {"name", "Ann"}}}},
                      {"current", "uann"}};
    accounts->flush();
    launch(2);
    expectOnlyTheUpdateNotice();
    EXPECT_TRUE(DeviceEntry::zezeIncomplete());
}

// Nothing can be tapped once the update is due, so its notice waits for no calm: it opens over a hole on the table,
// over a message box that would never be answered, and before a lost session's notice that waits for the hole's end.
TEST_F(Launch, AForcedUpdateShowsItsNoticeAtOnceOverAHoleAndAMessageBox) {
    start(3);
    BoardInPlay board;
    HoleInPlay::plug(board);
    SimpleTextDialogBase::showBasic("Title", "Unanswered");
    ServerGate::onConnectionError({ServerError::SERVER, "Gone", msg::ErrorReply::INVALID_SESSION});
    advanceSeconds(2);
    EXPECT_FALSE(DialogBase::isActive<ErrorConnectDialog>()) << "a lost session waits for the hole's end";
    ServerGate::onConnectionError({ServerError::SERVER, "", msg::ErrorReply::OLD_VERSION});
    advanceSeconds(0.6);
    EXPECT_TRUE(ServerGate::forceUpdateRequired());
    EXPECT_TRUE(DialogBase::isActive<ErrorConnectDialog>());
    tap(512, 500);
    EXPECT_EQ(platform::Device::openedUrls().size(), 1u);
}

// A damaged file of the game is named in a message that is read: one closed by a link, unread, is told again.
TEST_F(Launch, ADamagedFileIsToldAgainWhenALinkClosesItsMessageUnread) {
    start(3);
    const std::string url =
        "file://" + (platform::Files::packagedDir() / "textures/holes/background_alps.jpg").string();
    ASSERT_FALSE(FileTextureSource::InPlaceOfFailed(url, LoadError{LoadError::NOT_A_PICTURE}));
    ASSERT_TRUE(runUntil(&SimpleTextDialogBase::isOpen));
    advanceSeconds(1);
    DeepLinks::deeplink("pelmo://dialog/holeintro?id=2", "test");
    EXPECT_FALSE(SimpleTextDialogBase::isOpen());
    advanceSeconds(3);
    ASSERT_TRUE(SimpleTextDialogBase::isOpen()) << "told again";
    SimpleTextDialogBase::dismissOpenDialog();
    advanceSeconds(3);
    EXPECT_FALSE(SimpleTextDialogBase::isOpen()) << "read";
}

// The splash's picture is the first to show; what lies beneath it is built on the turns after, in the order it
// always had, and all is loaded before the splash ends.
TEST_F(Launch, WhatTheSplashCoversComesAfterItsPicture) {
    shell = make<Shell>(Shell::Display::None);
    const auto names = [] {
        std::vector<std::string> names;
        for (const auto& child : TolvanePelmo::ModalOverlay->children()) names.push_back(child->name());
        return names;
    };
    ASSERT_TRUE(runUntil(&Splash::isUp));
    EXPECT_THAT(names(), ElementsAre("versionText"));
    stepFrames(3);
    EXPECT_THAT(names(), ElementsAre(testing::_, "loadingScreen", "versionText"));
    EXPECT_TRUE(Splash::isUp());

    ASSERT_TRUE(runUntil([] { return !Splash::isUp(); }));
    ASSERT_TRUE(Splash::loadsLeftAtEnd());
    EXPECT_THAT(*Splash::loadsLeftAtEnd(), IsEmpty());
    EXPECT_TRUE(TolvanePelmo::GotToTitleScreen);
    // The card sheet too, which would otherwise hold up the frame in which the first hole starts.
    EXPECT_TRUE(Textures::Cards->isUploaded());
}

TEST_F(Launch, ASuspendDuringTheSplashPostponesTheInitialisation) {
    shell = make<Shell>(Shell::Display::None);
    ASSERT_TRUE(runUntil([&] { return log.contains("Initting network"); }));
    platform::setActive(false);
    advanceSeconds(5);
    EXPECT_FALSE(TolvanePelmo::Initialized);
    platform::setActive(true);
    EXPECT_TRUE(runUntil([] { return TolvanePelmo::GotToTitleScreen; }));
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty());
}

TEST_F(Launch, TheBackgroundPausesAHoleAndPausesNest) {
    BoardInPlay board;
    start(0);
    HoleInPlay::plug(board);
    platform::setActive(false);
    EXPECT_EQ(screens.opened.back(), "pause");
    Pause::onGamePause();
    platform::setActive(true);
    EXPECT_TRUE(TimeMan::isPaused());
    Pause::onGameResume();
    EXPECT_FALSE(TimeMan::isPaused());
    Pause::onGameResume();
    EXPECT_EQ(TolvanePelmo::PauseDepth, 0);
}

TEST_F(Launch, AHoleSentToTheBackgroundWaitsForItsPauseMenu) {
    start(0);
    expectTheHoleHeldByItsPauseMenu(false);
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty());
}

TEST_F(Launch, AHoleLeftFromThePauseMenuAfterTheBackgroundIsLetGo) {
    start(0);
    expectTheHoleHeldByItsPauseMenu(true);
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty());
}

TEST_F(Launch, ALinkIsHeldUntilTheMapAndTakesThePlaceOfTheEntryFlow) {
    platform::options().link = "pelmo://hole?id=stars_lt_3";
    start(3);
    for (const char* broken : {"pelmo://hole", "hole?id=99999999999", "pelmo://dialog/holeintro?id", "://", "dialog"}) {
        DeepLinks::deeplink(broken, "test");
    }
    EXPECT_THAT(screens.opened, ElementsAre("map", "hole 1, then 4"));
    EXPECT_TRUE(log.contains("link error pelmo://hole"));
}

// A hole beyond the player's reach opens no more from a link than from its closed pin, whatever kind of link names it,
// and the avatar walks no further than the player's own hole. A hole's link names it by "?id=" or in its path.
TEST_F(Launch, ALinkToAHoleNotYetOpenShowsTheMapAtThePlayersHole) {
    start(19);
    const std::pair<const char*, const char*> links[] = {
        {"pelmo://hole?id=40", "map at the player"},
        {"pelmo://hole/21", "map at the player"},
        {"pelmo://hole?id=20", "hole 20, then 20"},
        {"pelmo://hole/7", "hole 7, then 20"},
        {"pelmo://dialog/holeintro?id=40", "map at the player"},
        {"pelmo://dialog/holeintro?id=20", "summary 20"},
        {"pelmo://map?id=40", "map at the player"},
        {"pelmo://map/21", "map at the player"},
        {"pelmo://map?id=7", "avatar to 7"},
    };
    for (const auto& [link, shown] : links) {
        screens.opened.clear();
        DeepLinks::deeplink(link, "test");
        EXPECT_THAT(screens.opened, ElementsAre(shown)) << link;
    }
    EXPECT_FALSE(log.contains("link error"));
}

// What the player is asked, and whether the answer was yes.
struct Question : Alerts {
    void confirm(const std::string&, const std::string& text, const Callback<>& onYes, const Callback<>&) override {
        asked.push_back(text);
        yes = onYes;
    }
    std::vector<std::string> asked;
    Callback<> yes;
};

TEST_F(Launch, ALinkSpendsTokensOnlyAfterAYes) {
    Question question;
    start(9);
    Alerts::plug(question);
    PlayerItems::setBucks(5000);
    DeepLinks::deeplink("pelmo://purchase?tvsku=rudoroda_b", "test");
    EXPECT_EQ(PlayerItems::getTokens(), 5000);
    // Named as the stores name it, never by its SKU.
    EXPECT_THAT(question.asked, ElementsAre("Buy Rudoroda x4 for 570 Tokens?"));
    question.yes();
    EXPECT_EQ(PlayerItems::getTokens(), 5000 - InAppPurchase::getProductBySKU("rudoroda_b")->tokenPrice());
    EXPECT_LT(PlayerItems::getTokens(), 5000);
}

// A price of thousands of tokens reads as the stores and the top bar write such numbers, grouped.
TEST_F(Launch, ALinksPriceIsWrittenAsTheStoresWriteIt) {
    Question question;
    start(9);
    Alerts::plug(question);
    PlayerItems::setBucks(50000);
    DeepLinks::deeplink("pelmo://purchase?tvsku=rudoroda_f", "test");
    EXPECT_THAT(question.asked, ElementsAre("Buy Rudoroda x100 for 11,300 Tokens?"));
}

// A link opens only what the game itself offers the player at that moment: a player at hole 10 is sold no course
// far ahead, nor the next one before its gate, nor what no screen of the game sells, nor a bundle that is not on offer.
TEST_F(Launch, ALinkSellsNothingThatTheGameDoesNotOfferNow) {
    Question question;
    start(9);
    Alerts::plug(question);
    PlayerItems::setBucks(5000);
    for (const char* sku :
         {"course-unlock-71", "course-unlock-2", "course-unlock-", "lives-unlock", "userbundle3", "no-such-thing"}) {
        screens.opened.clear();
        DeepLinks::deeplink(std::string("pelmo://purchase?tvsku=") + sku, "test");
        EXPECT_THAT(question.asked, IsEmpty()) << sku;
        EXPECT_THAT(screens.opened, IsEmpty()) << sku;
        EXPECT_EQ(PlayerItems::getTokens(), 5000) << sku;
        EXPECT_EQ(PlayerItems::getLastCourseUnlocked(), 0) << sku;
    }
}

// The stores and the refill of tickets, as far as a link reaches them.
struct Stores : StoreScreens, TournamentScreens {
    void queueLivesStore() override { opened.emplace_back("lives store"); }
    void showTokenStore() override { opened.emplace_back("token store"); }
    void showBundleOffer(const std::string& sku, const Callback<>&) override { opened.push_back("bundle " + sku); }
    void showGetMoreTickets(const Callback<>&) override { opened.emplace_back("more tickets"); }
    std::vector<std::string> opened;
};

// Every product of the catalogue by link, for a player at hole 10 on the map with full tickets: only what a screen
// offers now opens, its own store for tokens and lives and the bundle on offer, and only the power-ups unlocked by
// then are asked about, by their names. Extra cards and the refill of tickets are not sold on the map, nor a
// power-up below its unlock hole.
TEST_F(Launch, EveryProductByLinkOpensOnlyWhatAScreenOffersNow) {
    Question question;
    Stores stores;
    start(9);
    Alerts::plug(question);
    StoreScreens::plug(stores);
    TournamentScreens::plug(stores);
    PlayerItems::setBucks(50000);
    PlayerItems::setTickets(TournamentEvent::getTicketLimit());
    const std::string bundle = PlayerItems::getBundleOfferSku();
    const auto products = InAppPurchase::getAllProducts();
    ASSERT_GT(products.size(), 60U);
    int asked = 0;
    for (const Ref<InAppProduct>& product : products) {
        const std::string& sku = product->SKU;
        SCOPED_TRACE(sku);
        question.asked.clear();
        screens.opened.clear();
        stores.opened.clear();
        DeepLinks::deeplink("pelmo://purchase?tvsku=" + sku, "test");
        const std::string family = sku.substr(0, sku.find('_'));
        std::vector<std::string> expectedOpened;
        if (family == "tokenpack") expectedOpened = {"token store"};
        if (sku == "lives-fill") expectedOpened = {"lives store"};
        if (!bundle.empty() && sku == bundle) expectedOpened = {"bundle " + sku};
        EXPECT_EQ(stores.opened, expectedOpened);
        EXPECT_THAT(screens.opened, IsEmpty());
        const bool unlocked = family == "rudoroda" || family == "shuffle" || family == "bullseye";
        EXPECT_EQ(question.asked.size(), unlocked ? 1U : 0U);
        for (const std::string& text : question.asked) EXPECT_THAT(text, testing::Not(testing::HasSubstr("ITEM_")));
        asked += static_cast<int>(question.asked.size());
        EXPECT_EQ(PlayerItems::getTokens(), 50000);
    }
    EXPECT_EQ(asked, 18);
}

// While their screens offer them, a link to extra cards does what a tap on the panel that sells them does, in a hole
// whose pile ran out, and a link to the refill of tickets opens its screen, for a player whose tickets are not full
// and who has come to the tournaments' hole: the hole and the full tickets each turn it down alone.
TEST_F(Launch, ALinkTakesUpTheOfferOfTheScreenThatShowsIt) {
    Question question;
    Stores stores;
    start(9);
    Alerts::plug(question);
    TournamentScreens::plug(stores);
    screens.opened.clear();
    screens.offersMoreCards = true;
    DeepLinks::deeplink("pelmo://purchase?tvsku=plus5", "test");
    EXPECT_THAT(screens.opened, ElementsAre("more cards"));
    ASSERT_TRUE(TournamentEvent::getCurrentEvent() && TournamentEvent::getCurrentEvent()->isActive());
    PlayerItems::setTickets(TournamentEvent::getTicketLimit() - 1);
    DeepLinks::deeplink("pelmo://purchase?tvsku=tickets-refill", "test");
    EXPECT_THAT(stores.opened, IsEmpty()) << "below the tournaments' hole";
    const int tournaments = TournamentEvent::getCurrentEvent()->minHoleID();
    for (int hole = PlayerItems::getCurrentHoleID(); hole < tournaments; ++hole)
        PlayerItems::updateHole(hole, GameSettings::findHole(hole)->starCriteria.back(), 3);
    PlayerItems::updateCurrentHoleID();
    ASSERT_EQ(PlayerItems::getCurrentHoleID(), tournaments);
    // There, the tickets full alone turn it down.
    PlayerItems::setTickets(TournamentEvent::getTicketLimit());
    DeepLinks::deeplink("pelmo://purchase?tvsku=tickets-refill", "test");
    EXPECT_THAT(stores.opened, IsEmpty()) << "with the tickets full";
    PlayerItems::setTickets(TournamentEvent::getTicketLimit() - 1);
    DeepLinks::deeplink("pelmo://purchase?tvsku=tickets-refill", "test");
    EXPECT_THAT(stores.opened, ElementsAre("more tickets"));
    EXPECT_THAT(question.asked, IsEmpty());
}

// The course of the star gate that the player stands at is sold there, by the gate's own screen.
TEST_F(Launch, ALinkToTheCourseBeyondThePlayersGateOpensTheGate) {
    Question question;
    start(18);
    Alerts::plug(question);
    ASSERT_TRUE(PlayerItems::isHoleLocked(MapCourses::getHoleByID(19).get()));
    screens.opened.clear();
    DeepLinks::deeplink("pelmo://purchase?tvsku=course-unlock-2", "test");
    EXPECT_THAT(question.asked, IsEmpty());
    EXPECT_THAT(screens.opened, ElementsAre("summary 19"));
    EXPECT_EQ(PlayerItems::getLastCourseUnlocked(), 0);
}

// A gate that the player's stars have opened, or the course bought, sells nothing more: the link opens no screen.
TEST_F(Launch, ALinkToACourseWhoseGateIsOpenSellsNothing) {
    start(18);
    const auto gate = MapCourses::getHoleByID(19);
    PlayerItems::addBonusStars(gate->unlockStars() - static_cast<int>(PlayerItems::getTotalStars()));
    ASSERT_FALSE(PlayerItems::isHoleLocked(gate.get()));
    screens.opened.clear();
    DeepLinks::deeplink("pelmo://purchase?tvsku=course-unlock-2", "test");
    EXPECT_THAT(screens.opened, IsEmpty());
}

// A power-up is on sale from the map once the player is past the hole that opens the store, as the table's store
// has it, and not while the player's hole is that one: the shuffle, open from hole 6, is asked about from hole 7.
TEST_F(Launch, APowerupLinkWaitsForTheHoleAfterTheStoresOwn) {
    Question question;
    start(5);
    Alerts::plug(question);
    PlayerItems::setBucks(50000);
    ASSERT_EQ(PlayerItems::getCurrentHoleID(), GameSettings::StoreUnlockHole);
    const auto shuffles = [&] {
        question.asked.clear();
        for (const Ref<InAppProduct>& product : InAppPurchase::getAllProducts()) {
            if (product->SKU.starts_with("shuffle_"))
                DeepLinks::deeplink("pelmo://purchase?tvsku=" + product->SKU, "test");
        }
        return question.asked.size();
    };
    EXPECT_EQ(shuffles(), 0U);
    PlayerItems::updateHole(GameSettings::StoreUnlockHole, 1000, 1, -1);
    ASSERT_EQ(PlayerItems::getCurrentHoleID(), GameSettings::StoreUnlockHole + 1);
    EXPECT_GT(shuffles(), 0U);
    EXPECT_EQ(PlayerItems::getTokens(), 50000);
}

TEST_F(Launch, ErrorsAreSentOnceEachAndOnlySoMany) {
    start(0);
    const std::string longText(1500, 'x');
    ErrorReports::reportError(longText + "1");
    ErrorReports::reportError(longText + "2");
    for (int i = 0; i < 30; ++i) ErrorReports::reportError("fault " + std::to_string(i));
    const std::string events = platform::Files::readText(dataDir() / "analytics.jsonl").value();
    EXPECT_THAT(events, testing::HasSubstr("fault 18"));
    EXPECT_THAT(events, testing::Not(testing::HasSubstr("fault 19")));
    EXPECT_EQ(events.find(longText), events.rfind(longText));
}

TEST_F(Launch, TheGameSpeaksTheDesktopsLanguageAndGroupsNumbersForIt) {
    launchOnAnItalianDesktop("");
    EXPECT_EQ(LocalizedStrings::Locale(), "it-IT");
    EXPECT_EQ(L["YES"], "SÌ");
    EXPECT_EQ(Util::numberFormat(1234567), "1.234.567");
}

TEST_F(Launch, TheLocaleOptionOverridesTheDesktop) {
    launchOnAnItalianDesktop("fr-FR");
    EXPECT_EQ(LocalizedStrings::Locale(), "fr-FR");
    EXPECT_EQ(L["YES"], "OUI");
    EXPECT_EQ(Util::numberFormat(1234567), "1\u00A0234\u00A0567");
}

TEST_F(Launch, ADiskTooFullForTheGameStopsTheLaunchWithTheRoomItNeeds) {
    // More than any disk here holds: the shortfall is asked for in whole hundreds of kilobytes.
    GameSettings::MinimumStorageRequired = std::numeric_limits<unsigned>::max();
    expectStoppedAt(testing::MatchesRegex("Wizzle requires additional storage space to run\\.  Please free up "
                                          "[1-9][0-9]*00KB and relaunch the game\\."));
}

TEST_F(Launch, ADiskThatTakesNoWritesStopsTheLaunch) {
    platform::Files::failWrites(1, true);
    expectStoppedAt("Wizzle requires additional storage space to run.  Please free up additional storage space and "
                    "relaunch the game.");
    EXPECT_TRUE(log.contains("flush SO failed"));
}

// Before the window, where no lock can be had, and at the test write, where only the stores' folder fails.
TEST_F(Launch, AFolderThatCannotHoldTheDataSaysWhatIsWrongWithIt) {
    const platform::Path home = dataDir();
    const platform::Path file = home / "a-file";
    platform::Files::write(file, {});
    const std::pair<platform::Path, std::string> unusable[] = {
        {file, "is a file, not a folder"},
        {file / "inside", "cannot be made: Not a directory"},
        // A folder of the system that takes no file from anyone, not even from the administrator.
        {"/sys", "takes no new files: Permission denied"},
    };
    for (const auto& [folder, problem] : unusable) {
        SCOPED_TRACE(folder);
        platform::Files::setDataDir(folder);
        EXPECT_THAT([] { make<Shell>(Shell::Display::None); },
                    testing::ThrowsMessage<std::runtime_error>(testing::StartsWith(fmt::format(
                        "The folder {} {}.\nGive Tolvane Pelmo another folder", folder.string(), problem))));
    }
    platform::Files::setDataDir(home);
    platform::Files::write(home / "stores", {});
    expectStoppedAt(fmt::format("The folder {} is a file, not a folder.  Give the game another folder with --data-dir, "
                                "or mend this one, and relaunch the game.",
                                (home / "stores").string()));
}

TEST_F(Launch, AStoreThatCannotBeReadStopsTheLaunchAndSaysWhy) {
    const platform::Path store = dataDir() / "stores" / "OstrelSettings.store";
    std::filesystem::create_directories(store);
    expectStoppedAt(fmt::format("The store {} is a folder, not a file.  Give the game another folder with --data-dir, "
                                "or mend this one, and relaunch the game.",
                                store.string()));
}

TEST_F(Launch, WithoutAGpuOnlyTheUnsupportedNoticeShowsAndATapQuits) {
    shell = make<Shell>(Shell::Display::None);
    platform::gpu::detachContext();
    advanceSeconds(3);
    EXPECT_THAT(messages(), ElementsAre(L["DEVICE_NOT_SUPPORTED"]));
    EXPECT_NE(L["DEVICE_NOT_SUPPORTED"], "DEVICE_NOT_SUPPORTED");
    EXPECT_FALSE(TimeMan::isInitialized());
    EXPECT_FALSE(TolvanePelmo::Initialized);
    EXPECT_FALSE(log.contains("=-> Sending"));
    EXPECT_FALSE(platform::isQuitting());
    tap(512, 600);
    EXPECT_TRUE(platform::isQuitting());
}

// What a return from the background fetches depends on how long the game was away and whether it was offline.
TEST_F(Launch, AReturnRefreshesAfterALongSleepOrWhenTheNetworkIsBack) {
    struct Case {
        const char* name;
        double seconds;
        bool offlineBefore;
        bool networkOnReturn;
        bool newSession;
        bool refreshes;
    };
    const Case cases[] = {
        {"a long sleep", 301, false, true, true, true},
        {"a short sleep", 299, false, true, false, false},
        {"a short sleep, offline, the network back", 299, true, true, false, true},
        {"a short sleep, offline, still offline", 299, true, false, false, false},
    };
    // Far enough for an account on the server, whose game data a refresh fetches.
    start(7);
    advanceSeconds(3);
    const auto gameDataRequests = [&] {
        const std::vector<std::string> lines = log.lines();
        return std::ranges::count_if(
            lines, [](const std::string& line) { return line.find("Sending [GetGameData") != std::string::npos; });
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TolvanePelmo::setNetAvailable(!test.offlineBefore);
        const Date sessionStart = TolvanePelmo::SessionStart;
        const int sessions = LocalStorage::Data()["SessionCount"].asInt();
        const auto requestsBefore = gameDataRequests();
        platform::setActive(false);
        platform::Http::setOffline(!test.networkOnReturn);
        skipSeconds(test.seconds);
        platform::setActive(true);
        advanceSeconds(12);

        EXPECT_EQ(gameDataRequests() > requestsBefore, test.refreshes);
        EXPECT_EQ(LocalStorage::Data()["SessionCount"].asInt(), sessions + (test.newSession ? 1 : 0));
        EXPECT_EQ(TolvanePelmo::SessionStart.milliseconds - sessionStart.milliseconds >= test.seconds * 1000,
                  test.newSession);
        EXPECT_FALSE(TimeMan::isPaused());
        platform::Http::setOffline(false);
        TolvanePelmo::setNetAvailable(true);
        advanceSeconds(3);
    }
}
