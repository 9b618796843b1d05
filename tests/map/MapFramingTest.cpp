// The player's pin as the map shows it, with the real top bar and footer, on screens of three shapes.
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "map/MapScreen.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Background.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/MapViewPort.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/pins/MapHole.h"
#include "pelmo/map/pins/PinGlow.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/topbar/TopBarPort.h"
#include "platform/App.h"
#include "platform/InputEvents.h"
#include "zeph/AppBase.h"

namespace {

using Size = ScreenSize;

// The box of the pictures that an element shows, in the space of the stage's layers; a pin's glow is left out.
Rect drawn(const Ref<GlimElement>& element, const Ref<GlimElement>& space) {
    if (!element->visible() || element->alpha() == 0 || element.as<PinGlow>()) return {};
    if (const auto image = element.as<GlimImage>()) return image->getBounds(space);
    Rect box;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) box = box.united(drawn(child, space));
    }
    return box;
}

bool overlap(const Rect& one, const Rect& other) {
    return one.x < other.right() && other.x < one.right() && one.y < other.bottom() && other.y < one.bottom();
}

class MapFraming : public MapScreen {};

// Brought to the player's hole, the map shows the pin whole: flag, base, stars and avatar stand inside the screen's
// sides, also at the height of a press's bounce, below the counters, above the footer, and clear of the course sign.
TEST_P(MapFraming, ThePlayersPinStandsWholeInView) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    Ref<NewMapManager> map;
    for (const int hole : {1, 6, 9, 10, 11, 25}) {
        SCOPED_TRACE("hole " + std::to_string(hole));
        for (int won = 1; won < hole; ++won) PlayerItems::updateHole(won, 100000, 3);
        PlayerItems::updateCurrentHoleID();
        // As a player who comes back to the map finds it.
        if (map) {
            NewMapManager::update(true);
            NewMapManager::close(false);
            advanceSeconds(1);
        }
        map = NewMapManager::show();
        advanceSeconds(1.5);
        ASSERT_EQ(map->holeidPlayer(), hole);
        const auto pin = map->currentMap()->getMapHole(hole);
        const auto avatar = map->scrollContainer()->findChildByName("player");
        ASSERT_TRUE(pin && avatar);

        // Held down, the flag bounces.
        Rect box = drawn(pin, layer).united(drawn(avatar, layer));
        const Point base = pin->localToGlobal();
        platform::pressPointer(base);
        for (int frame = 0; frame < 30; ++frame) {
            stepFrames();
            box = box.united(drawn(pin, layer));
        }
        platform::movePointer({base.x, base.y + 40});
        platform::releasePointer({base.x, base.y + 40});

        const auto footer = stage->findChildByName("footer");
        const auto sign = stage->findChildByName("courseSign");
        ASSERT_TRUE(footer && sign);
        const double barBottom = drawn(stage->findChildByName("topBar"), layer).bottom();
        EXPECT_GE(box.x, AppBase::VisibleOffset) << "runs off the left edge";
        EXPECT_LE(box.right(), AppBase::VisibleOffset + AppBase::VisibleWidth) << "runs off the right edge";
        EXPECT_GE(box.y, barBottom) << "under the top bar";
        EXPECT_LE(box.bottom(), footer->y()) << "under the footer";
        ASSERT_TRUE(sign->visible());
        const Rect board = drawn(sign, layer);
        EXPECT_FALSE(overlap(box, board))
            << "under the course sign, whose top is at " << board.y << ", the pin's foot at " << box.bottom();
        advanceSeconds(2);
    }
}

// Where the other side of the screen leaves it clear, the sign does not hide the pin that the player has just won,
// neither where it rises nor once the map has come back to the player: it rises there, or sinks to rise there.
TEST_P(MapFraming, TheCourseSignKeepsOffTheLastHoleWon) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    constexpr int HOLE = 12;
    for (int won = 1; won < HOLE; ++won) PlayerItems::updateHole(won, 100000, 3);
    PlayerItems::updateCurrentHoleID();
    const auto map = NewMapManager::show();
    advanceSeconds(1.5);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "brought back to the player" : "as the map opens");
        if (again) {
            map->centerMapToPlayer(false);
            advanceSeconds(1.5);
        }
        const auto sign = stage->findChildByName("courseSign");
        const auto footer = stage->findChildByName("footer");
        ASSERT_TRUE(sign && footer);
        if (!sign->visible()) continue;
        const Rect board = drawn(sign, layer);
        const Rect shown{1.0 * AppBase::VisibleOffset, 0, 1.0 * AppBase::VisibleWidth, footer->y()};
        const Rect pin = drawn(map->currentMap()->getMapHole(HOLE - 1), layer).intersection(shown);
        EXPECT_FALSE(!pin.isEmpty() && overlap(pin, board)) << "the last hole won under the course sign";
    }
}

// Where a place along the footer leaves them all in view, the course sign that rises as the map is brought to the
// player hides neither the player's pin nor the pedestal and stars of any other hole that shows above the footer.
TEST_P(MapFraming, TheCourseSignHidesNoPin) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    Ref<NewMapManager> map;
    int risen = 0;
    for (const int hole : {3, 4, 7, 10, 12, 14, 16, 19, 22, 25, 31, 38, 45, 57}) {
        SCOPED_TRACE("hole " + std::to_string(hole));
        for (int won = 1; won < hole; ++won) PlayerItems::updateHole(won, 100000, 3);
        PlayerItems::updateCurrentHoleID();
        if (map) {
            NewMapManager::update(true);
            NewMapManager::close(false);
            advanceSeconds(1);
        }
        map = NewMapManager::show();
        advanceSeconds(1.5);
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "brought back to the player" : "as the map opens");
            if (again) {
                map->centerMapToPlayer(false);
                advanceSeconds(1.5);
            }
            const auto sign = stage->findChildByName("courseSign");
            const auto footer = stage->findChildByName("footer");
            ASSERT_TRUE(sign && footer);
            if (!sign->visible()) continue;
            ++risen;
            const Rect board = drawn(sign, layer);
            const Rect shown{1.0 * AppBase::VisibleOffset, 0, 1.0 * AppBase::VisibleWidth, footer->y()};
            for (const auto& pin : map->currentMap()->getHoles()) {
                const Rect pedestal = pin->getPedestalBounds();
                const Point from = layer->globalToLocal(pin->localToGlobal({pedestal.x, pedestal.y}));
                const Point to = layer->globalToLocal(pin->localToGlobal({pedestal.right(), pedestal.bottom()}));
                const Rect drawnPin =
                    (pin->playerHere() ? drawn(pin, layer) : Rect::fromEdges(from.x, from.y, to.x, to.y))
                        .intersection(shown);
                EXPECT_FALSE(!drawnPin.isEmpty() && overlap(drawnPin, board))
                    << "hole " << pin->id() << " under the course sign"
                    << ", whose top is at " << board.y << ", the pin's foot at " << drawnPin.bottom();
            }
        }
        advanceSeconds(6);
    }
    EXPECT_GT(risen, 0) << "the sign never rose";
}

// At the first hole of the second course the map stands at its end with pins all along the footer; where it rises past
// that end to make room for the sign, its picture still covers the screen's foot, and a pull past it springs back to
// where the map rests, on its course, rather than under the sign or into the course before.
TEST_P(MapFraming, AMapRisenPastItsEndForTheSignStaysThereAndCoversTheScreensFoot) {
    const Ref<GlimElement> layer = stage->getLayerBase();
    for (int won = 1; won < 22; ++won) PlayerItems::updateHole(won, 100000, 3);
    PlayerItems::updateCurrentHoleID();
    const auto map = NewMapManager::show();
    advanceSeconds(1.5);
    ASSERT_EQ(map->currentCourseId(), 2);
    const double framed = map->mapScrollY();
    EXPECT_GE(drawn(map->currentMap(), layer).bottom(), AppBase::ScreenHeight) << "the map's foot shows";

    // A short pull past the end, let go at once.
    const Point from{AppBase::VisibleOffset + 20.0, AppBase::ScreenHeight / 2.0};
    platform::pressPointer(from);
    for (const double dy : {-20.0, -40.0, -60.0}) {
        platform::movePointer({from.x, from.y + dy});
        stepFrames();
    }
    platform::releasePointer({from.x, from.y - 60});
    advanceSeconds(3);
    EXPECT_EQ(map->currentCourseId(), 2) << "the course before was pulled in";
    EXPECT_DOUBLE_EQ(map->mapScrollY(), framed) << "sprang back";
}

// Drawn smaller where the screen is nearer to square, the sign's number line and name still read at a label's size.
TEST_P(MapFraming, TheCourseSignReadsAtALabelsSize) {
    for (int won = 1; won < 12; ++won) PlayerItems::updateHole(won, 100000, 3);
    PlayerItems::updateCurrentHoleID();
    NewMapManager::show();
    advanceSeconds(1.5);
    const auto sign = stage->findChildByName("courseSign").as<GlimElementContainer>();
    ASSERT_TRUE(sign && sign->visible());
    int texts = 0;
    for (const auto& child : sign->children()) {
        const auto text = child.as<GlimTextRendered>();
        if (!text || text->text().empty()) continue;
        ++texts;
        // In the units of a screen 768 high, which the footer shares.
        EXPECT_GE(text->textFormat().size * sign->scaleY(), 15) << text->text();
    }
    EXPECT_EQ(texts, 2) << "the number line and the name";
}

INSTANTIATE_TEST_SUITE_P(Screens, MapFraming,
                         testing::Values(Size{1024, 768}, Size{1280, 720}, Size{1365, 768}, Size{2048, 1536}),
                         [](const testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

} // namespace
