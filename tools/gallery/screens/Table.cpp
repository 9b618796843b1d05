// The card table in the middle of a stroke: plain, with each hazard, with each helper card at work and in each mode.
#include "drive/session/EnterHole.h"
#include "gallery/Screen.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/DynamicDifficulty.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/RuleSettings.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/GreatShotMeter.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/tutorials/NewTutorialDropDown.h"
#include "pelmo/table/tutorials/TutorialIntro.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/Random.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int PLAIN_HOLE = 13;
// A hole well past the last power-up's unlock, so that every slot of the row under the table is open to a player who
// has come that far. Its layout is upright, and from this seed a player who looks for the longest run comes through
// its first stroke, and early in the second, on a table still nearly whole, earns the first star in the middle of a
// streak, the stroke's objective still to be met.
constexpr int AT_BEST_HOLE = 350;
constexpr uint64_t AT_BEST_SEED = 20;
constexpr int AT_BEST_STREAK = 5;
constexpr int MOST_HOLE_MOVES = 60;
// Plays looked at for each choice of a card, at most, and how many plays ahead.
constexpr int RUN_LOOK_BUDGET = 20000;
constexpr int RUN_LOOK_DEPTH = 16;
// Teaches a helper card in each of its first three strokes.
constexpr int HELPER_LESSON_HOLE = 2;
constexpr int MOVES = 5;
// A run of plays without a draw between them, a move each so often.
constexpr int RUN = 3;
constexpr double BETWEEN_PLAYS = 0.45;
constexpr int MOST_MOVES = 40;
// The meter of vave mode is held to fill half as fast, which its most cannot reach, and shows a quarter full at least.
constexpr double METER_SLOWER = 2;
constexpr double CHARGED = 0.25;
// Held for the row of power-ups under the table.
constexpr std::pair<int, int> POWERUPS_HELD[] = {
    {PremiumItems::ITEMID_SHUFFLE, 2}, {PremiumItems::ITEMID_RUDORODA, 3}, {PremiumItems::ITEMID_BULLSEYE, 1}};
// Seconds for the table to come to rest after a run.
constexpr double AT_REST = 2.5;
// Seconds from the end of a screen's step to its picture.
constexpr double UNTIL_PICTURE = 1.5;

Ref<GameBoard> begin(drive::Session& session, int holeID = PLAIN_HOLE) {
    // A hole far ahead of the gallery's player leaves them where the other screens expect them.
    drive::enterHole(session, holeID, drive::Gate::OnServer);
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    const auto takesTaps = [&] { return DialogBase::closeAll() == 0 && board->Running; };
    if (!session.waitUntil(takesTaps, 20)) throw drive::Failure("play did not begin");
    session.wait(1);
    return board;
}

void playALittle(drive::Session& session) {
    const auto board = begin(session);
    for (int move = 0; move < MOVES; ++move) {
        session.wait(0.5);
        board->playNextPlayable();
    }
}

// The wins that the run's player was given.
std::vector<int>& runWins() {
    static std::vector<int> wins;
    return wins;
}

void holdPowerups() {
    for (const auto& [id, units] : POWERUPS_HELD) {
        if (PlayerItems::getInventoryItemCount(id) == 0) PlayerItems::addItemToInventory(id, units);
    }
}

// A run of cards played with the meter of the mode that doubles the points filling. The mode itself is held off, as
// its tint browns the whole scene: the meter fills half as fast, and so can never fill.
void playARun(drive::Session& session, const Ref<GameBoard>& board) {
    const auto canPlay = [&] {
        return std::ranges::any_of(board->ClickableCards,
                                   [&](const auto& card) { return card->isPlayableOn(board->CurrentDiscard); });
    };
    // Each play holds the meter anew, as a new stroke sets its threshold afresh.
    const auto play = [board] {
        board->Longdrive->setVaveTriggerThreshold(METER_SLOWER * RuleSettings::VaveModeTriggerThreshold);
        board->playNextPlayable();
    };
    // With nothing to play, a draw starts the run again. A deal that gives no such run soon is pictured as it stands,
    // its pile not yet spent.
    const auto runWanted = [&](int played) {
        return played < RUN - 1 || !canPlay() || board->Longdrive->getVaveNearness() < CHARGED;
    };
    for (int played = 0, moves = 0; runWanted(played) && moves < MOST_MOVES && !board->GameOver; ++moves) {
        played = canPlay() ? played + 1 : 0;
        play();
        session.wait(BETWEEN_PLAYS);
    }
}

// The gallery's player in a hole of the first course, where the power-ups that open later show locked.
void playARunEarly(drive::Session& session) {
    holdPowerups();
    playARun(session, begin(session));
}

// The longest run of plays from `top` among the open cards, each play opening the cards that nothing covers any
// longer. What a helper card does when played is not foreseen.
struct RunLook {
    std::map<const GameCard*, int> covers;
    CardList open;
    int budget = RUN_LOOK_BUDGET;

    // Plays open[at] and looks on from it.
    int playAndLook(size_t at, int depth) {
        const Ref<GameCard> card = open[at];
        open[at] = nullptr;
        const size_t before = open.size();
        for (const auto& under : card->Covering) {
            if (--covers[under.get()] == 0 && !under->isLocked() && !under->IsPlayed) open.push_back(under);
        }
        const int run = 1 + longest(card, depth + 1);
        for (const auto& under : card->Covering) ++covers[under.get()];
        open.resize(before);
        open[at] = card;
        return run;
    }

    int longest(const Ref<GameCard>& top, int depth) {
        if (depth > RUN_LOOK_DEPTH || --budget < 0) return 0;
        int best = 0;
        for (size_t at = 0; at < open.size(); ++at) {
            if (open[at] && open[at]->isPlayableOn(top)) best = std::max(best, playAndLook(at, depth));
        }
        return best;
    }
};

// Plays as a player who looks ahead: the first card of the longest run, or a draw when no card fits.
void playLongestRun(GameBoard& board) {
    RunLook look;
    for (const auto& card : board.tableauCards()) look.covers[card.get()] = card->CoverCount;
    look.open = board.ClickableCards;
    Ref<GameCard> chosen;
    int best = 0;
    for (size_t at = look.open.size(); at-- > 0;) {
        if (!look.open[at]->isPlayableOn(board.CurrentDiscard)) continue;
        look.budget = RUN_LOOK_BUDGET;
        const Ref<GameCard> card = look.open[at];
        if (const int run = look.playAndLook(at, 0); run > best) {
            best = run;
            chosen = card;
        }
    }
    board.cardClicked(chosen ? chosen : board.DrawButton);
}

// A hole as a player likes to see it: power-ups held and every slot of their row open, the table upright and nearly
// whole early in a stroke, the first star earned and a streak running, and the table at rest after the last play, no
// card in flight and no points rising. The server opens the hole, and then the player has come to it with three stars
// on every hole before it, in the game alone; `leaveRun` takes those wins back. The deal and the plays draw on random
// numbers of their own, so that the picture is the same whichever screens were drawn before it.
void playARunAtBest(drive::Session& session) {
    holdPowerups();
    drive::enterHole(session, AT_BEST_HOLE, drive::Gate::OnServer);
    drive::leaveHole();
    for (int hole = PlayerItems::getCurrentHoleID(); hole < AT_BEST_HOLE; ++hole) {
        if (PlayerItems::getHoleStars(hole) > 0) continue;
        const auto settings = GameSettings::findHole(hole);
        PlayerItems::updateHole(hole, settings && !settings->starCriteria.empty() ? settings->starCriteria.back() : 0,
                                HoleDescriptor::NUM_STARS_PER_HOLE);
        runWins().push_back(hole);
    }
    PlayerItems::updateCurrentHoleID();
    platform::Random::seed(AT_BEST_SEED);
    const auto board = begin(session, AT_BEST_HOLE);
    const int firstStroke = board->CurrentRound;
    const auto atBest = [&] {
        return board->CurrentRound > firstStroke && board->NumStarsEarned() >= 1 &&
               board->GreatShot->totalStreak() >= AT_BEST_STREAK;
    };
    for (int moves = 0; !atBest(); ++moves) {
        if (moves == MOST_HOLE_MOVES || board->GameOver || board->CurrentRound > firstStroke + 1)
            throw drive::Failure("the second stroke earned no star in a streak");
        board->Longdrive->setVaveTriggerThreshold(METER_SLOWER * RuleSettings::VaveModeTriggerThreshold);
        if (board->Running) playLongestRun(*board);
        session.wait(BETWEEN_PLAYS);
    }
    // The praise of the last play and its points have settled.
    session.wait(AT_REST);
}

// In the order of the holes that introduce them.
Screen::Step hazard(size_t index) {
    return [index](drive::Session& session) {
        begin(session, GameSettings::ShowHazardTutorialAtHoles.at(index));
        session.wait(2);
    };
}

void spreadCrabgrass(drive::Session& session) {
    hazard(3)(session);
    const auto card = TolvanePelmo::CurrentBoard->CrabgrassCards.at(0);
    while (!card->Facedown && card->HazardTimer > 0) Hazard::decrementCrabgrassCounter(card);
}

Screen::Step helperAtWork(int kind, double seconds) {
    return [=](drive::Session& session) {
        const auto board = begin(session);
        const auto card = *std::ranges::max_element(board->ClickableCards, {}, &GameCard::y);
        card->setValue(kind, SUIT_BONUS);
        TimeMan::callAfter([board, card] { board->playCard(card, false); }, UNTIL_PICTURE - seconds);
    };
}

// The first card played starts the flawless modes.
Screen::Step inMode(bool vave, bool flawless, double seconds, bool doubleDeal = false) {
    return [=](drive::Session& session) {
        const auto board = begin(session);
        FlawlessMode::setFlawlessThresholds(flawless ? 1 : FlawlessMode::LOCKED, doubleDeal ? 1 : FlawlessMode::LOCKED);
        board->playCard(board->getRandomUncoveredCard(), false);
        for (double left = seconds; left > 0; left -= 0.25) {
            // Keeps the meter full.
            for (int gain = 0; vave && gain < 8; ++gain) board->Longdrive->cardPlayed();
            session.wait(0.25);
        }
    };
}

// The lesson of the helper card that a stroke of the second hole deals, the earlier strokes swept away.
Screen::Step helperLesson(int stroke) {
    return [stroke](drive::Session& session) {
        drive::enterHole(session, HELPER_LESSON_HOLE, drive::Gate::OnServer);
        const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
        const auto lessonUp = [&] {
            return board->CurrentRound == stroke && NewTutorialDropDown::tutorialDialogShowing();
        };
        while (!session.waitUntil(lessonUp, 0.3)) {
            if (board->CurrentRound > stroke || board->GameOver) throw drive::Failure("the lesson did not come");
            if (board->CurrentRound == stroke) continue;
            // An earlier stroke's lesson, which only a tap on its helper card would close.
            if (const auto lesson = NewTutorialDropDown::instance()) lesson->close();
            board->playNextPlayable();
        }
        session.wait(UNTIL_PICTURE);
    };
}

// Also gives back the life that the first move took, so that the lives' countdown is as it was.
void leave() {
    drive::leaveHole();
    PlayerItems::setLives(PlayerItems::getMaxLives());
}

const Screen table("table", &playALittle, &leave);
// The player is back where the screens after it expect them.
void leaveRun() {
    leave();
    // The hole left unfinished counts as failed, and enough failures ease its later deals: a record of three stars
    // forgets them, so that the hole deals as before when it is played again.
    DynamicDifficulty::updateDynamicDifficultyHoleData(AT_BEST_HOLE, HoleDescriptor::NUM_STARS_PER_HOLE);
    for (const int hole : runWins()) PlayerItems::clearHole(hole);
    runWins().clear();
    PlayerItems::updateCurrentHoleID();
}

// Shown where the first used to be, so that the screens apart after it are as they were.
const ScreenApart inPlayEarly("table-in-play-first-course", &playARunEarly, &leave);
const ScreenLast inPlay("table-in-play", &playARunAtBest, &leaveRun);

const Screen water("table-hazard-water", hazard(0), &leave);
const Screen sand("table-hazard-sand", hazard(1), &leave);
const Screen rough("table-hazard-rough", hazard(2), &leave);
const Screen crabgrass("table-hazard-crabgrass", hazard(3), &leave);
const Screen spread("table-hazard-crabgrass-spread", &spreadCrabgrass, &leave);

const Screen skyball("table-helper-skyball", helperAtWork(BONUS_SKYBALL, 0.9), &leave);
const Screen worm("table-helper-worm", helperAtWork(BONUS_WORM, 0.9), &leave);
const Screen explosive("table-helper-explosive", helperAtWork(BONUS_EXPLOSIVE, 0.25), &leave);
const Screen luckyBounce("table-helper-lucky-bounce", helperAtWork(BONUS_LUCKYBOUNCE, 0.8), &leave);
const Screen vaveCard("table-helper-vave", helperAtWork(BONUS_VAVE, 0.7), &leave);

const Screen vave("table-mode-vave", inMode(true, false, 3), &leave);
const Screen flawless("table-mode-flawless", inMode(false, true, 3), &leave);
const Screen pelmo("table-mode-pelmo", inMode(true, true, 7), &leave);
const Screen doubleDeal("table-mode-double-deal", inMode(false, true, 5, true), &leave);
// The lesson of the third hole, which deals its cards over the table.
const Screen thirdHoleLesson(
    "table-lesson-third-hole",
    [](drive::Session& session) {
        begin(session);
        TutorialIntro::showHole3Intro({});
        session.wait(1);
    },
    &leave);
const ScreenApart wormLesson("table-lesson-worm", helperLesson(0), &leave);
const ScreenApart skyballLesson("table-lesson-skyball", helperLesson(1), &leave);
const ScreenApart bombLesson("table-lesson-bomb", helperLesson(2), &leave);
const Screen doubleDealEntrance("table-mode-double-deal-entrance", inMode(false, true, 0.5, true), &leave);

} // namespace
