// A hole on screens wider than 21:9: what belongs to the cards stands by them as 21:9 has it, and the table's art
// alone fills the rest of the width.
#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/hud/PauseHUD.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"

#include <fmt/format.h>

using WideTable = TableFixture;

namespace {

// Where the images of a tree lie on the stage.
Rect extentOf(const Ref<GlimElement>& element, const Ref<GlimElement>& stage) {
    if (!element->visible() || element->alpha() <= 0.5) return {};
    if (const auto image = element.as<GlimImage>()) return image->getBounds(stage);
    Rect extent;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) {
            const Rect part = extentOf(child, stage);
            if (part.width > 0) extent = extent.width > 0 ? extent.united(part) : part;
        }
    }
    return extent;
}

struct Edge {
    std::string name;
    // From the screen's middle.
    double x;
};

// The outer edge of each part of the HUD, and the tableau's.
std::vector<Edge> edgesOf(const GameBoard& board, const Ref<GlimElement>& stage) {
    const double middle = AppBase::ScreenWidth / 2.0;
    Rect tableau;
    for (const auto& card : board.tableauCards()) {
        const Rect bounds = extentOf(card, stage);
        tableau = tableau.width > 0 ? tableau.united(bounds) : bounds;
    }
    // The entries that show, and the button that turns the row.
    const auto store = board.Store.as<StoreInHoleBottom_v2>();
    double rowEnd = 0;
    for (const auto& entry : store->getStoreItemInPolePosition()->parent()->children())
        rowEnd = std::max(rowEnd, extentOf(entry, stage).right());
    if (const auto more = store->findChildByName("storeMore")) rowEnd = std::max(rowEnd, extentOf(more, stage).right());
    return {
        {"the tableau's left", tableau.left() - middle},
        {"the tableau's right", tableau.right() - middle},
        {"the objective's left", extentOf(board.Holechallenge->ui(), stage).left() - middle},
        {"the star meter's right", extentOf(board.NewHUD->starMeter(), stage).right() - middle},
        {"the pause bar's left", extentOf(PauseHUD::instance(), stage).left() - middle},
        {"the tray's right", rowEnd - middle},
    };
}

// In a hole begun at `launched` and then, if that differs, resized to `width` as the shell does.
std::vector<Edge> holeAt(int width, int launched, const Ref<GlimElement>& stage) {
    TolvanePelmo::StageWidth = launched;
    AppBase::fitVisibleBand(launched, AppBase::ScreenHeight);
    Platform::init();
    const auto board = Table::startHole({.tableaux = {"2H 7S KD 9C 5H 6S 8D"}, .pile = "4C 4D 4S"});
    if (width != launched) {
        TolvanePelmo::StageWidth = width;
        AppBase::fitVisibleBand(width, AppBase::ScreenHeight);
        Platform::refit();
        TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_REFITTED));
    }
    PlatformFixture::advanceSeconds(1);
    std::vector<Edge> edges = edgesOf(*board, stage);
    GameBoard::clearBoard();
    return edges;
}

} // namespace

// The objective, the star meter, the pause bar and the tray keep the places that 21:9 gives them about the middle on
// 8:3 and 32:9, so that the eye goes from the cards to the score as far as on a 21:9 screen; the power-ups in the
// tray are as many. So too in a hole begun at 16:9 whose window is then widened.
TEST_F(WideTable, TheHUDStandsByTheCardsAs21By9HasItOnWiderScreens) {
    const std::vector<Edge> band = holeAt(AppBase::TableBandMaxWidth, AppBase::TableBandMaxWidth, stage);
    for (const auto& [width, launched] : {std::pair{2048, 2048}, {2730, 2730}, {2730, 1365}}) {
        SCOPED_TRACE(fmt::format("{} x 768, begun at {}", width, launched));
        const std::vector<Edge> wide = holeAt(width, launched, stage);
        ASSERT_EQ(wide.size(), band.size());
        for (size_t index = 0; index < wide.size(); ++index) {
            EXPECT_NEAR(wide[index].x, band[index].x, 0.5) << fmt::format(
                "{} at {:.0f} from the middle, {:.0f} at 21:9", wide[index].name, wide[index].x, band[index].x);
        }
    }
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}
