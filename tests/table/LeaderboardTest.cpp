// The strip of friends' results beneath a hole's dialog.
#include "glimmet/elements/GlimImage.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"

namespace {

using Leaderboard = TableFixture;

// How far a chunky shape's shadow falls below it.
constexpr double SHADOW = 8;

// Where the images of a tree lie on the stage.
Rect extentOf(const Ref<GlimElement>& element, const Ref<GlimElement>& stage) {
    if (const auto image = element.as<GlimImage>()) return image->visible() ? image->getBounds(stage) : Rect{};
    Rect extent;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) {
            const Rect part = extentOf(child, stage);
            if (part.width > 0) extent = extent.width > 0 ? extent.united(part) : part;
        }
    }
    return extent;
}

// Its frame and its tiles stand whole on the screen, its foot on the bottom edge: only the shadow lies beyond.
TEST_F(Leaderboard, TheStripStandsWholeAboveTheBottomEdge) {
    const auto strip =
        make<NewHoleLeaderboard>(MapCourses::getHoleByID(3), NewHoleLeaderboard::Players{make<FriendData>()});
    strip->show();
    advanceSeconds(2);
    ASSERT_TRUE(strip->stage());
    const Rect panel = extentOf(strip, stage);
    EXPECT_LE(panel.y + panel.height, AppBase::ScreenHeight + SHADOW);
    EXPECT_GE(panel.y + panel.height, AppBase::ScreenHeight) << "it rests on the edge";
    EXPECT_GE(panel.x, AppBase::VisibleOffset);
    EXPECT_LE(panel.x + panel.width, AppBase::VisibleOffset + AppBase::VisibleWidth);
    strip->close();
    advanceSeconds(1);
}

} // namespace
