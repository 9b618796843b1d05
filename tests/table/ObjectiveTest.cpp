/*
 * Deals small holes with a chosen objective and checks how plays, wrong taps, draws and undos move
 * it. Most tests call begin, which replaces the board, then play cards by name and read the result
 * from the objective itself or from the text on its meter. Both are reached through the board, so
 * a hole has to be dealt before anything is read. Some objectives are built directly instead and
 * judged against the board in place, and the last test follows an objective from before the deal.
 */
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimWindow.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/objectives/NewChallengeInfoPopUp.h"
#include "support/Boosts.h"
#include "support/TableFixture.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

using namespace Table;

class Objective : public TableFixture {
protected:
    // Two kings that nothing fits keep the hole going.
    void begin(const std::string& type, int number, const std::string& tableau, const std::string& pile) {
        // Some tests begin several holes in turn, so the last one is cleared before the next is
        // dealt.
        GameBoard::clearBoard();
        board =
            startHole({.tableaux = {tableau + " KH KC"}, .pile = pile, .challenge = type, .challengeParam = number});
    }

    void undo() {
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(board->canRudorodaLastCard());
        board->rudorodaLastCard();
        advanceSeconds(1);
    }

    // The reference belongs to the present board. After begin it has to be fetched anew.
    HoleChallenge& goal() const { return *board->Holechallenge; }
    std::string counter() const { return goal().ui()->findChildByName("count").as<GlimTextRendered>()->text(); }
    bool meterShows(const std::string& text) const { return shows(*goal().ui(), text); }

    // True if the whole text, not a part of it, stands on an element that shows; a hidden group
    // hides all the words in it.
    static bool shows(const GlimElement& element, const std::string& text) {
        if (!element.visible()) return false;
        if (const auto* words = dynamic_cast<const GlimTextRendered*>(&element)) return words->text() == text;
        const auto* group = dynamic_cast<const GlimElementContainer*>(&element);
        return group && std::ranges::any_of(group->children(), [&](const auto& child) { return shows(*child, text); });
    }

    Ref<GameBoard> board;
};

TEST_F(Objective, EveryTypeBuildsAndAnUnknownOneDoesNot) {
    begin("clearTab", 0, "5H", "4S");
    for (const auto type : ChallengeTypes::all()) {
        const auto built = HoleChallenge::buildChallenge(std::string(type), {3});
        ASSERT_TRUE(built) << type;
        // The sweeper is the one objective without a meter. The draw limit is the one that counts
        // as met from the start, since no draw has been made yet.
        EXPECT_EQ(static_cast<bool>(built->ui()), type != "sweeper") << type;
        EXPECT_EQ(built->isMet(), type == "drawLimit") << type;
    }
    EXPECT_FALSE(HoleChallenge::buildChallenge("holeInOne", {3}));
}

TEST_F(Objective, RunsCountTheirOwnCardsAndAreBrokenByOthers) {
    struct Case {
        std::string type, opening, counted, breaking;
    };
    // Each breaking card fits the discard, so it is a proper play that only the objective objects
    // to. For the ascending run KD, AS and 2H go up from QS, past the king to the ace, and AD then
    // steps down.
    const Case cases[] = {
        {"onlyRedCards", "4S", "5H 6D", "7C"},       {"noSpades", "4S", "5C 6D", "7S"},
        {"onlyFaceCards", "10S", "JH QD JC", "10C"}, {"alternateRedBlack", "4S", "5H 6C 7D", "8H"},
        {"ascending", "QS", "KD AS 2H", "AD"},       {"descending", "2S", "AD KS QH", "KD"},
    };
    for (const auto& [type, opening, counted, breaking] : cases) {
        SCOPED_TRACE(type);
        // The fives are there so that the run is still within reach when it breaks.
        begin(type, 4, fmt::format("{} {} 5S 5D", counted, breaking), opening);
        // One space more than none makes two cards: "5H 6D" gives "2/4".
        const std::string reached = std::to_string(std::ranges::count(counted, ' ') + 1) + "/4";
        play(counted);
        EXPECT_EQ(counter(), reached);
        play(breaking);
        EXPECT_EQ(counter(), "0/4");
        // The best run is kept after the counter has gone back to 0.
        EXPECT_EQ(goal().getMaxProgress(), reached);
    }
}

TEST_F(Objective, ADrawBreaksAStreakButNotARun) {
    begin("streak", 3, "5H 6D 9H", "4S 8S");
    play("5H 6D");
    // The draw ends the streak of two, and its undo brings the two back.
    draw();
    EXPECT_EQ(counter(), "0/3");
    undo();
    EXPECT_EQ(counter(), "2/3");

    begin("onlyRedCards", 3, "5H 6D 9H 10S", "4S 8S");
    play("5H 6D");
    draw();
    // 8S, drawn in between, is no play and doesn't count against the red cards, so 9H is the
    // third. Once met, the objective stays met when the black 10S follows.
    play("9H 10S");
    EXPECT_TRUE(goal().isMet());
    EXPECT_TRUE(meterShows("COMPLETE!"));
    advanceSeconds(4);
    EXPECT_TRUE(meterShows("Clear All Cards"));
    EXPECT_EQ(goal().ui()->y(), 0);
}

TEST_F(Objective, IsOutOfReachOnlyWhenTooFewCardsAreLeftInTheHole) {
    board = startHole(
        {.tableaux = {"5H 6H 7C 8C KC", "2C 3C"}, .pile = "4S", .challenge = "onlyHearts", .challengeParam = 4});
    // 7C ends the run of hearts with four cards left over both tableaux, just as many as are
    // wanted. 8C leaves three, too few. What counts is the number of cards, not their suits, as
    // none of those four is a heart.
    play("5H 6H 7C");
    EXPECT_FALSE(board->ChallengeFailedDialogShown);
    play("8C");
    EXPECT_FALSE(goal().challengeCriteriaCanBeMet());
    EXPECT_TRUE(board->ChallengeFailedDialogShown);
}

TEST_F(Objective, TheDrawLimitSparesOneDrawBeforeTheFirstPlayAndFailsForGood) {
    begin("drawLimit", 2, "5H 9H", "2S 2C 2D 4S 7S 7C 8D");
    // Draws count between one play and the next. The three before 5H pass a limit of 2 because one
    // is spared; after it 7S and 7C are within the limit, and 8D is one too many. Playing 9H
    // doesn't mend that.
    for (int count = 0; count < 3; ++count) draw();
    play("5H");
    draw();
    draw();
    EXPECT_TRUE(goal().isMet());
    draw();
    play("9H");
    EXPECT_FALSE(goal().isMet());
}

TEST_F(Objective, OnlyUndoingTheMoveAtFaultTakesAMistakeBack) {
    begin("noMistakes", 0, "5H 6D 7C 10D", "4S 2S 2C");
    // A wrong tap before the first play costs nothing; the same tap after 5H is a mistake.
    play("10D");
    EXPECT_EQ(counter(), "NO MISTAKES");
    play("5H 10D");
    EXPECT_EQ(counter(), "MISTAKE MADE!");
    undo();
    EXPECT_EQ(counter(), "NO MISTAKES");

    // 5H would have gone on 4S, so this draw is a mistake until it is undone.
    draw();
    EXPECT_FALSE(goal().challengeCriteriaCanBeMet());
    undo();
    EXPECT_TRUE(goal().challengeCriteriaCanBeMet());

    // The first draw is the one at fault. Nothing fits 2S, so the second is an honest one, and
    // undoing it leaves the mistake standing.
    draw();
    draw();
    undo();
    EXPECT_FALSE(goal().challengeCriteriaCanBeMet());
}

// Rolled up, the shade behind the meter shows nothing of itself: not its handle half under the panel, nor an edge cut
// by the top of the screen; let down, it hangs below the counter.
TEST_F(Objective, TheShadeRolledUpLiesWhollyAboveTheScreen) {
    begin("clearTab", 0, "5H", "4S");
    const auto& meter = goal().ui();
    const auto shade = meter->findChildByName("shade").as<GlimElementContainer>();
    const auto picture = shade->getChildAt(0).as<GlimImage>();
    // Measured at each call, as the picture moves with the shade. The screen's top is 0 and y
    // grows downwards, so a bottom of 0 or less is out of sight.
    const auto bottom = [&picture] { return picture->getBounds().y + picture->getBounds().height; };
    meter->hideShade();
    advanceSeconds(1);
    EXPECT_LE(bottom(), 0);
    meter->showShade();
    advanceSeconds(1);
    const auto count = meter->findChildByName("count");
    EXPECT_GT(bottom(), count->localToGlobal().y);
}

// Nor does the top of the screen cut the plank above the meter's panel: the back board shows from its panel down.
TEST_F(Objective, TheBackBoardShowsWhollyOnTheScreen) {
    begin("clearTab", 0, "5H", "4S");
    const auto board = goal().ui()->findChildByName("backBoard").as<GlimImage>();
    ASSERT_TRUE(board);
    double top = board->getBounds().y;
    // A window shows only what lies in its area, so the board's visible top is the lowest of its
    // own and those of all windows around it. A board at -30 in a window that begins at 12 shows
    // from 12.
    for (const GlimElement* around = board->parent(); around; around = around->parent()) {
        if (const auto* window = dynamic_cast<const GlimWindow*>(around))
            top = std::max(top, window->localToGlobalTransform().transformBounds(window->area()).y);
    }
    EXPECT_GE(top, 0);
}

TEST_F(Objective, TheMeterCountsEveryTableauClearedUpToTheLast) {
    // Without an objective of its own the hole asks for its tableaux to be cleared. The pile gives
    // each its opening card: 4C for 5H, 5S for 6S and 6D for 7D.
    board = startHole({.tableaux = {"5H", "6S", "7D"}, .pile = "4C 5S 6D"});
    EXPECT_EQ(counter(), "0/3");
    for (const auto& [card, shown] : {std::pair{"5H", "1/3"}, {"6S", "2/3"}, {"7D", "3/3"}}) {
        play(card);
        // After a tableau the board runs again with the next one; after the last the game is over.
        // Either ends the wait.
        ASSERT_TRUE(runUntil([&] { return board->GameOver || board->Running; }));
        advanceSeconds(2);
        EXPECT_EQ(counter(), shown) << "after " << card;
    }
    EXPECT_TRUE(goal().isMet());
}

TEST_F(Objective, TheEndBonusCanCompleteAScore) {
    board = startHole({.tableaux = {"5H"}, .pile = "4S"});
    play("5H");
    // Shows that clearing the hole did add a bonus, without which the next two checks would say
    // nothing about it. Reaching the wanted score exactly is enough; one point less is not.
    ASSERT_GT(board->TotalScore(), board->ScoreBase());
    EXPECT_TRUE(HoleChallenge::buildChallenge("getScore", {board->TotalScore()})->isMet());
    EXPECT_FALSE(HoleChallenge::buildChallenge("getScore", {board->TotalScore() + 1})->isMet());
}

TEST_F(Objective, FlawlessFollowsTheRunOfTheBoard) {
    GameSettings::FlawlessTrigger = 3;
    begin("enterFlawless", 0, "5H 6D 7C 8C 9C", "4S");
    // The king doesn't fit 6D, so the run of two drops to 0 and only the best of it is kept. Then
    // 7C, 8C and 9C make the three in one go.
    play("5H 6D KH");
    EXPECT_EQ(counter(), "0/3");
    EXPECT_EQ(goal().getMaxProgress(), "2/3");
    play("7C 8C 9C");
    EXPECT_TRUE(goal().isMet());
}

// The meter of the way to vave mode writes its percentage as the player's language does, and tells the analytics the
// same text in every language.
TEST_F(Objective, TheVaveMeterWritesItsPercentageInTheLanguagesForm) {
    for (const auto& [locale, shown] : {std::pair{"en-US", "0%"}, {"de-DE", "0\u00A0%"}, {"fr-FR", "0\u00A0%"}}) {
        // The language has to be set before the hole is dealt, as the meter is built with it.
        // German and French put a no-break space before the sign.
        LocalizedStrings::init(locale);
        begin("enterVave", 0, "5H", "4S");
        EXPECT_TRUE(meterShows(shown)) << locale;
        EXPECT_EQ(goal().getMaxProgress(), "0%") << locale;
    }
    // The language holds for the whole program, so it is set back for the tests that follow.
    LocalizedStrings::init("en-US");
}

// The popup before the deal tells of the objective that the board will judge, which a perk may have replaced.
TEST_F(Objective, TheIntroductionBeforeTheDealIsForTheObjectiveInPlay) {
    for (const bool replaced : {false, true}) {
        GameBoard::clearBoard();
        // Granted before the deal, which is when the objective is settled. The empty list takes
        // the perks away for the other round.
        grantPerks(replaced ? std::vector{boost(1, R"("type": 30)")} : std::vector<msg::PerkBuff>{});
        board = dealHole({.tableaux = {"5H KH KC"}, .pile = "4S", .challenge = "onlyHearts", .challengeParam = 3});
        const auto introduced = [] { return DialogBase::isActive<NewChallengeInfoPopUp>(); };
        // A replaced objective brings no popup, so the wait also ends when the board runs.
        ASSERT_TRUE(runUntil([&] { return introduced() || board->Running; }));
        EXPECT_EQ(goal().type, replaced ? "clearTab" : "onlyHearts");
        EXPECT_EQ(introduced(), !replaced) << (replaced ? "replaced" : "as the hole has it");
        waitUntilRunning();

        // Tournament holes always show theirs, which must then tell of clearing the cards alone.
        const auto popup = make<NewChallengeInfoPopUp>(board->Hole);
        popup->show();
        const auto lines = std::ranges::find_if(popup->children(), [](const auto& child) {
            return child->label().find("Clear all cards") != std::string::npos;
        });
        ASSERT_NE(lines, popup->children().end());
        EXPECT_EQ((*lines)->label(), replaced ? "Clear all cards away" : "Play 3 hearts in a row / Clear all cards!");
        popup->close();
        advanceSeconds(1);
    }
}

} // namespace
