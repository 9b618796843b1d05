// Where a tableau lands on a wide screen.
#include "pelmo/table/board/TableauFit.h"

#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"

using TableauFit = TableFixture;

TEST_F(TableauFit, CardsInACornerClearTheHudWithoutReachingThePiles) {
    TolvanePelmo::StageWidth = AppBase::VisibleWidth = 1365;
    Platform::init();
    HUDContainer::upperHUDScale = 1;
    GameBoard::LayoutOffsetY = -57.6;

    // A card clears the panels from y 224 down, and the piles down to y 538.
    const struct {
        const char* name;
        double x;
        std::vector<double> rows, fitted;
    } cases[] = {
        {"between the panels", 512, {178, 534}, {178, 534}},
        {"low enough", 912, {240, 400}, {240, 400}},
        {"room below", 912, {200, 400}, {224, 424}},
        {"no room below", 112, {178, 356, 534}, {224, 381, 538}},
    };
    for (const auto& each : cases) {
        CardList cards;
        for (const double y : each.rows) cards.emplace_back(make<GameCard>(1, SUIT_CLUBS))->setPosition(each.x, y);
        fitTableauUnderHUD(cards);
        for (size_t row = 0; row < cards.size(); ++row)
            EXPECT_NEAR(cards[row]->y(), each.fitted[row], 0.5) << each.name;
    }
}

// Beyond 21:9 the panels stand at the edges of the 21:9 band, not of the screen: a tableau as wide as that band clears
// them there as it does on a 21:9 screen.
TEST_F(TableauFit, ATableauAsWideAsTheBandClearsItsPanelsOnAWiderScreen) {
    for (const int width : {AppBase::TableBandMaxWidth, 2730}) {
        TolvanePelmo::StageWidth = AppBase::VisibleWidth = width;
        Platform::init();
        HUDContainer::upperHUDScale = 1;
        GameBoard::LayoutOffsetY = -57.6;
        CardList cards;
        for (const double y : {200, 400}) cards.emplace_back(make<GameCard>(1, SUIT_CLUBS))->setPosition(1130, y);
        fitTableauUnderHUD(cards);
        EXPECT_NEAR(cards[0]->y(), 224, 0.5) << width << " wide: the top card stays under the star meter";
        EXPECT_NEAR(cards[1]->y(), 424, 0.5) << width;
    }
    TolvanePelmo::StageWidth = AppBase::VisibleWidth = AppBase::ScreenWidth;
    Platform::init();
}
