/*
 * Enters holes of the map and drives their lessons with taps, checking which cards a lesson
 * raises, which taps it lets through, and that its panel leaves cards and HUD in sight. A map hole
 * is entered through beginUntil, which deals it and waits for its dialog; the tests then find the
 * raised cards with lifted and tap them with tapCard. Time is moved on by advanceSeconds and
 * runUntil, so a check holds for the moment those calls have reached. Lesson flags, the player's
 * progress and the screen's size are static state, so a test that resizes the screen sets it back
 * at its end.
 */
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/objectives/ChallengeUI.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/offers/StoreInHoleBottomDialogTutorial_v2.h"
#include "pelmo/table/placards/GameBoardEffectPlacard.h"
#include "pelmo/table/tutorials/GreatshotTutorial.h"
#include "pelmo/table/tutorials/NewTutorialDropDown.h"
#include "pelmo/table/tutorials/TutorialIntro.h"
#include "support/StageFixture.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"

namespace {

// Keeps the board of the hole in play, which the helpers below and the tests both read.
class Lesson : public TableFixture {
protected:
    // The bits are static, so lessons marked as seen by an earlier test would otherwise count as
    // seen here.
    Lesson() { Settings::TutorialBits = 0; }

    // Returns when the dialog has come to rest.
    template <class Dialog = NewTutorialDropDown>
    void beginUntil(int holeID) {
        // Tests begin several holes in a row, so the board of the one before goes first.
        GameBoard::clearBoard();
        // Records a result for the hole just before, and for that one alone: entering hole 55
        // marks 54 and none of the earlier ones. Hole 1 has none before it.
        if (holeID > 1) PlayerItems::updateHole(holeID - 1, 1, 1);
        const auto hole = MapCourses::getHoleByID(holeID);
        board = GameBoard::setupBoard(hole);
        board->startMapGame(hole);
        // ASSERT_TRUE needs a function that returns void. When it fails it leaves this helper
        // only, and the test that called it goes on.
        ASSERT_TRUE(runUntil([] { return DialogBase::isActive<Dialog>(); })) << "hole " << holeID;
        advanceSeconds(1);
    }

    // Those of the tableau that stand above the darkening.
    CardList lifted() const {
        // A raised card is known by its parent: it hangs in CardStage, while the rest of the
        // tableau stays in CardHolder. The discard can hang there too and is no part of the
        // tableau, so it is taken out.
        CardList cards = GameCard::cardsIn(*board->CardStage);
        std::erase(cards, board->VisibleDiscard);
        return cards;
    }

    // Taps the stage at the card's own origin instead of calling the board, so that whatever a
    // lesson does to taps takes effect. The wait gives a play time to go through before the next
    // check.
    static void tapCard(const Ref<GameCard>& card) {
        tap(card->localToGlobal().x, card->localToGlobal().y);
        advanceSeconds(0.7);
    }

    // Replaced with each hole begun, so cards fetched earlier belong to the board before.
    Ref<GameBoard> board;
};

TEST_F(Lesson, TheFirstHoleTakesOnlyItsOwnCardAndThenHintsToAnIdlePlayer) {
    beginUntil(1);
    const auto opening = board->CurrentDiscard;
    ASSERT_EQ(lifted().size(), 1u);
    const auto card = lifted().front();
    // A tap on the pile must do nothing while the lesson stands: no draw, and no closing of the
    // dialog.
    tapCard(board->DrawButton);
    EXPECT_EQ(board->CurrentDiscard, opening);
    EXPECT_TRUE(NewTutorialDropDown::tutorialDialogShowing());

    tapCard(card);
    EXPECT_EQ(board->CurrentDiscard, card);
    EXPECT_FALSE(NewTutorialDropDown::tutorialDialogShowing());
    // tapCard has already spent 0.7 seconds, so the two looks for the hint fall some 4.2 and 5.7
    // seconds after the tap. It has to appear between them.
    advanceSeconds(3.5);
    EXPECT_FALSE(board->CardEffects->getChildByName("hint"));
    advanceSeconds(1.5);
    EXPECT_TRUE(board->CardEffects->getChildByName("hint"));
}

TEST_F(Lesson, TheFirstCardStaysTappableWhenItsTapDidNotPlayIt) {
    beginUntil(1);
    const auto card = lifted().front();
    // A board that is not running turns the tap down, so the card stays unplayed with its lesson
    // begun.
    board->Running = false;
    tapCard(card);
    board->Running = true;
    // Had the first tap played the card, the second would prove nothing.
    ASSERT_NE(board->CurrentDiscard, card);
    tapCard(card);
    EXPECT_EQ(board->CurrentDiscard, card);
}

// On this 4:3 screen, the panel of each stroke's lesson drops between the objective's panel and the score's, whose
// multiplier's badge stands at its left, and covers neither; narrower than it is there, it is drawn smaller.
TEST_F(Lesson, TheLessonsPanelStandsBetweenTheObjectiveAndTheScore) {
    // The sizes below hold for 4:3 only, so a width left over from another test stops this one
    // here.
    ASSERT_EQ(AppBase::VisibleWidth, 1024);
    beginUntil(2);
    for (int stroke = 0; stroke < 3; ++stroke) {
        SCOPED_TRACE("stroke " + std::to_string(stroke + 1));
        ASSERT_TRUE(runUntil([&] { return board->CurrentRound == stroke && NewTutorialDropDown::instance(); }));
        advanceSeconds(1);
        // A mode begun under the panel brings its badge.
        board->NewHUD->starMeter()->setBonus(stroke == 1, stroke == 2, false);
        advanceSeconds(1);
        const Rect panel = picturesOf(NewTutorialDropDown::instance());
        const Rect score = picturesOf(board->NewHUD->starMeter());
        const Rect objective = picturesOf(board->Holechallenge->ui());
        // An empty rectangle would let the comparisons below pass with nothing measured.
        ASSERT_FALSE(panel.isEmpty() || score.isEmpty() || objective.isEmpty());
        EXPECT_LE(panel.right(), score.x) << "over the score";
        EXPECT_GE(panel.x, objective.right()) << "over the objective";
        // The panel may shrink to fit the gap, but to no less than three quarters of its size.
        EXPECT_GE(NewTutorialDropDown::instance()->scaleX(), 0.75);
        // The lesson waits for a tap on its helper card.
        tapCard(lifted().front());
        // Plays the stroke out so that the next lesson can drop. While the board is not running,
        // the draw button is tapped; the limit of 40 tries keeps a stroke that does not end from
        // hanging the test.
        for (int tries = 0; tries < 40 && board->CurrentRound == stroke && !board->GameOver; ++tries) {
            board->playNextPlayable();
            advanceSeconds(0.5);
            if (!board->Running) tapCard(board->DrawButton);
        }
    }
}

// The lesson's panel stands where a mode's placard hangs, between the objective and the score: no end of the placard's
// words shows beside the panel ("…TÀ VAVE!" beside "2x" in Italian at 4:3). A placard that is showing when the panel
// drops, and one whose turn comes while it stands, are out of sight until it has gone.
TEST_F(Lesson, APlacardOverTheTableStandsOutOfSightWhileALessonsPanelStands) {
    beginUntil(2);
    const auto placard = make<GameBoardEffectPlacard>(solidTexture(0xFF2AA0F2, 200, 60));
    // isShowing alone does not tell whether the player sees the placard, so its parent, its
    // visibility and its drawn pictures count as well.
    const auto inSight = [&] {
        return placard->isShowing() && placard->parent() && placard->visible() && !picturesOf(placard).isEmpty();
    };
    // The lesson's panel is already up, so this is the placard whose turn comes beneath it.
    placard->show();
    advanceSeconds(1);
    EXPECT_FALSE(inSight()) << "its turn came under the panel";
    tapCard(lifted().front());
    advanceSeconds(1);
    ASSERT_FALSE(NewTutorialDropDown::instance());
    EXPECT_TRUE(inSight()) << "the panel has gone";
    // The next stroke's lesson drops over it.
    for (int tries = 0; tries < 40 && !NewTutorialDropDown::instance() && !board->GameOver; ++tries) {
        board->playNextPlayable();
        advanceSeconds(0.5);
        if (!board->Running) tapCard(board->DrawButton);
    }
    ASSERT_TRUE(NewTutorialDropDown::instance());
    advanceSeconds(1);
    EXPECT_FALSE(inSight()) << "the panel dropped over it";
    placard->hide(true);
}

TEST_F(Lesson, HelperCardHolesWaitForATapOnTheirHelper) {
    for (const auto& [hole, kind] : {std::pair{2, BONUS_WORM}, {55, BONUS_LUCKYBOUNCE}}) {
        beginUntil(hole);
        ASSERT_FALSE(lifted().empty()) << hole;
        EXPECT_EQ(lifted().front()->Value, kind);
        tapCard(board->DrawButton);
        EXPECT_TRUE(NewTutorialDropDown::tutorialDialogShowing());
        // Taken just before the tap. The helper itself must leave the board, and how many cards it
        // takes along is left open.
        const int before = board->CardsOnBoard;
        tapCard(lifted().front());
        EXPECT_FALSE(NewTutorialDropDown::tutorialDialogShowing());
        EXPECT_LT(board->CardsOnBoard, before);
    }
}

// A helper played by another helper, or turned into a plain card by a shuffle that threw it as the lesson began.
TEST_F(Lesson, AHelperTakenAwayByOtherMeansLetsTheNextTapCloseItsLesson) {
    // Both ways skip the tap that the lesson waits for. The first has the board play the helper;
    // the second leaves the card on the table but gives it a plain value and suit.
    const std::pair<const char*, void (*)(GameBoard&, const Ref<GameCard>&)> ways[] = {
        {"played", [](GameBoard& table, const Ref<GameCard>& helper) { table.helperPlayCard(helper); }},
        {"turned", [](GameBoard&, const Ref<GameCard>& helper) { helper->setValue(12, 3); }},
    };
    for (const auto& [way, takeAway] : ways) {
        SCOPED_TRACE(way);
        beginUntil(2);
        ASSERT_FALSE(lifted().empty());
        // With the helper still there this tap must not close the lesson. The same tap, once the
        // helper is gone, must.
        tapCard(board->DrawButton);
        EXPECT_TRUE(NewTutorialDropDown::tutorialDialogShowing());
        // lifted returns a list of its own, so taking a card off the stage does not disturb the
        // loop.
        for (const auto& helper : lifted()) takeAway(*board, helper);
        advanceSeconds(1);
        tapCard(board->DrawButton);
        EXPECT_FALSE(NewTutorialDropDown::tutorialDialogShowing());
    }
}

TEST_F(Lesson, EachHazardHoleShowsItsHazardOnceAndPutsTheCardsBack) {
    const HazardKind kinds[] = {HazardKind::Water, HazardKind::SandWedge, HazardKind::Rough, HazardKind::Crabgrass};
    // Kinds and holes are paired by index, so the list above must keep the order of
    // ShowHazardTutorialAtHoles.
    for (size_t index = 0; index < std::size(kinds); ++index) {
        beginUntil(GameSettings::ShowHazardTutorialAtHoles[index]);
        ASSERT_FALSE(lifted().empty());
        for (const auto& card : lifted()) EXPECT_EQ(card->getHazard(), kinds[index]);
        tap(5, 400);
        EXPECT_TRUE(lifted().empty());
        // The cards are back in the tableau, with none lost and none there twice.
        EXPECT_EQ(std::ssize(board->tableauCards()), board->CardsOnBoard);
    }
    EXPECT_TRUE(Settings::hasSeen(Settings::TUTORIAL_CRABGRASS));
}

TEST_F(Lesson, ASpotlightLeavesTheTableauInItsOrder) {
    board = Table::startHole({.tableaux = {"2H 3H 4H 5H 6H"}});
    const CardList before = board->tableauCards();
    // Named out of order and with gaps on purpose. If the cards were merely appended on their
    // return, the order would become 2, 4, 1, 3, 0.
    Spotlight spotlight({before[1], before[3], before[0]});
    spotlight.turnOn();
    spotlight.turnOff();
    EXPECT_EQ(board->tableauCards(), before);
}

TEST_F(Lesson, TheDealOfTheThirdHoleWaitsForThePileThatItsIntroPromises) {
    beginUntil<TutorialIntro>(3);
    // The pile is already at its promised size while no card has been dealt.
    EXPECT_EQ(board->Hole->drawPileCount(), 30);
    EXPECT_TRUE(board->tableauCards().empty());
    // Nothing is tapped here: the intro has to go by itself and let the deal run.
    EXPECT_TRUE(runUntil([&] { return board->Running; }));
    EXPECT_TRUE(DialogBase::openDialogs().empty());
}

TEST_F(Lesson, TheSuperStreakMeterStartsWhenItsPictureArrives) {
    beginUntil<GreatshotTutorial>(4);
    EXPECT_FALSE(board->GreatShot->Running);
    tapElement("inst_button");
    advanceSeconds(1.5);
    EXPECT_TRUE(board->GreatShot->Running);
    EXPECT_TRUE(Settings::hasSeen(Settings::TUTORIAL_GREATSHOT));
}

TEST_F(Lesson, APowerupsLessonGivesItsFreeUnitOnceHoweverOftenItsHoleIsEntered) {
    constexpr int BULLSEYE = 1010;
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        // The seen flags are not cleared between visits, yet the dialog must come up each time. A
        // unit given per visit would make the count 2 and then 3.
        beginUntil<StoreInHoleBottomDialogTutorial_v2>(10);
        tapElement("inst_button");
        advanceSeconds(3);
        EXPECT_EQ(PlayerItems::getInventoryItemCount(BULLSEYE), 1);
        EXPECT_TRUE(Settings::hasSeenPowerupTutorial(BULLSEYE));
    }
}

// Each lesson of the second hole hangs its panel over the middle of the table. Its top row's ranks and suits, the top
// fifth of a card, must show below it, at 4:3 and at both wide sizes.
TEST_F(Lesson, TheHelperLessonsPanelLeavesEveryOpenCardsCornerInSight) {
    constexpr double CORNER_SHARE = 0.2;
    for (const auto& [width, height] : {std::pair{1024, 768}, {1280, 720}, {1365, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TolvanePelmo::StageWidth = width * TolvanePelmo::StageHeight / height;
        AppBase::fitVisibleBand(width, height);
        Platform::init();
        beginUntil(2);
        for (int stroke = 0; stroke < 3; ++stroke) {
            const auto lessonUp = [&] {
                return board->CurrentRound == stroke && NewTutorialDropDown::tutorialDialogShowing();
            };
            // Plays on until this stroke's lesson is up. A lesson met inside the loop is not the
            // one wanted and is closed so that play can go on; passing the stroke or ending the
            // game fails the test instead of looping on.
            while (!lessonUp()) {
                ASSERT_FALSE(board->GameOver || board->CurrentRound > stroke) << "no lesson in stroke " << stroke;
                if (const auto lesson = NewTutorialDropDown::instance()) lesson->close();
                board->playNextPlayable();
                advanceSeconds(0.3);
            }
            advanceSeconds(1);
            const auto panel = NewTutorialDropDown::instance()->findChildByName("background").as<GlimImage>();
            ASSERT_TRUE(panel);
            const Rect outline = panel->getBounds();
            // The cards left in the holder and those raised by the lesson together make up the
            // tableau.
            CardList cards = GameCard::cardsIn(*board->CardHolder);
            std::ranges::copy(lifted(), std::back_inserter(cards));
            for (const auto& card : cards) {
                if (card->Facedown) continue;
                const Rect face = card->cardImage()->getBounds();
                // A strip across the whole width of the card: a face 150 high gives one 30 high.
                const Rect corner{face.x, face.y, face.width, face.height * CORNER_SHARE};
                EXPECT_FALSE(corner.intersects(outline))
                    << "stroke " << stroke << ": the panel, down to " << outline.bottom() << ", over the corner of "
                    << card->Value << "/" << card->Suit << " at " << face.x << "," << face.y;
            }
        }
        GameBoard::clearBoard();
    }
    // These are static, and the 4:3 test above counts on finding its width again.
    TolvanePelmo::StageWidth = AppBase::ScreenWidth;
    AppBase::fitVisibleBand(AppBase::ScreenWidth, AppBase::ScreenHeight);
    Platform::init();
}

} // namespace

// The longest lesson in English, centred on the board: its widest line must leave the board's frame, some 17 wide, and
// a margin inside it.
TEST_F(Lesson, ADropDownsWordsKeepClearOfItsBoardsFrame) {
    make<NewTutorialDropDown>("", L["TUTORIAL_LUCKY"])->show();
    advanceSeconds(1);
    const auto text = stage->findChildByName("inst_text1").as<GlimTextRendered>();
    const auto board = stage->findChildByName("background").as<GlimImage>();
    ASSERT_TRUE(text && board);
    const Rect outline = board->getBounds();
    // A centred line ends half the field's width plus half its own from the field's left: 350 for
    // a line of 300 in a field of 400.
    const double wordsEnd = text->localToGlobal({0, 0}).x + (text->width() + text->textWidth()) / 2;
    // 24 is the frame's 17 and a margin of 7.
    EXPECT_GE(outline.x + outline.width - wordsEnd, 24);
}
