// Vave, flawless and Pelmo mode, the double deal and the super streak, on a real table.
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "pelmo/table/hud/HudStarMeter.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/placards/GameBoardEffectModePlacard.h"
#include "pelmo/table/placards/GameBoardEffectPlacard.h"
#include "pelmo/table/placards/GameBoardEffectSuperStreakPlacard.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "support/StageFixture.h"
#include "support/TableFixture.h"
#include "zeph/AppBase.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

// The tests deal the hole themselves, as the thresholds in GameSettings have to be set before it
// starts.
class ModesTest : public TableFixture {
protected:
    // A run from the ace to the seven; nothing in the pile fits the queen, or the run's next card.
    void start() {
        // The pile's first card opens the discard: 2S goes on AC, and the first draw turns up 9D.
        board = Table::startHole(
            {.tableaux = {"2S 3S 4S 5S 6S 7S QH"}, .pile = "AC 9D 9H 9S", .starCriteria = {90000, 95000, 99000}});
    }

    // With the thresholds at 1 and 2, 2S brings flawless mode and 3S the double deal. It returns
    // while the second pile is still making its entrance.
    void startWithDoubleDealAtTwo() {
        GameSettings::FlawlessTrigger = 1;
        GameSettings::SuperFlawlessTrigger = 2;
        start();
        Table::play("2S 3S");
    }

    // The tint is a factor from 0 to 1; times 255 it compares with a colour's byte.
    static double backgroundGreen() { return Background::BackgroundImg->TintMultGreen * 255; }

    Ref<GameBoard> board;
};

TEST_F(ModesTest, FlawlessFollowsTheRunThroughMistakesAndUndos) {
    GameSettings::FlawlessTrigger = 2;
    start();
    Table::play("2S");
    EXPECT_FALSE(board->flawlessMode());
    Table::play("3S");
    EXPECT_TRUE(board->flawlessMode());

    // 4S would have gone on 3S, so this draw is a mistake and ends the mode. Undoing it brings
    // back the run of two, and the mode with it.
    Table::draw();
    EXPECT_FALSE(board->flawlessMode());
    board->rudorodaLastCard();
    advanceSeconds(1);
    EXPECT_TRUE(board->flawlessMode());

    // The queen doesn't fit 3S, and a wrong tap takes the run to 0.
    Table::play("QH");
    EXPECT_EQ(FlawlessMode::getFlawlessRun(), 0);
    EXPECT_FALSE(board->flawlessMode());
}

TEST_F(ModesTest, UndoingAnHonestDrawKeepsTheRun) {
    GameSettings::FlawlessTrigger = 2;
    board = Table::startHole({.tableaux = {"2S 3S QH"}, .pile = "AC 9D"});
    Table::play("2S 3S");
    // Nothing on the table fits 3S now, so the draw passes up no card, and its undo finds the run
    // of two as it was.
    Table::draw();
    board->rudorodaLastCard();
    EXPECT_EQ(FlawlessMode::getFlawlessRun(), 2);
    EXPECT_TRUE(board->flawlessMode());
}

TEST_F(ModesTest, PelmoNeedsBothModesForAWhileAndEndsWithEither) {
    GameSettings::VaveModeSoftStartTime = 60;
    start();
    // The tint is read from the background on show, so the hole's own has to be there before the
    // modes start.
    Background::setGameBackground(board->Hole->background(), true);
    Background::goTo(Background::GAME);
    FlawlessMode::setFlawlessMode(true);
    board->Longdrive->startVaveMode();
    advanceSeconds(1);
    // One second of both modes is too short for Pelmo mode. The second after it shows that the
    // wait is dropped with flawless mode and doesn't go on with vave mode alone.
    FlawlessMode::reset(true);
    advanceSeconds(1);
    EXPECT_FALSE(board->pelmoMode());

    FlawlessMode::setFlawlessMode(true);
    // The wait begins anew, and 2.1 seconds of both modes are enough.
    advanceSeconds(2.1);
    EXPECT_TRUE(board->pelmoMode());
    EXPECT_NEAR(backgroundGreen(), 0x6F, 1);

    // Vave mode goes on alone, so the green goes back to 0x88 and not to the full 0xFF, which
    // returns only when the hole is cleaned up.
    FlawlessMode::reset(true);
    advanceSeconds(0.6);
    EXPECT_FALSE(board->pelmoMode());
    EXPECT_NEAR(backgroundGreen(), 0x88, 1);

    board->cleanup();
    EXPECT_NEAR(backgroundGreen(), 0xFF, 1);
}

// Which mode a banner announces.
// The box of each picture that an element shows, in the space of another.
void collectPictures(const Ref<GlimElement>& element, const Ref<GlimElement>& space, std::vector<Rect>& boxes) {
    // A hidden or transparent parent hides all that is in it, so its children aren't asked.
    if (!element->visible() || element->alpha() == 0) return;
    if (const auto image = element.as<GlimImage>()) {
        // An image without a texture draws nothing and would only add an empty place to the boxes.
        if (image->texture()) boxes.push_back(image->getBounds(space));
        return;
    }
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) collectPictures(child, space, boxes);
    }
}

// One box around everything that shows, gaps included; it is empty if nothing does.
Rect picturesOf(const Ref<GlimElement>& element, const Ref<GlimElement>& space) {
    std::vector<Rect> boxes;
    collectPictures(element, space, boxes);
    Rect box;
    for (const Rect& one : boxes) box = box.united(one);
    return box;
}

// Boxes that only share an edge don't overlap: one that ends at 10 and one that begins at 10 pass.
bool overlap(const Rect& one, const Rect& other) {
    return one.x < other.right() && other.x < one.right() && one.y < other.bottom() && other.y < one.bottom();
}

// The placards that drop in over the table, of the modes and of a super streak, stand between the objective's panel
// and the score's at 4:3 and 16:9 in every language, frame by frame from their drop until they have gone: none of
// their pictures over either panel, and nothing that flies from them over the objective's, while the points and the
// light still fly to the score.
TEST_F(ModesTest, ThePlacardsStandBetweenTheObjectiveAndTheScore) {
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        SCOPED_TRACE(where);
        // The banners' pictures differ by language and have to be loaded anew before the placards
        // are made from them.
        PlacardImages::init();
        stepFrames(2);
        start();
        const auto& layer = board->StageEffects;
        const auto objective = board->NewHUD->getChildByName("objective");
        const Ref<GlimElement> score = board->NewHUD->starMeter();
        ASSERT_TRUE(objective && score);
        const std::pair<const char*, Ref<GameBoardEffectPlacard>> placards[] = {
            {"vave", make<GameBoardEffectModePlacard>(PlacardImages::VaveMode, PlacardImages::VaveSubtext)},
            {"flawless", make<GameBoardEffectModePlacard>(PlacardImages::Flawless, PlacardImages::FlawlessSubtext)},
            {"pelmo", make<GameBoardEffectModePlacard>(PlacardImages::PelmoMode, PlacardImages::PelmoSubtext)},
            {"super streak", make<GameBoardEffectSuperStreakPlacard>(PlacardImages::SuperStreak)},
        };
        for (const auto& [name, placard] : placards) {
            SCOPED_TRACE(name);
            // A streak's placard is set off by its bonus, which also sends the points to the
            // score; the others only wait their turn in the queue.
            if (const auto streak = placard.as<GameBoardEffectSuperStreakPlacard>()) {
                streak->triggerBonus(15, true);
            } else {
                placard->queue();
            }
            // Keeps the first fault alone, so that a long overlap gives one message and not one
            // for each frame.
            std::string fault;
            // It drops in, stands, sends what it sends to the score, and is taken away.
            for (int frame = 0; frame < 5 * 60; ++frame) {
                // Each placard has 5 seconds: it must stand after one, is told to go after three,
                // and must have left its parent by the end.
                if (frame == 3 * 60) placard->hide(true);
                stepFrames();
                // As far as they show: the objective's shade rolls up above the screen.
                const Rect screen{1.0 * AppBase::VisibleOffset, 0, 1.0 * AppBase::VisibleWidth,
                                  1.0 * AppBase::ScreenHeight};
                const Rect panel = picturesOf(objective, layer).intersection(screen);
                const Rect meter = picturesOf(score, layer).intersection(screen);
                // The layer holds the placard and also what flies from it. Every child is held
                // against the objective's panel, but only the placard itself against the score's,
                // where the points are meant to arrive.
                for (const auto& child : layer->children()) {
                    std::vector<Rect> boxes;
                    collectPictures(child, layer, boxes);
                    for (const Rect& shown : boxes) {
                        const Rect box = shown.intersection(screen);
                        if (box.isEmpty()) continue;
                        if (fault.empty() && overlap(box, panel)) {
                            fault = fmt::format("at frame {} a picture at {:.0f} to {:.0f}, top {:.0f}, over the "
                                                "objective's panel, which ends at {:.0f}",
                                                frame, box.x, box.right(), box.y, panel.right());
                        }
                        if (fault.empty() && child == placard && overlap(box, meter)) {
                            fault = fmt::format("at frame {} a picture at {:.0f} to {:.0f} over the score's panel, "
                                                "which begins at {:.0f}",
                                                frame, box.x, box.right(), meter.x);
                        }
                    }
                }
                if (frame == 60) {
                    EXPECT_TRUE(placard->parent() && placard->isShowing()) << "never dropped in";
                }
            }
            EXPECT_EQ(fault, "");
            EXPECT_FALSE(placard->parent()) << "still over the table";
        }
        // The test lets go of its own reference first, so that it doesn't hold the old hole while
        // the next one is dealt.
        board.reset();
        GameBoard::clearBoard();
    });
    // Loads the pictures once more after the last language, for the tests that follow.
    PlacardImages::init();
}

// Goes by the placard's first child, which has to be the image of its title, and compares the
// texture itself with the loaded ones.
std::string titleOf(const GameBoardEffectPlacard& placard) {
    const Ref<GlimTexture> title = placard.children().front().as<GlimImage>()->texture();
    if (title == PlacardImages::PelmoMode) return "pelmo";
    return title == PlacardImages::VaveMode ? "vave" : title == PlacardImages::Flawless ? "flawless" : "other";
}

// Pelmo mode takes the place of the banners of the two modes that make it, whichever came first.
TEST_F(ModesTest, PelmoModesBannerTakesOverFromTheOthers) {
    GameSettings::VaveModeSoftStartTime = 60;
    for (const bool vaveFirst : {false, true}) {
        SCOPED_TRACE(vaveFirst ? "vave first" : "flawless first");
        start();
        const auto startVave = [&] { board->Longdrive->startVaveMode(); };
        const auto startFlawless = [] { FlawlessMode::setFlawlessMode(true); };
        vaveFirst ? startVave() : startFlawless();
        // Half a second apart, the second mode starts while the first one's banner is still under
        // way, which is the case that Pelmo mode has to clear up.
        advanceSeconds(0.5);
        vaveFirst ? startFlawless() : startVave();
        for (double seconds = 0; seconds < 8; seconds += 0.5) {
            advanceSeconds(0.5);
            // A banner slides in and out within a second.
            if (!board->pelmoMode() || seconds <= 2) continue;
            std::vector<std::string> shown;
            for (const auto& child : board->StageEffects->children()) {
                const auto placard = child.as<GameBoardEffectPlacard>();
                if (placard && placard->isShowing()) shown.push_back(titleOf(*placard));
            }
            EXPECT_THAT(shown, testing::ElementsAre("pelmo")) << seconds;
        }
        // The loop skips its check while the mode is off, so this makes sure that the mode did
        // come.
        EXPECT_TRUE(board->pelmoMode());
        board.reset();
        GameBoard::clearBoard();
        // Flawless mode is reached through static calls and not through the board, so it is ended
        // here before the next round deals its hole.
        FlawlessMode::reset(true);
    }
}

TEST_F(ModesTest, DoubleDealOpensASecondPileUntilAWrongTap) {
    startWithDoubleDealAtTwo();
    // The card fits 3S, so it stays on the table only because taps are blocked during the
    // entrance.
    Table::play("4S");
    EXPECT_TRUE(Table::card("4S")) << "the entrance takes no taps";
    advanceSeconds(0.4);
    EXPECT_EQ(Table::nameOf(board->VisibleDiscard), "3S");
    EXPECT_NEAR(board->VisibleDiscard->y(), 384, 1);
    advanceSeconds(2.6);
    EXPECT_FALSE(board->TimeKeeper->isPaused());
    // The constants run against the piles' names: the first pile goes to the second place and the
    // new one to the first.
    EXPECT_EQ(board->VisibleDiscard->position(), (Point{GameBoard::DOUBLEDISCARD2_X, GameBoard::DECK_Y}));
    EXPECT_EQ(board->VisibleDiscard2->position(), (Point{GameBoard::DOUBLEDISCARD1_X, GameBoard::DECK_Y}));

    // The queen fits neither pile. The wrong tap takes the second one away and sends the first
    // back to its usual place.
    Table::play("QH");
    EXPECT_FALSE(board->DoubleDeal);
    EXPECT_FALSE(board->VisibleDiscard2);
    EXPECT_EQ(board->VisibleDiscard->x(), GameBoard::DISCARD_X);
}

TEST_F(ModesTest, APauseAndTheEndOfTheHoleLiftTheEntrancesTapBlock) {
    startWithDoubleDealAtTwo();
    // The block is on the whole stage, so a pause has to lift it or nothing on the stage could be
    // tapped. Resuming puts it back, since the entrance isn't over, and the cleanup lifts it for
    // good.
    EXPECT_FALSE(stage->interactive());
    board->onPause();
    EXPECT_TRUE(stage->interactive());
    board->onResume();
    EXPECT_FALSE(stage->interactive());
    board->cleanup();
    EXPECT_TRUE(stage->interactive());
}

TEST_F(ModesTest, ADrawWaitsForTheStreaksPlusCardAndItsUndoBringsTheStreakBack) {
    GameSettings::GreatShotCount = {5};
    start();
    // Six cards in a row pass the threshold of 5 and earn one plus card and 500 points.
    Table::play("2S 3S 4S 5S 6S 7S");
    EXPECT_EQ(board->GreatShot->numBonusCards(), 1);
    EXPECT_EQ(board->Minilog->TotalSuperStreakPoints, 500);

    // The draw takes 9D from the pile and the plus card goes in, so the length ends as it began.
    // Until the plus card is dealt, 7S stays on the discard.
    const int pile = board->Draw->length();
    Table::draw();
    EXPECT_EQ(Table::nameOf(board->CurrentDiscard), "7S");
    advanceSeconds(1);
    EXPECT_EQ(Table::nameOf(board->CurrentDiscard), "9D");
    EXPECT_EQ(board->Draw->length(), pile);
    EXPECT_EQ(board->GreatShot->totalStreak(), 0);

    board->rudorodaLastCard();
    // The undo gives back the streak of six but no second plus card, as the one it earned has been
    // paid out.
    EXPECT_EQ(board->GreatShot->totalStreak(), 6);
    EXPECT_EQ(board->GreatShot->numBonusCards(), 0);
}

// The streak's plus card is dealt by a timed call inside a frame; the player's tap that comes right after that
// frame is a move of its own, not a second one in it.
TEST_F(ModesTest, ATapRightAfterTheStreaksDrawIsTaken) {
    GameSettings::GreatShotCount = {5};
    // 10H is here in place of the queen because it fits 9D, the card that the draw turns up.
    board = Table::startHole({.tableaux = {"2S 3S 4S 5S 6S 7S 10H"}, .pile = "AC 9D 9H 9S"});
    Table::play("2S 3S 4S 5S 6S 7S");
    ASSERT_EQ(board->GreatShot->numBonusCards(), 1);
    Table::draw();
    // Stops at the very frame that changes the discard, with none stepped before the tap. The
    // limit of 120 keeps a draw that never comes from holding the test.
    for (int frame = 0; frame < 120 && Table::nameOf(board->CurrentDiscard) == "7S"; ++frame) stepFrames(1);
    ASSERT_EQ(Table::nameOf(board->CurrentDiscard), "9D");
    EXPECT_TRUE(board->cardClicked(Table::card("10H")));
    EXPECT_EQ(Table::nameOf(board->CurrentDiscard), "10H");
}

TEST_F(ModesTest, UndoingTheSecondOfTwoDrawsBringsNoStreakBack) {
    start();
    Table::play("2S 3S");
    Table::draw();
    Table::draw();
    // This goes back to the moment after the first draw, when the streak was already at 0. Only
    // undoing the first draw would bring it back.
    board->rudorodaLastCard();
    EXPECT_EQ(board->GreatShot->totalStreak(), 0);
}

TEST_F(ModesTest, AMeterThatIsNotRunningStillPaysOutAndCallsBack) {
    start();
    // The meter is stopped before the streak is set, yet the card must count as earned and the
    // callback must come, once: a caller waiting for it would otherwise be stuck.
    board->GreatShot->stop(false);
    board->GreatShot->setStreak(14);
    board->GreatShot->setProgress(14);
    advanceSeconds(2);
    ASSERT_EQ(board->GreatShot->numBonusCards(), 1);

    int calls = 0;
    board->GreatShot->cardDrawn([&calls] { ++calls; });
    advanceSeconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(board->Minilog->NumSuperStreakPlusCardsEarned, 1);
}

TEST_F(ModesTest, TheObjectivesRewardConvertsOnlyPlainCards) {
    board = Table::startHole({.tableaux = {"2S 3S"}, .pile = "AC"});
    // With the worm as the hole's only bonus card, the random choice has one outcome.
    GameSettings::Holes[Table::TEST_HOLE]->updateFromJSONObject(
        Value::Object{{"bonus_cards", Value::Array{BONUS_WORM}}});
    // A card with a hazard isn't plain, which leaves 2S as the only one to convert.
    Table::card("3S")->HazardType = HazardKind::Rough;
    const auto plain = Table::card("2S");
    const int pile = board->Draw->length();
    int completions = 0;
    // Two are asked for: 2S becomes the worm, and the pile grows by one card. The callback comes
    // once for the whole reward, not once for each card.
    board->convertRandomCardsToHelper(2, true, 0.3, {}, [&completions] { ++completions; });
    advanceSeconds(3);
    EXPECT_EQ(std::pair(plain->Suit, plain->Value), std::pair(SUIT_BONUS, BONUS_WORM));
    EXPECT_TRUE(Table::card("3S"));
    EXPECT_EQ(board->Draw->length(), pile + 1);
    EXPECT_EQ(completions, 1);
}

} // namespace

TEST_F(ModesTest, APlacardWhoseTurnComesAfterItsHoleIsGoneGivesItUp) {
    start();
    // Keeps the placard waiting until the hole has been torn down.
    const int before = TopBarMessageQueue::addToQueue([] {}, {});
    const auto placard = make<GameBoardEffectPlacard>(solidTexture(0xFF2AA0F2, 200, 60));
    placard->queue();
    board.reset();
    GameBoard::clearBoard();
    // The placard's turn must come with no board left, or the test would prove nothing.
    ASSERT_FALSE(GameBoard::Singleton);

    // The message at the head goes, and the placard is next. It has to pass its turn on without
    // showing, or the messages behind it would wait for good.
    TopBarMessageQueue::removeFromQueue(before);
    advanceSeconds(2);
    EXPECT_FALSE(placard->isShowing());
    EXPECT_FALSE(placard->parent());
    // The queue goes on with the next message.
    bool shown = false;
    TopBarMessageQueue::addToQueue([&] { shown = true; }, {});
    advanceSeconds(2);
    EXPECT_TRUE(shown);
}
