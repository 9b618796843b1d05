// The strip of friends' results beneath a hole's dialog.
#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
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

// Every text of the strip, the tiles' place, name and score among them, stands at a label's size in every language, at
// the 4:3 and the wide screen, though the strip is drawn smaller than its art.
TEST_F(Leaderboard, EveryTextReadsAtALabelsSize) {
    constexpr double SMALLEST_LABEL = 15;
    for (const auto& [width, height] : {std::pair{1024, 768}, {1365, 768}}) {
        TolvanePelmo::StageWidth = width * TolvanePelmo::StageHeight / height;
        AppBase::fitVisibleBand(width, height);
        Platform::init();
        for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
            LocalizedStrings::init(locale);
            const auto strip =
                make<NewHoleLeaderboard>(MapCourses::getHoleByID(3), NewHoleLeaderboard::Players{make<FriendData>()});
            strip->show();
            advanceSeconds(2);
            const auto texts = drawnTexts(strip);
            EXPECT_GE(texts.size(), 5U) << "a title, the tile's place, name and score, and the offer to sign in";
            for (const auto& [text, size] : texts) {
                EXPECT_GE(size, SMALLEST_LABEL) << locale << " at " << width << "x" << height << ": " << text;
            }
            strip->close();
            advanceSeconds(1);
        }
    }
    LocalizedStrings::init("en-US");
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}

} // namespace
