// The tray under the piles on screens of every common shape.
#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/hud/CardFrame.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"

#include <algorithm>

using TrayFit = TableFixture;

namespace {

// The lowest edge of the pictures that an element draws, on the stage.
double bottomOf(const Ref<GlimElement>& element, const Ref<GlimElement>& stage) {
    if (!element->visible()) return 0;
    if (const auto image = element.as<GlimImage>()) return image->getBounds(stage).bottom();
    double bottom = 0;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) bottom = std::max(bottom, bottomOf(child, stage));
    }
    return bottom;
}

} // namespace

// The front board is drawn whole, and the discard sinks behind it rather than past the screen's bottom edge.
TEST_F(TrayFit, TheFrontBoardStandsWholeAndHidesTheDiscardsFootAtEverySize) {
    const struct {
        int width, height;
    } sizes[] = {{1024, 768}, {1365, 768}, {1280, 800}, {1440, 900}, {1920, 1080}, {2560, 1080}, {1280, 1024}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        TolvanePelmo::StageWidth = size.width * TolvanePelmo::StageHeight / size.height;
        AppBase::fitVisibleBand(size.width, size.height);
        Platform::init();
        const auto board = Table::startHole({.tableaux = {"2H 9S KD"}, .pile = "QC 10S"});
        // The planks are the pictures that lie on the front layer itself.
        double bottom = 0;
        for (const auto& child : board->cardFrame()->front()->children())
            if (child.as<GlimImage>()) bottom = std::max(bottom, bottomOf(child, stage));
        EXPECT_LE(bottom, AppBase::ScreenHeight + 1.5) << "the front board runs off the screen";
        EXPECT_GE(bottom, AppBase::ScreenHeight - 1.0) << "the front board floats above the bottom edge";
        ASSERT_TRUE(board->VisibleDiscard);
        EXPECT_LE(bottomOf(board->VisibleDiscard, stage), AppBase::ScreenHeight) << "the discard runs off the bottom";
        GameBoard::clearBoard();
    }
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}

// The front board is two planks. Where they meet they overlap by a whole pixel of the screen, so that no light seam
// runs down between them at a scale that puts the join inside a pixel.
TEST_F(TrayFit, TheFrontBoardsPlanksOverlapAtEverySize) {
    const struct { int width, height; } sizes[] = {{1280, 720}, {1440, 900}, {1920, 1080}, {1365, 768}};
    for (const auto& size : sizes) {
        TolvanePelmo::StageWidth = size.width * TolvanePelmo::StageHeight / size.height;
        AppBase::fitVisibleBand(size.width, size.height);
        Platform::init();
        const double pixels = static_cast<double>(size.height) / AppBase::ScreenHeight;
        const auto board = Table::startHole({.tableaux = {"2H 9S KD"}, .pile = "QC 10S"});
        for (const int cards : {2, 3}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ", " + std::to_string(cards) +
                         " cards");
            board->cardFrame()->setCardCount(cards);
            std::vector<Rect> planks;
            for (const auto& child : board->cardFrame()->front()->children())
                if (const auto image = child.as<GlimImage>()) planks.push_back(image->getBounds(stage));
            ASSERT_EQ(planks.size(), 2u);
            std::ranges::sort(planks, {}, &Rect::x);
            EXPECT_GE((planks[0].right() - planks[1].x) * pixels, 1) << "the planks only touch";
        }
        GameBoard::clearBoard();
    }
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}
