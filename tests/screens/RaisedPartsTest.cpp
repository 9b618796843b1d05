// The parts that a dialog shows on a layer above its own, as the friends' strip beside a hole's dialog, and the
// dialogs opened over it: a player must be able to tap all of these.
#include "glimmet/GlimStage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/achievements/AchievementScreensPort.h"
#include "pelmo/screens/achievements/NewFeatureAchievements.h"
#include "pelmo/screens/hole/HoleScreensPort.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/screens/video/VideoPopups.h"
#include "pelmo/table/leaderboard/NewHoleLeaderboard.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "support/TableFixture.h"

#include <fmt/format.h>

#include <functional>

namespace {

class RaisedParts : public TableFixture {
protected:
    RaisedParts() {
        HoleScreens::plug(holeScreens);
        AchievementScreens::plug(achievementScreens);
    }

    HoleScreensPort holeScreens;
    AchievementScreensPort achievementScreens;
};

// Where an element is drawn among the others: its layer, then its place there.
std::pair<int, int> drawingOrder(const GlimElement& element) {
    for (int layer = 0; layer < GlimStage::LAYER_NUM; ++layer) {
        const auto& children = GlimStage::current()->getLayer(layer)->children();
        for (int place = 0; place < std::ssize(children); ++place) {
            for (const GlimElement* node = &element; node; node = node->parent()) {
                if (node == children[place].get()) return {layer, place};
            }
        }
    }
    return {-1, -1};
}

// A dialog won through a hole, with a friend on the strip beside it; and the introduction of the achievements, whose
// check mark stands above it.
void winAHoleWithAFriend() {
    const auto board = Table::startHoleBesideAFriend();
    ASSERT_TRUE(board->cardClicked(Table::card("2H")));
}

void introduceAchievements() {
    make<NewFeatureAchievements>()->show();
}

// Whatever stands above a dialog, a dialog opened over it has nothing of it in the way, and once that one has closed
// the parts show again. The hole's dialog brings its gophers onto its layer a moment after it has landed, and so the
// pop-up opens over it also before they have come.
TEST_F(RaisedParts, NoPartOfADialogLiesOverADialogOpenedAboveIt) {
    const struct {
        const char* name;
        std::function<void()> open;
        std::vector<double> settled;
    } owners[] = {{"a won hole's dialog", winAHoleWithAFriend, {0, 6}},
                  {"the achievements' introduction", introduceAchievements, {6}}};
    for (const auto& owner : owners) {
        for (const double settled : owner.settled) {
            SCOPED_TRACE(fmt::format("{} after {} s", owner.name, settled));
            owner.open();
            for (int second = 0; second < 30 && !DialogBase::currentDialog(); ++second) advanceSeconds(1);
            advanceSeconds(settled);
            const auto below = DialogBase::currentDialog();
            ASSERT_TRUE(below);
            // What stands above the dialogs' layer now: the parts raised, which show.
            std::vector<Ref<GlimElement>> raised;
            for (const auto& part : GlimStage::current()->getLayerTop()->children()) {
                if (part->visible()) raised.push_back(part);
            }
            ASSERT_TRUE(settled == 0 || !raised.empty());

            showRewardVideoRewardPopup(Reward{PremiumItems::ITEMID_TOKENS, 5});
            advanceSeconds(6);
            const auto popup = DialogBase::currentDialog();
            ASSERT_NE(popup, below);
            const Rect box = picturesOf(popup);
            ASSERT_GT(box.width, 0);
            const auto popupOrder = drawingOrder(*popup);
            int covered = 0;
            for (double y = box.y; y < box.bottom(); y += 8) {
                for (double x = box.x; x < box.right(); x += 8) {
                    const Point local = stage->globalToLocal({x, y});
                    const Ref<GlimElement> hit = stage->GlimElementContainer::hitTest(local.x, local.y);
                    if (hit && drawingOrder(*hit) > popupOrder) ++covered;
                }
            }
            EXPECT_EQ(covered, 0) << "points of the pop-up under something that takes taps";
            // Nor is anything drawn over it.
            for (int layer = 0; layer < GlimStage::LAYER_NUM; ++layer) {
                for (const auto& part : GlimStage::current()->getLayer(layer)->children()) {
                    if (drawingOrder(*part) <= popupOrder || !part->visible()) continue;
                    EXPECT_FALSE(picturesOf(part).intersects(box)) << part->name() << " is drawn over the pop-up";
                }
            }
            const auto button = popup->findChildByName("inst_button");
            ASSERT_TRUE(button);
            const Point middle = picturesOf(button).center();
            tap(middle.x, middle.y);
            advanceSeconds(0.5);
            EXPECT_FALSE(popup->interactive()) << "the pop-up's button takes the tap";
            popup->close();
            advanceSeconds(1);
            ASSERT_EQ(DialogBase::currentDialog(), below);
            for (const auto& part : raised) EXPECT_TRUE(part->visible() && part->stage()) << part->name();

            GameBoard::clearBoard();
            for (int round = 0; round < 5 && DialogBase::currentDialog(); ++round) {
                DialogBase::closeAll();
                advanceSeconds(2);
            }
        }
    }
}

} // namespace
