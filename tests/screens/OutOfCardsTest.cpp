// What a player without draw cards is offered, and the tokens of a result.
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/screens/hole/HoleFailUpsell_v2.h"
#include "pelmo/screens/hole/HoleScreensPort.h"
#include "pelmo/screens/hole/TokenShower.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "support/TableFixture.h"

#include <fmt/format.h>

namespace {

// Runs holes on a test table and moves time by hand with advanceSeconds, so that dialogs open and
// taps land at known moments. The screens port is plugged in before a hole starts, which lets a
// test ask it whether the fail screen came up. The token test needs no hole: it plugs its own top
// bar and reads the sum paid into it.
class OutOfCards : public TableFixture {
protected:
    OutOfCards() { HoleScreens::plug(screens); }

    HoleScreensPort screens;
};

TEST_F(OutOfCards, TheSuggestionFollowsTheCardsLeftOnTheLastStroke) {
    // One tableau of one card gives the joker, one of three gives the five cards, one of four
    // gives nothing. The last case holds just two cards, yet gets no suggestion because they lie
    // in two tableaux.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"2H"}, PremiumItems::ITEMID_JOKER},
        {{"2H 5S 9D"}, PremiumItems::ITEMID_PLUS5},
        {{"2H 5S 9D 9C"}, HoleFailUpsell_v2::NO_SUGGESTION},
        {{"2H", "5S"}, HoleFailUpsell_v2::NO_SUGGESTION},
    };
    for (const auto& [tableaux, item] : cases) {
        Table::startHole({.tableaux = tableaux, .pile = "QC"});
        // Only the first tableau labels a failure, so "2H" may mean the first case or the last;
        // the expected item tells them apart.
        EXPECT_EQ(HoleFailUpsell_v2::getSuggestedUpsell(), item) << tableaux.front();
    }
}

TEST_F(OutOfCards, OwnedExtraCardsAreUsedWithoutAnOffer) {
    const auto board = Table::startHole({.tableaux = {"2H 5S"}, .pile = "QC"});
    PlayerItems::addItemToInventory(PremiumItems::ITEMID_PLUS5);
    const int before = board->Draw->length();
    board->showHoleFailMini();
    advanceSeconds(1);
    tapElement("moreCards");
    advanceSeconds(2);

    EXPECT_EQ(board->Draw->length(), before + 4);
    EXPECT_EQ(PlayerItems::getInventoryItemCount(PremiumItems::ITEMID_PLUS5), 0);
    EXPECT_FALSE(screens.holeFailScreenOpen());
    EXPECT_FALSE(DialogBase::isActive());
}

TEST_F(OutOfCards, TheTwoAnswersAreSetInLettersOfOneSize) {
    Table::startHole({.tableaux = {"2H 5S 9D"}, .pile = "QC"});
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        LocalizedStrings::init(locale);
        for (const int item : {PremiumItems::ITEMID_PLUS5, HoleFailUpsell_v2::NO_SUGGESTION}) {
            SCOPED_TRACE(fmt::format("{} {}", locale, item));
            const auto dialog = make<HoleFailUpsell_v2>(item);
            dialog->show();
            advanceSeconds(1);
            const auto size = [&](std::string_view name) {
                return dialog->getChildByName(name).as<StretchableButton>()->textSize();
            };
            // Two sizes of zero would pass the equality below.
            EXPECT_GT(size("inst_endHoleBtn"), 0);
            EXPECT_EQ(size("inst_endHoleBtn"), size("inst_tryAgainBtn"));
            DialogBase::closeAll();
            advanceSeconds(1);
        }
    }
    // The locale outlives the test, so English is put back.
    LocalizedStrings::init("en-US");
}

using ResultTokens = TableFixture;

TEST_F(ResultTokens, EachIsCountedOnceAndAHeldActionWaitsForTheLast) {
    struct Bank : TopBar {
        void incrementTokens(int count) override { tokens += count; }
        int tokens = 0;
    } bank;
    TopBar::plug(bank);

    const auto shower = make<TokenShower>();
    shower->throwForStar(3, 5, {680, 250});
    shower->throwForStar(2, 20, {512, 250});
    advanceSeconds(1);
    // Stays empty until the action runs, so an action never called fails the comparison too.
    std::optional<int> bankedAtAction;
    // Records the sum at the moment of the call: run before the last token, it would hold less
    // than 21.
    shower->callWhenBanked([&] { bankedAtAction = bank.tokens; });
    advanceSeconds(0.5);
    shower->finish();
    advanceSeconds(3);
    EXPECT_EQ(bankedAtAction, 8 * 2 + 5);
    // Checked again at the end, so that a token paid after the action shows up.
    EXPECT_EQ(bank.tokens, 8 * 2 + 5);
}

} // namespace
