// A hole from the deal to the summary, played by taps.
#include "base/Json.h"
#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/helpers/Powerups.h"
#include "pelmo/table/hud/HoleProgress_v2.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/ui/dialogs/DialogAlerts.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/Files.h"
#include "platform/ObjectStore.h"
#include "support/Boosts.h"
#include "support/CoreFixture.h"
#include "support/Switched.h"
#include "support/TableFixture.h"
#include "zeph/TimeMan.h"

#include <gmock/gmock.h>

using namespace Table;
using testing::ElementsAre;

namespace {

// Notes each screen that the board asks for, in order, and opens none, so that a test compares the
// whole list and a screen shown twice or too early stands out.
struct ScreensLog : HoleScreens {
    void showHoleFailUpsell() override { shown.emplace_back("upsell"); }
    void showHoleFailScreen() override { shown.emplace_back("out of cards"); }
    void showResult(const Ref<HoleDescriptor>&) override { shown.emplace_back("result"); }
    void startGame(const Ref<HoleDescriptor>&) override { shown.emplace_back("new game"); }
    // The callback for the server's reply is left alone; only the one for the save is answered. It
    // is posted, not called here, so that the board does not get its answer while it is still
    // inside the call that asks.
    void sendEndGameMessage(const Ref<GameBoard>& board, const Callback<const ServerError*>&,
                            const Callback<>& onSaved) override {
        shown.push_back("report " + std::to_string(board->TotalScore()));
        platform::post(onSaved);
    }

    std::vector<std::string> shown;
};

class BoardFlow : public TableFixture {
protected:
    // Plugged in before the test's body deals a hole. Each test has a fixture of its own, so its
    // list starts empty.
    BoardFlow() { HoleScreens::plug(screens); }

    // Looks only at the last entry, so a test that plays several holes has to clear the list
    // between them. ASSERT_TRUE leaves this helper alone on a timeout: the test is marked as
    // failed, but its body runs on. The seconds after the result let anything that wrongly follows
    // it show up in the list.
    void waitForResult() {
        ASSERT_TRUE(runUntil([&] { return !screens.shown.empty() && screens.shown.back() == "result"; }));
        advanceSeconds(5);
    }

    ScreensLog screens;
};

} // namespace

// Follows the score through two runs of cards. A run's first card pays 100 and each further one 25
// more, a card that covers no other adds 200, and the last card of the table adds 500. The king,
// ace and two make 300, 425 and 775. The draw starts the run again at 100, so the nine brings 1075
// and the eight 1900.
TEST_F(BoardFlow, ScoresADriveAndStartsAfreshAfterADraw) {
    const auto board = startHole({.tableaux = {"2H AS>0 KD 9C 8C"}, .pile = "QC 10S"});
    EXPECT_EQ(nameOf(board->CurrentDiscard), "QC");
    // The ace lies on the two, which turns face up only when the ace has gone.
    EXPECT_TRUE(card("2H")->Facedown);

    play("KD");
    EXPECT_EQ(board->ScoreBase(), 100 + 200);
    play("AS");
    EXPECT_EQ(board->ScoreBase(), 300 + 125) << "it lay on another card";
    EXPECT_FALSE(card("2H")->Facedown);
    play("2H");
    EXPECT_EQ(board->ScoreBase(), 425 + 150 + 200);

    // No card fits the two that lies on the discard, so this draw is not counted as a mistake at
    // the end.
    draw();
    play("9C");
    EXPECT_EQ(board->ScoreBase(), 775 + 100 + 200);
    play("8C");
    EXPECT_EQ(board->ScoreBase(), 1075 + 125 + 200 + 500);
    EXPECT_EQ(board->Minilog->NumMistakes, 0);
}

// Draw piles at the ends of their type, in a settings object as an answer brings it and as the cache gives it back at
// the next launch, deal a pile that a hole can hold, and the hole plays on.
TEST_F(BoardFlow, DrawPilesAtTheEndsOfTheirTypeDealAPileThatAHoleCanHold) {
    // The first two hold the largest and smallest 32-bit integers, the third a number in text that
    // is too large for a double. The hole's own count is pushed to its ends as well, by itself in
    // the last one.
    const std::string settings[] = {
        R"({"DrawPileCount": 2147483647, "Holes.40.drawPileCount": 0})",
        R"({"DrawPileCount": -2147483648, "Holes.40.drawPileCount": -1})",
        R"({"DrawPileCount": "1e400", "Holes.40.drawPileCount": 2147483647})",
        R"({"Holes.40.drawPileCount": -2147483648})",
    };
    for (const std::string& given : settings) {
        for (const bool cached : {false, true}) {
            SCOPED_TRACE(given + (cached ? " from the cache" : " from the server"));
            // Each pass starts from the defaults, or a value that only an earlier text sets would
            // still hold in this one.
            restoreDefaultSettings();
            // The two ways in differ in order. Cached settings must lie in storage before init
            // reads them; for the server's, the storage is emptied, so that init finds nothing and
            // the answer is applied on top.
            LocalStorage::setGameSettings(cached ? *Json::parse(given) : Value::Object());
            GameSettings::init();
            if (!cached) applySettings(given);
            const auto board = startHole(TEST_HOLE);
            const int pile = board->Draw->length();
            EXPECT_GE(pile, 0);
            EXPECT_LE(pile, 104);
            // An empty pile is a valid outcome, from which there is nothing to draw.
            if (pile > 0) {
                draw();
                EXPECT_TRUE(board->Running);
                EXPECT_EQ(board->Draw->length(), pile - 1);
            }
            GameBoard::clearBoard();
        }
    }
    // The last cached text would otherwise stay in storage after the test.
    LocalStorage::setGameSettings(Value::Object());
}

// Neither card goes on a seven, so both taps are mistakes and both cards stay. The life goes with
// the first tap of the hole, not with the first good one, and the second tap takes no other.
TEST_F(BoardFlow, TheFirstTapCostsALifeEvenWhenItIsWrong) {
    const auto board = startHole({.tableaux = {"7H 2S"}, .pile = "7C"});
    const int lives = PlayerItems::getLives();
    play("7H 2S");
    EXPECT_EQ(board->Minilog->NumMistakes, 2);
    EXPECT_EQ(board->CardsOnBoard, 2);
    EXPECT_EQ(PlayerItems::getLives(), lives - 1);
}

TEST_F(BoardFlow, ATapWithoutADiscardIsNoMistake) {
    const auto board = startHole({.tableaux = {"7H 2S"}, .pile = "6C"});
    // With no discard there is nothing that the card could fail to fit, so the tap neither plays
    // it nor counts against the player.
    board->CurrentDiscard.reset();
    play("7H");
    EXPECT_EQ(board->Minilog->NumMistakes, 0);
    EXPECT_EQ(board->CardsOnBoard, 2);
}

// Two tableaux make two strokes. The opening card takes one of the 8, and the 7 left go along to
// the second stroke, as does the five on the discard.
TEST_F(BoardFlow, TheDiscardAndThePileCarryOverAndLeftoverCardsPay) {
    const auto board = startHole({.tableaux = {"5H", "6S"}, .pile = "4C", .drawPileCount = 8});
    play("5H");
    waitUntilRunning();
    EXPECT_EQ(board->CurrentRound, 1);
    EXPECT_EQ(nameOf(board->VisibleDiscard), "5H");
    EXPECT_EQ(board->Draw->length(), 7);
    // Leftover cards pay at the end of the hole, not of each stroke.
    EXPECT_EQ(board->ScoreBonus(), 0);

    play("6S");
    waitForResult();
    // The five pays 100 + 200 + 500 as the only card of its stroke. The run goes on into the next
    // one, so the six pays 125 + 200 + 500. The 7 leftover cards bring 1000 each, 8625 in all.
    EXPECT_THAT(screens.shown, ElementsAre("report " + std::to_string(800 + 825 + 7000), "result"));
    EXPECT_EQ(board->NumStarsEarned(), 2);
    EXPECT_TRUE(board->PlayerUnlockedNextHole);
}

TEST_F(BoardFlow, AStrokeWaitsForHelperCardsAndEndsOnce) {
    const auto board = startHole({.tableaux = {"5H", "6S", "7S"}, .pile = "4C"});
    // Stands for a helper card still at work: while this count is above zero, a cleared table does
    // not end the stroke.
    board->PowerupPauser->increment();
    play("5H");
    board->checkBoardClear();
    advanceSeconds(3);
    EXPECT_FALSE(board->BetweenRounds);

    board->PowerupPauser->decrement();
    // Asks a second time for the same end. There are three strokes so that ending twice would
    // show, as round 2 in place of 1.
    board->checkBoardClear();
    advanceSeconds(10);
    EXPECT_EQ(board->CurrentRound, 1);
    // The first and the last N are at one place, so the log does not hold a second one.
    EXPECT_EQ(board->Minilog->toString().find('N'), board->Minilog->toString().rfind('N'));
}

TEST_F(BoardFlow, AnAbandonWhileTheLastCardClearsStaysAnAbandon) {
    // Given up as the last card flies to the discard, and once it has left the table but before the stroke ends.
    for (const bool landed : {false, true}) {
        SCOPED_TRACE(landed ? "landed" : "flying");
        // The first pass leaves a result at the end of the list, which would let the second one's
        // wait return at once.
        screens.shown.clear();
        // The lone five would score 800, past all three star lines. If the cleared table won over
        // the abandon, the hole would count as a success.
        const auto board = startHole({.tableaux = {"5H"}, .pile = "4C", .starCriteria = {100, 200, 300}});
        const Point middle = card("5H")->localToGlobal();
        tap(middle.x, middle.y);
        if (landed) {
            // The card has left the count of the table here, but the end of the stroke has not yet
            // been handled.
            ASSERT_TRUE(runUntil([&] { return board->CardsOnBoard == 0; }));
        }
        board->abandonGame();
        waitForResult();
        EXPECT_EQ(board->Minilog->EndHoleStatus, MiniLog::HOLE_STATUS_ABANDONED);
        EXPECT_FALSE(board->holeSucceeded());
        EXPECT_FALSE(board->PlayerUnlockedNextHole);
        GameBoard::clearBoard();
    }
}

TEST_F(BoardFlow, PraiseForAStackIsReadAtAScoresSizeAboveThePointsThatFollowIt) {
    // The five covers no card: its stack is cleared with it.
    startHole({.tableaux = {"5H KD"}, .pile = "4C"});
    tap(card("5H")->localToGlobal().x, card("5H")->localToGlobal().y);
    // Each floating text as it stands on the stage, and whether it is words.
    struct Shown {
        double top, bottom;
        bool words;
    };
    // Goes through the stage's children for visible groups with a single child, leaving out the
    // cards, which are containers too. Rendered text counts as words and the other kind as digits.
    // A group's y is taken as the middle of its text: at 200 with a height of 40, it reaches from
    // 180 to 220.
    const auto shownTexts = [] {
        std::vector<Shown> shown;
        for (const auto& floatie : TolvanePelmo::CurrentBoard->CardStage->children()) {
            const auto group = floatie.as<GlimElementContainer>();
            if (!group || group.as<GameCard>() || group->alpha() <= 0 || group->numChildren() != 1) continue;
            const Ref<GlimElement> text = group->getChildAt(0);
            const double middle = group->localToGlobal().y;
            if (const auto words = text.as<GlimTextRendered>()) {
                shown.push_back({middle - words->textHeight() / 2, middle + words->textHeight() / 2, true});
            } else if (const auto digits = text.as<GlimText>()) {
                shown.push_back({middle - digits->textHeight() / 2, middle + digits->textHeight() / 2, false});
            }
        }
        return shown;
    };
    // If no praise came up at all, the loop would have nothing to compare and would pass without
    // this flag.
    bool sawWords = false;
    // The texts move, so their places are compared in each frame and not just once they have
    // settled.
    for (int frame = 0; frame < 90; ++frame) {
        stepFrames(1);
        const auto shown = shownTexts();
        for (const Shown& words : shown) {
            if (!words.words) continue;
            sawWords = true;
            EXPECT_GE(words.bottom - words.top, 30) << "squeezed into its box";
            for (const Shown& digits : shown) {
                if (!digits.words) {
                    // Y grows downwards, so the words stand above the points when their bottom is
                    // no greater than the points' top.
                    EXPECT_LE(words.bottom, digits.top) << "frame " << frame;
                }
            }
        }
    }
    EXPECT_TRUE(sawWords);
}

TEST_F(BoardFlow, RunningOutOffersTheUpsellOnceAndOnlyWithoutAMove) {
    // The one card of the pile is the four that opens the hole, so the draw finds it empty. With
    // the five still playable nothing is offered.
    startHole({.tableaux = {"5H KS"}, .pile = "4C", .drawPileCount = 1});
    draw();
    advanceSeconds(4);
    EXPECT_THAT(screens.shown, ElementsAre());

    // Only the king is left and it does not fit the five, so now the offer comes. The next tap on
    // the empty pile leads to the screen for being out of cards, not to a second offer.
    play("5H");
    advanceSeconds(4);
    EXPECT_THAT(screens.shown, ElementsAre("upsell"));
    draw();
    EXPECT_THAT(screens.shown, ElementsAre("upsell", "out of cards"));
}

TEST_F(BoardFlow, OnlyGainedTimeTurnsTheEndBack) {
    // The five brings 300 and the lowest star asks for 1000, so the hole cannot count as won when
    // it ends.
    const auto board = startHole({.tableaux = {"5H KS"}, .pile = "4C", .starCriteria = {1000, 2000, 3000}});
    play("5H");
    board->gameOver();
    // Time gained after the end has begun takes the end back. Below, adding 0 after the abandon
    // must not do so.
    board->addTime(5);
    advanceSeconds(3);
    EXPECT_FALSE(board->GameOver);

    board->abandonGame();
    board->addTime(0);
    advanceSeconds(1);
    // A further call for the end must add no second report and must not replace the abandoned
    // status.
    board->gameOver();
    advanceSeconds(0.5);
    EXPECT_TRUE(board->GameOver);
    waitForResult();
    EXPECT_THAT(screens.shown, ElementsAre("report 300", "result"));
    EXPECT_EQ(board->Minilog->EndHoleStatus, MiniLog::HOLE_STATUS_ABANDONED);
    EXPECT_FALSE(board->PlayerUnlockedNextHole);
}

// No card is tapped before leaving, so no life is taken and neither a report nor a result follows;
// the table is just hidden.
TEST_F(BoardFlow, LeavingBeforeTheFirstMoveIsFree) {
    const auto board = startHole({.tableaux = {"5H"}});
    const int lives = PlayerItems::getLives();
    board->abandonGame();
    advanceSeconds(5);
    EXPECT_THAT(screens.shown, ElementsAre());
    EXPECT_EQ(PlayerItems::getLives(), lives);
    EXPECT_FALSE(board->CardStage->visible());
}

// A failed save is told once a run. Told as a hole starts or ends, whose table closes whatever is open, it waits for
// the screen after the hole, and opens again there if anything but the player closes it.
TEST_F(BoardFlow, ASaveErrorToldAsAHoleStartsOrEndsIsStillRead) {
    DialogAlerts alerts;
    Alerts::plug(alerts);
    TolvanePelmo::GotToTitleScreen = true;
    // Writes still waiting are finished first, or one of them would use up the one failure meant
    // for the write below.
    platform::ObjectStore::waitForWrites();
    platform::Files::failWrites(1, false);
    LocalStorage::setCurrentAnimClient(9);
    // The failing write has to be done before failures are switched off again.
    platform::ObjectStore::waitForWrites();
    advanceSeconds(0.1);
    platform::Files::failWrites(0, false);

    auto board = startHole({.tableaux = {"2H"}, .pile = "AC"});
    advanceSeconds(2);
    EXPECT_FALSE(SimpleTextDialogBase::isOpen()) << "over the table";
    Table::play("2H");
    advanceSeconds(1);
    EXPECT_FALSE(SimpleTextDialogBase::isOpen()) << "over the hole's end";
    waitForResult();
    // The test's own reference goes first, so that it does not keep the old board alive past the
    // clean-up.
    board.reset();
    GameBoard::clearBoard();
    advanceSeconds(2);
    EXPECT_TRUE(SimpleTextDialogBase::isOpen()) << "after the hole";

    // The message was open but not answered when this hole starts, so the table closes it and it
    // has to come back after the hole.
    board = startHole({.tableaux = {"5H"}});
    advanceSeconds(2);
    EXPECT_FALSE(SimpleTextDialogBase::isOpen()) << "over the table, unread";
    board->exitGame(false);
    advanceSeconds(2);
    board.reset();
    GameBoard::clearBoard();
    advanceSeconds(2);
    ASSERT_TRUE(SimpleTextDialogBase::isOpen()) << "after the hole left unread";
    // The player's own tap is what counts as reading it; after that it stays closed.
    tapElement("inst_button1");
    advanceSeconds(5);
    EXPECT_FALSE(SimpleTextDialogBase::isOpen()) << "read";
}

TEST_F(BoardFlow, PlayingAgainNeedsALifeUnlessAPerkWaivesIt) {
    PlayerItems::setLives(0);
    // With no lives left, playing again gets no new game. The same call after the perk is granted
    // does.
    startHole({.tableaux = {"5H"}})->restartGame();
    advanceSeconds(2);
    EXPECT_THAT(screens.shown, ElementsAre());

    msg::ActivePerk perk;
    perk.mutable_perk()->set_id(1);
    perk.mutable_perk()->set_type(msg::PerkBuff::NO_LIVES);
    perk.mutable_perk()->set_value(1);
    perk.set_time_remaining(600'000);
    PerkBuffManager::setActivePerks({perk});
    startHole({.tableaux = {"5H"}})->restartGame();
    advanceSeconds(2);
    EXPECT_THAT(screens.shown, ElementsAre("new game"));
}

// A stackable buff adds to the best of the others whether it was running when the hole began or began during it.
TEST_F(BoardFlow, PerksCountAlikeWhenTheyStartBeforeTheHoleOrDuringIt) {
    // The stackable 3 comes on top of the better of the perks' 2 and 1, which makes 5. Adding up
    // all three would give 6, and taking the best alone 3.
    BuffDefHandler::setBuffs({boost(20001, R"("type": 20, "value": 3, "stackable": true)")});
    // Sends the whole list of running buffs as the server would, so an empty list ends those of
    // the pass before.
    const auto runBuffs = [](const std::vector<int>& ids) {
        msg::PlayerInfo info;
        for (const int id : ids) {
            msg::ActiveBuff& buff = *info.add_active_buffs();
            buff.set_id(id);
            buff.set_time_remaining(600'000);
        }
        PlayerItems::updateFromPlayerInfo(info);
    };
    for (const bool duringTheHole : {false, true}) {
        SCOPED_TRACE(duringTheHole ? "started during the hole" : "running at its start");
        // The last pass's board goes before its buffs do, so that each hole begins with only what
        // its pass has set up.
        GameBoard::clearBoard();
        runBuffs({});
        grantPerks({boost(1, R"("type": 20, "value": 2)"), boost(2, R"("type": 20, "value": 1)")});
        if (!duringTheHole) runBuffs({20001});
        const auto board = startHole({.tableaux = {"5H"}});
        if (duringTheHole) runBuffs({20001});
        EXPECT_EQ(board->getPerkBuffValue(msg::PerkBuff::LUCKY_BOUNCE_BONUS).value, 5);
    }
}

TEST_F(BoardFlow, PausesNestAndRefuseTaps) {
    const auto board = startHole({.tableaux = {"5H KS"}, .pile = "4C"});
    // Two pauses need two resumes. After the first resume the tap is still refused, and does not
    // count as the start of play either.
    board->onPause();
    board->onPause();
    board->onResume();
    play("5H");
    EXPECT_FALSE(board->hasStartedPlaying());
    board->onResume();
    play("5H");
    EXPECT_EQ(board->CardsOnBoard, 1);
}

// A pause may end while the stroke's opening card is still on its way, as the hold after the pause menu does. Play
// begins when the card lands, not before: a tap on the pile in between drew a card in place of that landing, so that
// play never began, its frames went uncounted, and every tap after the first was refused as a second one in a frame.
TEST_F(BoardFlow, APauseThatEndsWhileTheOpeningCardFliesLeavesTheStartOfPlayToItsLanding) {
    // Dealt without waiting for play to begin, as the test needs the moment before that.
    const auto board = dealHole({.tableaux = {"5H 6H KS"}, .pile = "4C 9D 9H"});
    // Dialogs are closed at each step, since an open one could hold up the deal. The wait ends
    // once the stroke is on but its opening card has not landed, which the next check makes sure
    // of.
    ASSERT_TRUE(runUntil([&] {
        DialogBase::closeAll();
        return !board->BetweenRounds;
    }));
    ASSERT_FALSE(board->Running);
    board->onPause();
    board->onResume();
    const Point pile = board->DrawButton->localToGlobal();
    tap(pile.x, pile.y);

    waitUntilRunning();
    // The four is still the discard, so the tap on the pile drew nothing.
    EXPECT_EQ(nameOf(board->CurrentDiscard), "4C");
    // Two taps in a row are taken only if frames are being counted, so the single king left shows
    // that play has truly begun.
    play("5H 6H");
    EXPECT_EQ(board->CardsOnBoard, 1);
}

TEST_F(BoardFlow, UnderThe52CardRulesAStuckStrokeMayBeLeftBehind) {
    GameSettings::Setting52Card_Force52CardDeck = true;
    GameSettings::Setting52Card_ClearAllCardsNotRequired = true;
    const auto board = startHole({.tableaux = {"9H KS", "2S 3S 4S"}, .pile = "4C"});
    // The pile is what the deck has left after the tableau's two cards and the opening one: 49.
    EXPECT_EQ(board->Draw->length(), 52 - 2 - 1);
    // Takes away more than the 49 there are, which leaves an empty pile rather than a count below
    // zero.
    board->addCardsToDrawPile(-60);
    // Neither the nine nor the king goes on the four, so this tap on the empty pile moves on to
    // the next stroke. That one is dealt from a full deck again, 52 less 3 and 1, and no offer is
    // shown on the way.
    draw();
    waitUntilRunning();
    EXPECT_EQ(board->CurrentRound, 1);
    EXPECT_EQ(board->tableauCards().size(), 3u);
    EXPECT_EQ(board->Draw->length(), 52 - 3 - 1);
    EXPECT_THAT(screens.shown, ElementsAre());
}

// The board's clean-up clears the scheduler, by which the stroke banner moves and placards end: a banner still up
// would stay for good, and the top bar's queue would hold a placard of the board that has gone.
TEST_F(BoardFlow, ABoardClearedMidStrokeLeavesNeitherBannerNorPlacardBehind) {
    startHole({.tableaux = {"2H AS>0 KD 9C 8C"}, .pile = "QC 10S"});
    HoleProgress_v2::show({});
    // Like a placard, it ends only by a timer of the game clock.
    WeakRef<GlimElementContainer> placard;
    {
        // The strong reference ends with this block. From then on the queue alone keeps the
        // placard alive, and the weak one tells whether it has let go.
        const auto shown = make<GlimElementContainer>();
        placard = shown.get();
        TopBarMessageQueue::addToQueue({shown.get(), [] { TimeMan::callAfter([] {}, 60); }}, {});
    }
    advanceSeconds(0.2);
    const auto& table = TolvanePelmo::GameStage->getLayerBase();
    // Makes sure that the banner is up before the clean-up, or its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(table->getChildByName("strokeBanner"));

    GameBoard::clearBoard();
    advanceSeconds(5);
    EXPECT_FALSE(HoleProgress_v2::isShowing());
    EXPECT_FALSE(table->getChildByName("strokeBanner"));
    EXPECT_FALSE(placard) << "the top bar's queue still holds it";
}

TEST_F(BoardFlow, TheSweeperSwitchPlaysAgainstTheClockAndLeavesTheMapsHoleAsItWas) {
    const auto mapsHole = MapCourses::getHoleByID(TEST_HOLE);
    // The switch is on only while the hole is dealt and goes back as the lambda returns. What the
    // checks find must therefore be kept by the board and its own hole.
    const auto board = [&] {
        const Switched sweeping(GameBoard::SweeperMode, true);
        return startHole({.tableaux = {"2H AS>0 KD"}, .pile = "QC 10S"});
    }();

    EXPECT_TRUE(board->Hole->isTimed());
    EXPECT_FALSE(board->isLimitedDeck());
    EXPECT_EQ(board->Holechallenge->type, "sweeper");
    // The board's hole is timed while the map and its course still hold the very same untimed
    // object, so the mode works on a hole apart from theirs.
    EXPECT_EQ(MapCourses::getHoleByID(TEST_HOLE), mapsHole);
    EXPECT_EQ(mapsHole->course()->getHole(TEST_HOLE), mapsHole);
    EXPECT_FALSE(mapsHole->isTimed());
}
