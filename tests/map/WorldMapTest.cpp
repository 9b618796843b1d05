// The world map with real courses and real taps; the screens around it are stand-ins.
#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/FileTextureSource.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/Background.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/MapViewPort.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/courses/NewCourseUnlockedScreen.h"
#include "pelmo/map/creatures/MapAnimation.h"
#include "pelmo/map/pins/MapHole.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/native/TVLIDInterface.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "platform/InputEvents.h"
#include "platform/gpu/Gpu.h"
#include "support/LogCapture.h"
#include "support/Switched.h"
#include "support/UiFixture.h"

#include <functional>

namespace {

class WorldMap : public UiFixture {
protected:
    struct Screens : HoleScreens, TopBar, HoleInPlay {
        void showBegin(int holeID) override { open = holeID; }
        bool inProgress() override { return holeOn; }
        bool leaving() override { return holeLeaving; }
        void closeHoleDialog() override { open.reset(); }
        std::optional<int> dialogHoleID() override { return open; }
        bool dialogLeaving() override { return dialogGoing; }
        void setFooterShown(bool shown) override { footerShown = shown; }
        GlimElementContainer* footer() override { return bar.get(); }
        void setCurrentHUDState(const Ref<HUDState>& state) override { front = state; }

        std::optional<int> open;
        bool holeOn = false;
        bool holeLeaving = false;
        bool dialogGoing = false;
        bool footerShown = false;
        Ref<HUDState> front;
        Ref<GlimElementContainer> bar = make<GlimElementContainer>();
    };

    WorldMap() {
        HoleScreens::plug(screens);
        TopBar::plug(screens);
        HoleInPlay::plug(screens);
        layer->addChild(screens.bar)->setY(700);
        MapCourses::init();
        PlayerItems::init();
        stage->getLayerBase()->addChild(make<Background>());
        Background::init();
    }

    static void win(int firstHole, int lastHole, int stars) {
        for (int hole = firstHole; hole <= lastHole; ++hole) PlayerItems::updateHole(hole, 1000, stars);
        PlayerItems::updateCurrentHoleID();
    }

    void showAfter(int holesWon, int stars = 2) {
        win(1, holesWon, stars);
        map = NewMapManager::show();
        advanceSeconds(1.5);
    }

    Ref<MapHole> pin(int hole) const { return map->currentMap()->getMapHole(hole); }

    void tapPin(int hole) const {
        const Point place = pin(hole)->localToGlobal();
        tap(place.x, place.y);
        advanceSeconds(1.5);
    }

    std::vector<int> litPins() const {
        std::vector<int> lit;
        for (const auto& each : map->currentMap()->getHoles()) {
            if (each->playerHere()) lit.push_back(each->id());
        }
        return lit;
    }

    void holdPastTop(double seconds) const {
        map->setMapScrollY(0);
        platform::pressPointer({20, 200});
        for (double y = 220; y <= 400; y += 20) {
            platform::movePointer({20, y});
            stepFrames();
        }
        advanceSeconds(seconds);
        platform::releasePointer({20, 400});
        advanceSeconds(2);
    }

    Screens screens;
    Ref<NewMapManager> map;
};

TEST_F(WorldMap, ATapWalksToAnOpenHoleAndOpensItButALockedOneRefuses) {
    showAfter(3);
    tapPin(5);
    EXPECT_FALSE(screens.open);
    EXPECT_EQ(litPins(), std::vector{4});

    tapPin(2);
    EXPECT_EQ(screens.open, 2);
    EXPECT_EQ(litPins(), std::vector{2});
    tapPin(3);
    EXPECT_EQ(map->holeidPlayer(), 2) << "pins ignore taps behind a summary";

    NewMapManager::closeHoleSummary(false);
    tapPin(3);
    EXPECT_EQ(screens.open, 3);

    // The clearing of a hole's table drops the game clock's calls, and with them the walk.
    NewMapManager::closeHoleSummary(false);
    screens.holeLeaving = true;
    tapPin(2);
    EXPECT_EQ(litPins(), std::vector{3}) << "no walk starts while a hole leaves";
    EXPECT_FALSE(NewMapManager::summaryShowing());
    screens.holeLeaving = false;
    tapPin(2);
    EXPECT_EQ(screens.open, 2);
}

// A player logged in without a session: the tap's check asks whether to try again or go on offline. However the
// opening ends short of a screen, the pins take taps again; a hole on the table by the end of the way opens nothing.
TEST_F(WorldMap, AnOpeningThatEndsWithoutAScreenGivesTheMapBack) {
    const struct {
        const char* end;
        // Or once the question is up.
        bool whileWalking;
        std::function<void()> ending;
    } ends[] = {
        {"another message takes the question's place", false,
         [] {
             SimpleTextDialogBase::showBasic("OOOPS! UNABLE TO CONNECT", "Sorry, unable to connect to the server.");
         }},
        {"the question is closed, as Back closes it", false, [] { DialogBase::closeCurrent(); }},
        {"the map is built anew while the avatar walks", true, [] { NewMapManager::update(true); }},
        {"a hole is on the table by the time the avatar arrives", true, [this] { screens.holeOn = true; }},
        {"a hole is on the table by the time the question is answered", false,
         [this] {
             screens.holeOn = true;
             tapElement("inst_button2");
         }},
    };
    showAfter(3);
    const Switched checking(NewMapManager::_testForActiveServerSession, true);
    TVLIDInterface::AccessToken = "token";
    TolvanePelmo::setNetAvailable(true);
    for (const auto& [end, whileWalking, ending] : ends) {
        NewMapManager::closeHoleSummary(false);
        NewMapManager::_testForActiveServerSession = true;
        const Point place = pin(map->holeidPlayer() == 2 ? 3 : 2)->localToGlobal();
        tap(place.x, place.y);
        if (!whileWalking) {
            advanceSeconds(1.5);
            ASSERT_TRUE(SimpleTextDialogBase::isOpen()) << end;
        }
        ending();
        advanceSeconds(1.5);
        EXPECT_FALSE(screens.open) << end;
        EXPECT_FALSE(NewMapManager::summaryShowing()) << end;
        screens.holeOn = false;
        DialogBase::closeAll();
        advanceSeconds(1);

        const int next = map->holeidPlayer() == 1 ? 2 : 1;
        NewMapManager::_testForActiveServerSession = false;
        tapPin(next);
        EXPECT_EQ(screens.open, next) << end;
    }

    NewMapManager::closeHoleSummary(false);
    NewMapManager::_testForActiveServerSession = true;
    tapPin(3);
    ASSERT_TRUE(SimpleTextDialogBase::isOpen());
    tapElement("inst_button2");
    advanceSeconds(1.5);
    EXPECT_EQ(screens.open, 3) << "CONTINUE goes on offline";
    EXPECT_TRUE(NewMapManager::summaryShowing());
    TVLIDInterface::AccessToken.clear();
}

// Back on a hole's dialog sets the avatar at its hole, and the scroll to it cuts short a way to another hole that was
// under way, as a sticker's: the summary at that way's end opens nothing over the dialog that leaves, and the map keeps
// its footer and its pins.
TEST_F(WorldMap, AWayToAHoleCutShortAsAHoleDialogLeavesOpensNothing) {
    showAfter(12);
    tapPin(13);
    ASSERT_EQ(screens.open, 13);
    ASSERT_FALSE(screens.footerShown);
    bool wayEnded = false;
    map->centerMapOnHole(
        1,
        [&wayEnded] {
            wayEnded = true;
            NewMapManager::showHoleSummary(MapCourses::getHoleByID(1));
        },
        false);
    stepFrames();
    ASSERT_FALSE(wayEnded);

    // As the dialog takes Back: the map comes back, the avatar is set at the dialog's hole, and the dialog goes.
    screens.dialogGoing = true;
    NewMapManager::closeHoleSummary(true, false, false);
    map->setPlayerAtHole(13, true, false, true);
    ASSERT_TRUE(wayEnded);
    screens.open.reset();
    screens.dialogGoing = false;
    advanceSeconds(1.5);
    EXPECT_FALSE(screens.open);
    EXPECT_TRUE(screens.footerShown);
    EXPECT_FALSE(NewMapManager::summaryShowing());
    tapPin(12);
    EXPECT_EQ(screens.open, 12) << "the pins take taps";
}

// The way from a won hole, and a summary asked for by any other way, end over the map alone: a screen that put the map
// away meanwhile, as the prize wheel does, has no hole's dialog opened over it.
TEST_F(WorldMap, ASummaryOpensOverTheMapAlone) {
    const struct {
        const char* way;
        // Begun before the map goes, or once it has gone.
        bool underWay;
        std::function<void()> start;
    } ways[] = {
        {"the avatar walks on after a win", true, [this] { map->movePlayerToNextHole({}); }},
        {"a summary is asked for", false, [] { NewMapManager::showHoleSummary(MapCourses::getHoleByID(2)); }},
    };
    showAfter(3);
    for (const auto& [way, underWay, start] : ways) {
        if (underWay) start();
        NewMapManager::close(false, {});
        if (!underWay) start();
        advanceSeconds(10);
        EXPECT_FALSE(screens.open) << way;
        screens.open.reset();
        NewMapManager::show();
        advanceSeconds(1.5);
    }
    tapPin(2);
    EXPECT_EQ(screens.open, 2) << "the map shown again takes taps";
}

TEST_F(WorldMap, AfterAWinTheStarsLandTheAvatarMovesOnAndTheNextSummaryOpens) {
    showAfter(3);
    win(4, 4, 3);
    std::vector<std::string> steps;
    const auto unlock = [&] { map->playHoleUnlockAnimation([&] { steps.emplace_back("unlocked"); }); };
    map->playEarnedStarAnimations(1, 3, [&] {
        steps.emplace_back("stars");
        map->movePlayerToNextHole(unlock);
    });
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(pin(5)->holeLocked());

    ASSERT_TRUE(runUntil([&] { return screens.open.has_value(); }));
    EXPECT_EQ(steps, (std::vector<std::string>{"stars", "unlocked"}));
    EXPECT_EQ(screens.open, 5);
    EXPECT_EQ(pin(4)->starsShown(), 3);
    EXPECT_EQ(litPins(), std::vector{5});
}

TEST_F(WorldMap, OnlyHoldingTheMapPastItsEndChangesCourse) {
    showAfter(3);
    holdPastTop(0.6);
    EXPECT_EQ(map->currentCourseId(), 1);
    holdPastTop(1.3);
    EXPECT_EQ(map->currentCourseId(), 2);
    EXPECT_FALSE(map->isPlayerVisible());

    map->centerMapToPlayer();
    advanceSeconds(2);
    EXPECT_TRUE(map->isPlayerVisible());
    holdPastTop(1.3);
    EXPECT_EQ(map->currentCourseId(), 2) << "finding the avatar must leave the map free to change";
}

// Held past its top again and again, the map moves a course at a time through all eleven regions, and each leaves none
// of its pictures behind: back on the first course, the game holds as many textures as it did there before. Every
// creature comes out at once, so that the same ones are out each time that the textures are counted.
TEST_F(WorldMap, DraggingThroughEveryRegionLeavesNoneOfItsPicturesBehind) {
    const LogCapture log;
    const Switched debugging(MapAnimation::GlobalDebug, true);
    // The pictures of the rain and the snow are uploaded once for the whole run.
    for (const auto& picture : {Particles::RainTexture, Particles::SnowTexture})
        layer->addChild(make<GlimImage>(picture));
    drawFrame();
    layer->removeChildren();
    layer->addChild(screens.bar);
    showAfter(180, 3);
    const auto texturesOnTheFirstCourse = [this] {
        map->goToCourse(1);
        advanceSeconds(3);
        drawFrame();
        return platform::gpu::statistics().textures;
    };
    const int before = texturesOnTheFirstCourse();
    for (int course = 2; course <= 11; ++course) {
        holdPastTop(1.3);
        ASSERT_EQ(map->currentCourseId(), course);
    }
    EXPECT_EQ(texturesOnTheFirstCourse(), before);
    map->goToCourse(11);
    advanceSeconds(2);
    EXPECT_EQ(texturesOnTheFirstCourse(), before) << "from the last course at one stroke";
    EXPECT_EQ(log.lines(Log::Level::Warning), std::vector<std::string>());
}

TEST_F(WorldMap, TheAvatarCanLeaveAHoleWhoseCourseIsNotShown) {
    showAfter(20, 3);
    for (const int target : {19, 7}) {
        map->goToCourse(1);
        advanceSeconds(1.5);
        bool arrived = false;
        map->portPlayerToHole(target, [&] { arrived = true; });
        ASSERT_TRUE(runUntil([&] { return arrived; }));
        EXPECT_EQ(litPins(), std::vector{target});
    }
}

TEST_F(WorldMap, ItBacksOutOfAZoomToWhereItWas) {
    showAfter(8);
    const Point before = pin(9)->localToGlobal();
    bool closed = false;
    NewMapManager::close(true, [&] { closed = true; });
    ASSERT_TRUE(runUntil([&] { return closed; }, 2));
    EXPECT_FALSE(NewMapManager::mapShowing());

    NewMapManager::show();
    advanceSeconds(1.1);
    EXPECT_NEAR(pin(9)->localToGlobal().x, before.x, 1);
    EXPECT_NEAR(pin(9)->localToGlobal().y, before.y, 1);
    tapPin(9);
    EXPECT_EQ(screens.open, 9);
}

// A video's prize that came through on the way back from a hole: its flight waits for the bar in its pop-up's form.
TEST_F(WorldMap, ADialogOpenWhenTheMapComesBackKeepsTheBarInItsForm) {
    struct Prize : DialogBase {
        Prize()
            : DialogBase(false, false) {
            _hudState = HUDState::createHiddenState(this);
        }
    };
    const auto prize = make<Prize>();
    prize->show();
    showAfter(8);
    EXPECT_EQ(screens.front, prize->getHUDState());
    prize->close();
}

TEST_F(WorldMap, OnlyTheCourseAfterThePlayersAsksForStars) {
    int course = 2;
    const auto firstHole = [&] { return MapCourses::getHoleByID((course - 1) * 18 + 1); };
    while (firstHole()->unlockStars() < firstHole()->id()) ++course;
    const int won = firstHole()->id() - 1;
    win(1, won, 1);
    const auto status = [](int id) {
        return make<Map>(MapCourses::getCourseByID(id), MapLayers{})->getCourseLockStatus();
    };
    EXPECT_EQ(status(1), Map::COURSE_UNLOCKED);
    EXPECT_EQ(status(course), firstHole()->unlockStars() - won);
    EXPECT_EQ(status(course + 1), Map::COURSE_LOCKED);
}

// The creatures come with an open course and go with it; a course that still asks for stars shows none.
TEST_F(WorldMap, OnlyAnOpenCourseHasItsCreatures) {
    // A star short of the second course, where the player now stands.
    showAfter(18, 1);
    const auto creatures = [this] {
        const MapLayers& layers = map->creatureLayers();
        int count = 0;
        for (const auto& each : {layers.underwater, layers.bottom, layers.middle, layers.top, layers.stationary}) {
            count += each->numChildren();
        }
        return count;
    };
    ASSERT_EQ(map->currentCourseId(), 2);
    ASSERT_NE(map->currentMap()->getCourseLockStatus(), Map::COURSE_UNLOCKED);
    EXPECT_EQ(creatures(), 0);

    map->goToCourse(1);
    advanceSeconds(3);
    ASSERT_EQ(map->currentCourseId(), 1);
    EXPECT_GT(creatures(), 0);

    map->goToCourse(2);
    advanceSeconds(3);
    ASSERT_EQ(map->currentCourseId(), 2);
    EXPECT_EQ(creatures(), 0);
}

TEST_F(WorldMap, TheSignRisesAtTheStartOfTheCourseAndSinksByItself) {
    showAfter(15);
    const auto sign = screens.bar->getChildByName("courseSign");
    map->setMapScrollY(0);
    advanceSeconds(0.6);
    EXPECT_FALSE(sign->visible());
    map->setMapScrollY(-2000);
    advanceSeconds(5);
    EXPECT_TRUE(sign->visible());
    // Risen with its board, whose rim and shadow reach 66 below its origin, 8 above the footer's top edge and its posts
    // behind the footer, drawn at 0.8 on this 4:3 screen.
    EXPECT_DOUBLE_EQ(sign->y(), -(66 + 8) * 0.8);
    advanceSeconds(1.2);
    EXPECT_FALSE(sign->visible());
}

// Asked to rise while it stands, as the map's showing and the end of its fade-in both ask, the sign stays its full time
// from the last asking, and then sinks.
TEST_F(WorldMap, TheSignAskedToRiseWhileItStandsStillSinks) {
    showAfter(15);
    const auto sign = screens.bar->getChildByName("courseSign");
    // Brought to the player, it finds no place clear of the pins on this screen, and rises at the foot of the map.
    map->setMapScrollY(-2000);
    advanceSeconds(3);
    ASSERT_TRUE(sign->visible());
    map->showCourseSign();
    advanceSeconds(4);
    EXPECT_TRUE(sign->visible());
    advanceSeconds(2);
    EXPECT_FALSE(sign->visible());
}

// Held past the foot of the map, the board that announces the previous course stands where the course sign rises, so
// the course sign sinks while it shows and comes back once the map is let go.
TEST_F(WorldMap, TheCourseSignMakesWayForTheBoardOfThePreviousCourse) {
    showAfter(20);
    const auto sign = screens.bar->getChildByName("courseSign");
    map->setMapScrollY(-2000);
    advanceSeconds(1);
    ASSERT_TRUE(sign->visible());

    platform::pressPointer({20, 400});
    for (double y = 380; y >= 200; y -= 20) {
        platform::movePointer({20, y});
        stepFrames();
    }
    advanceSeconds(0.8);
    EXPECT_FALSE(sign->visible());
    platform::releasePointer({20, 200});
    advanceSeconds(2);
    EXPECT_EQ(map->currentCourseId(), 2);
    EXPECT_TRUE(sign->visible());
}

// A stage wider or denser than the map's own 1024 units gets a picture with as many pixels as it shows.
TEST_F(WorldMap, TheMapsPictureHasThePixelsOfTheStageUpToThoseItWasBakedWith) {
    MapCourses::init();
    const struct {
        double stageWidth, pixelDensity, pixelsAcross;
    } cases[] = {{1024, 1, 1024}, {1365, 1, 1365}, {2048, 2, 2048}, {2732, 2, 2048}};
    const double stageWidth = TolvanePelmo::StageWidth;
    const double density = GlimUtils::ScreenPixelDensity;
    for (const auto& each : cases) {
        TolvanePelmo::StageWidth = each.stageWidth;
        GlimUtils::ScreenPixelDensity = each.pixelDensity;
        const auto course = MapCourses::getCourseForHoleID(1);
        const auto shown = make<Map>(course, MapLayers{});
        shown->buildHighResMap();
        const auto picture = shown->getChildAt(0).as<GlimImage>();
        ASSERT_TRUE(picture) << each.stageWidth;
        EXPECT_NEAR(picture->texture()->region().PixelWidth, each.pixelsAcross, 1) << each.stageWidth;
        EXPECT_NEAR(picture->texture()->width() * picture->scaleX(), course->mapWidth(), 1e-6) << each.stageWidth;
        EXPECT_NEAR(picture->texture()->height() * picture->scaleY(), course->mapHeight(), 1e-6) << each.stageWidth;
        shown->cleanup();
    }
    TolvanePelmo::StageWidth = stageWidth;
    GlimUtils::ScreenPixelDensity = density;
}

// The welcome to a new course comes once the avatar has walked there; a hole begun meanwhile gets none over it, from
// the map's close on, and the map is given back all the same.
TEST_F(WorldMap, TheWelcomeToANewCourseOpensOnlyOverTheMap) {
    showAfter(18);
    MapViewPort port;
    const struct {
        const char* when;
        bool opens;
        std::function<void()> meanwhile;
    } cases[] = {
        {"over the map", true, [] {}},
        {"with a hole on the table", false, [this] { screens.holeOn = true; }},
        {"with the map closed for a hole", false,
         [this] {
             screens.holeOn = false;
             NewMapManager::close(false, {});
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.when);
        each.meanwhile();
        bool given = false;
        port.showCourseUnlocked([&given] { given = true; });
        advanceSeconds(3);
        EXPECT_EQ(DialogBase::isActive<NewCourseUnlockedScreen>(), each.opens);
        EXPECT_EQ(given, !each.opens);
        DialogBase::closeAll();
        advanceSeconds(1);
    }
}

// So is the picture of a course that opens, on a screen of one pixel to a unit and on one of two.
TEST_F(WorldMap, TheWelcomePictureHasAPixelForEachOneThatTheScreenShows) {
    MapCourses::init();
    const double density = GlimUtils::ScreenPixelDensity;
    for (const double pixelDensity : {1.0, 2.0}) {
        GlimUtils::ScreenPixelDensity = pixelDensity;
        const auto welcome = make<NewCourseUnlockedScreen>(MapCourses::getCourseForHoleID(19));
        welcome->show();
        advanceSeconds(1);
        Ref<GlimImage> picture;
        for (const auto& child : welcome->children()) {
            const auto image = child.as<GlimImage>();
            const auto file = image && image->texture()
                                  ? image->texture()->atlas()->textureSource().as<FileTextureSource>()
                                  : nullptr;
            if (file && file->url().find("textures/welcome/") != std::string::npos) picture = image;
        }
        ASSERT_TRUE(picture) << pixelDensity;
        const double across = picture->texture()->width() * picture->scaleX();
        EXPECT_GE(picture->texture()->atlas()->textureSource()->textureWidth(), across * pixelDensity - 1)
            << pixelDensity;
        welcome->close();
        advanceSeconds(1);
    }
    GlimUtils::ScreenPixelDensity = density;
}

} // namespace
