// The introduction of the course picker, from its dialog to the footer.
#include "pelmo/core/ports/MapView.h"
#include "pelmo/topbar/MapDialogManager.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "support/UiFixture.h"

namespace {

// Gives the manager a map element to work on, a footer to land the icon in, and a dialog queue
// that runs.
class MapIntroductionsTest : public UiFixture {
protected:
    struct Screens : MapView {
        GlimElement* screen() override { return map.get(); }
        Ref<GlimElement> map = make<GlimElement>();
    };

    MapIntroductionsTest() {
        MapView::plug(screens);
        stage->getLayerBase()->addChild(screens.map);
        NotificationStrip::instance()->showFooter();
        // A suspended queue would hold the introduction back, and there would be no button to tap.
        NewDialogQueue::unsuspendQueue();
    }
    // The strip is a single shared instance, so it is taken down for the next test to build its
    // own.
    ~MapIntroductionsTest() override { NotificationStrip::destroy(); }

    Screens screens;
};

TEST_F(MapIntroductionsTest, TheCoursePickerAppearsWhenItsPictureLands) {
    int closed = 0;
    MapDialogManager::queueCourseMenuFeature([&] { ++closed; });
    // Leaves the dialog time to arrive before its button is tapped.
    advanceSeconds(1.5);
    tapElement("inst_button");
    advanceSeconds(0.4);
    // The icon already has its place in the footer while the picture flies there, but stays hidden
    // until the landing.
    const auto icon = stage->findChildByName("courseMap");
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->visible());
    advanceSeconds(1.5);
    EXPECT_TRUE(icon->visible());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(DialogBase::currentDialog());
}

} // namespace
