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
