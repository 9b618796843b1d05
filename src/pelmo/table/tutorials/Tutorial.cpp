// Which lesson a tableau gets.
#include "pelmo/table/tutorials/Tutorial.h"

#include "base/Immortal.h"
#include "glimmet/particle/GlimEmitter.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/tutorials/GreatshotTutorial.h"
#include "pelmo/table/tutorials/NewTutorialDropDown.h"
#include "pelmo/table/tutorials/NewTutorialStoreDialog.h"
#include "pelmo/table/tutorials/TutorialCardPointer.h"
#include "pelmo/table/tutorials/TutorialIntro.h"
#include "platform/Timer.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace Tutorial {

namespace {

using Elements = std::vector<Ref<GlimElement>>;

constexpr int FIRST_HOLE = 1;
constexpr int HELPER_CARD_HOLE = 2;
constexpr int DRAW_PILE_HOLE = 3;
// Long enough for the opening card to land.
constexpr double FIRST_HOLE_DELAY = 0.6;
// A card above this line would lie under the panel.
constexpr int CARD_HIGHLIGHT_Y = 350;

struct HelperLesson {
    int kind;
    const char* text;
};
// One a tableau.
constexpr HelperLesson HELPER_LESSONS[] = {
    {BONUS_WORM, "TUTORIAL_WORM"}, {BONUS_SKYBALL, "TUTORIAL_SKYBALL"}, {BONUS_EXPLOSIVE, "TUTORIAL_BOMB"}};

// Allows one hazard lesson for each playing of a hole: setupTutorial clears it at the first
// tableau only.
bool HazardTutorialShown = false;

void dropDown(const std::string& text, DropDownOptions options = {}) {
    make<NewTutorialDropDown>("", text, std::move(options))->show();
}

bool isFirstTableauOf(const GameBoard& board, int holeID) {
    return board.CurrentRound == 0 && board.Hole->id() == holeID;
}

// These lessons keep no mark of their own. They stop coming once the player has a star on the
// hole.
bool isUnstarredFirstTableauOf(const GameBoard& board, int holeID) {
    return isFirstTableauOf(board, holeID) && PlayerItems::getHoleStars(holeID) <= 0;
}

bool isHelper(const GameCard& card, int kind) {
    return card.Suit == SUIT_BONUS && card.Value == kind;
}

// Looks only at cards that can be tapped now. The result may be empty, and a panel that waits for
// a tap on its cards then closes on arrival.
Elements findCardsToHighlight(const GameBoard& board, int helperKind) {
    Elements found;
    for (const auto& card : board.ClickableCards) {
        if (isHelper(*card, helperKind)) found.emplace_back(card);
    }
    return found;
}

// Makes sure that the lesson has a card to show. If no open card is of the kind, the first normal
// one at or below the line is turned into it: with cards at y 300, 340 and 410, the third. If none
// lies low enough, nothing changes.
void ensureHaveCardToHighlight(const GameBoard& board, int helperKind) {
    CardList open = board.CardsToDeal;
    // The list is a copy, so the board keeps all its cards. The cards themselves are shared, so
    // the change of value below reaches the board.
    std::erase_if(open, [](const auto& card) { return card->Facedown || card->CoverCount > 0; });
    if (std::ranges::any_of(open, [&](const auto& card) { return isHelper(*card, helperKind); })) return;
    const auto chosen = std::ranges::find_if(
        open, [](const auto& card) { return card->isNormalCard() && card->y() >= CARD_HIGHLIGHT_Y; });
    if (chosen != open.end()) (*chosen)->setValue(helperKind, SUIT_BONUS);
}

// ---- The first two holes

// The tap on the first card that the first hole shows, until it comes.
Subscription& firstCardTap() {
    // There is one for the whole program, so a new lesson's listener takes the place of an earlier
    // one.
    return immortal<Subscription>();
}

// Runs ahead of the card's own listener, which then plays it like any other.
void onFirstCardTapped() {
    // Dropped at the first tap, so later taps on the card no longer reach this function.
    firstCardTap().reset();
    if (const auto panel = NewTutorialDropDown::instance()) panel->close();
}

void showHiLoTutorial(const GameBoard& board) {
    if (board.ClickableCards.empty()) return;
    const auto card = board.ClickableCards.front();
    Elements highlighted{card};
    if (board.VisibleDiscard) highlighted.insert(highlighted.begin(), board.VisibleDiscard);
    // With highlights given and both ways of closing off, the panel listens for no taps itself.
    // This listener is what closes it.
    firstCardTap() = card->addEventListener(MouseEvent::MOUSE_DOWN, &onFirstCardTapped, 1);
    // Runs when the panel closes, so hints do not begin while the lesson is being read. It holds
    // the timer and not the board.
    const auto startHints = [timer = board.IdleTimer] {
        timer->setDelay(GameSettings::TutorialIdleTimeoutMillis);
        TutorialCardPointer::Enabled = true;
    };
    dropDown(L["TUTORIAL_HILO"],
             {.highlightThings = highlighted, .closeWhenTapHighlightedThing = false, .onDone = startHints});
}

void showFirstHoleLesson(const GameBoard& board, int round) {
    if (round == 0) {
        // Undoes the block that teachFirstHole set, before the player is asked to tap.
        board.CardStage->setInteractive(true);
        showHiLoTutorial(board);
    } else if (round == 1) {
        dropDown(L["TUTORIAL_KEEP_GOING"]);
    } else if (round == board.Hole->par() - 1) {
        dropDown(L["TUTORIAL_LAST_BOARD"]);
    }
}

bool teachFirstHole(GameBoard& board) {
    const int round = board.CurrentRound;
    // Keeps cards from being tapped in the delay before the lesson appears.
    if (round == 0) board.CardStage->setInteractive(false);
    // The first two tableaus allow arrows on cards. From the third on, only the draw button is
    // pointed out, without arrows.
    TutorialCardPointer::DrawButtonOnly = round >= 2;
    TutorialCardPointer::ArrowEnabled = round < 2;
    // The board is taken by reference, so the delayed call is bound to it as its owner. The game
    // may have ended during the delay, hence the test.
    const auto show = [&board, round] {
        if (!board.GameOver) showFirstHoleLesson(board, round);
    };
    TimeMan::callAfter({&board, show}, FIRST_HOLE_DELAY);
    // True only for the first tableau, although later ones can show a panel too.
    return round == 0;
}

bool teachesHelperCard(const GameBoard& board) {
    return board.Hole->id() == HELPER_CARD_HOLE && board.CurrentRound < std::ssize(HELPER_LESSONS);
}

bool teachHelperCard(const GameBoard& board) {
    // Also keeps the round within the list of lessons, which it indexes below.
    if (!teachesHelperCard(board)) return false;
    const HelperLesson& lesson = HELPER_LESSONS[board.CurrentRound];
    const Elements cards = findCardsToHighlight(board, lesson.kind);
    std::vector<Ref<GlimEmitter>> sparks;
    for (const auto& card : cards) {
        // Index 0 puts the sparks behind the card's other children. The cast holds because
        // findCardsToHighlight collects nothing but cards.
        sparks.push_back(card.as<GameCard>()->addChildAt(make<GlimEmitter>(Particles::FireworksConfig), 0));
        sparks.back()->setScale(0.6);
        sparks.back()->start();
    }
    // Its copy of the list keeps the emitters until the panel closes. Hiding them also removes
    // sparks still in flight from sight.
    const auto stopSparks = [sparks] {
        for (const auto& emitter : sparks) {
            emitter->stop();
            emitter->setVisible(false);
        }
    };
    dropDown(L[lesson.text], {.highlightThings = cards, .onDone = stopSparks});
    return true;
}

// ---- Later holes. Each tells whether the tableau is its own.

bool teachFlawless(const GameBoard& board) {
    if (!isUnstarredFirstTableauOf(board, GameSettings::FlawlessTutorialHole)) return false;
    // Nothing is highlighted, so any tap closes this panel.
    make<NewTutorialDropDown>(L["FLAWLESS"], L("TUTORIAL_FLAWLESS", {{"cards", GameSettings::FlawlessTrigger}}))
        ->show();
    return true;
}

bool teachSuperStreak(const GameBoard& board) {
    if (!board.GreatShot || GameSettings::GreatShotBonusType() == "GreatShotNone") return false;
    const auto* item = PremiumItems::getItem(PremiumItems::ITEMID_GREATSHOT);
    // The hole must be the very one at which the item unlocks; later holes do not make up for it.
    if (!item || board.Hole->id() != item->min_holeid() || Settings::hasSeen(Settings::TUTORIAL_GREATSHOT))
        return false;
    GreatshotTutorial::open();
    // Marked on opening, so the lesson counts as seen even if the pop-up is never closed.
    Settings::setSeen(Settings::TUTORIAL_GREATSHOT);
    return true;
}

bool teachLuckyBounce(const GameBoard& board) {
    if (!isUnstarredFirstTableauOf(board, GameSettings::LuckyBounceUnlocksAtHole)) return false;
    // setupTutorial has tried to put such a card among the open ones before this looks for it.
    dropDown(L["TUTORIAL_LUCKY"], {.highlightThings = findCardsToHighlight(board, BONUS_LUCKYBOUNCE)});
    return true;
}

bool teachStore(const GameBoard& board) {
    if (!isFirstTableauOf(board, GameSettings::StoreUnlockHole) || Settings::hasSeen(Settings::TUTORIAL_STORE))
        return false;
    showStoreTutorial();
    return true;
}

bool teachHazard(const GameBoard& board) {
    if (HazardTutorialShown || !HoleLayout::hazardsEnabled() || board.Hole->isTournament()) return false;
    if (std::ranges::count(GameSettings::ShowHazardTutorialAtHoles, board.Hole->id()) == 0) return false;

    HazardKind kind = HazardKind::None;
    Elements cards;
    for (const auto& card : board.tableauCards()) {
        // The first hazard found decides the kind, and only its like are collected. With kinds 2,
        // 5, 2 the first and third cards stand out, and 5 is left for another time.
        if (kind == HazardKind::None) kind = card->getHazard();
        if (card->hasHazard() && card->getHazard() == kind) cards.emplace_back(card);
    }
    const int seenBit = Hazard::HazardTypeToTutorial(kind);
    // An empty list also covers a tableau without hazards, where the kind is still None.
    if (cards.empty() || Settings::hasSeen(seenBit)) return false;

    HazardTutorialShown = true;
    // The key ends in the kind's number, as in INTRO_HAZARD_3 for kind 3, so renumbering the kinds
    // would change which text appears.
    dropDown(L["INTRO_HAZARD_" + std::to_string(static_cast<int>(kind))],
             {.highlightThings = cards, .closeOnBackgroundTap = true});
    Settings::setSeen(seenBit);
    return true;
}

// The first two holes return at once, so no later lesson can appear there. Elsewhere the order
// sets the priority: the first lesson that claims the tableau keeps the others from being tried.
bool teach(GameBoard& board) {
    if (board.Hole->id() == FIRST_HOLE) return teachFirstHole(board);
    if (board.Hole->id() == HELPER_CARD_HOLE) return teachHelperCard(board);
    return teachFlawless(board) || teachSuperStreak(board) || teachLuckyBounce(board) || teachStore(board) ||
           teachHazard(board);
}

} // namespace

void startIntro(const Ref<GameBoard>& board, const Callback<>& continueSequence) {
    // Other holes go on within this call. On this one the intro is handed the continuation.
    if (board->Hole->id() != DRAW_PILE_HOLE) return continueSequence();
    TutorialIntro::showHole3Intro(continueSequence);
}

void setupTutorial(const Ref<GameBoard>& board) {
    // What is reset here therefore lasts through all tableaus of the hole.
    if (board->CurrentRound != 0) return;
    HazardTutorialShown = false;
    TutorialCardPointer::Enabled = false;
    // Works on the cards that are yet to be dealt, so it has to run before the deal.
    if (isUnstarredFirstTableauOf(*board, GameSettings::LuckyBounceUnlocksAtHole))
        ensureHaveCardToHighlight(*board, BONUS_LUCKYBOUNCE);
}

// Lets the board ask beforehand without starting the lesson. It shares its test with
// teachHelperCard, so the two cannot disagree.
bool dropsPanelOver(const GameBoard& board) {
    return teachesHelperCard(board);
}

bool startTutorial(const Ref<GameBoard>& board, const Callback<>& functionContinue) {
    // Scheduled whether or not a lesson follows. The wait of a frame lets the lesson start, and
    // the caller get its answer, before the sequence goes on.
    TimeMan::callAfterNextFrame(functionContinue);
    return teach(*board);
}

void showFreePowerupTutorial(const Ref<GlimElementContainer>& highlightedThing) {
    NewTutorialStoreDialog::showDialogOnFreePowerup(L["FREE_POWERUP_TUTORIAL"], highlightedThing);
    Settings::setSeen(Settings::TUTORIAL_FREE_POWERUP);
}

void showFreePowerupOverflowTutorial(const Ref<GlimElementContainer>& highlightedItem) {
    NewTutorialStoreDialog::showDialogOnFreePowerup(L["FREE_POWERUP_LOSS"], highlightedItem);
    // A mark apart from that of the free power-up lesson, so having seen one does not count as
    // having seen the other.
    Settings::setSeen(Settings::TUTORIAL_FREE_POWERUP_OVERFLOW);
}

void showStoreTutorial() {
    const auto& board = TolvanePelmo::CurrentBoard;
    if (board && board->Store) board->Store->showStoreTutorial();
}

} // namespace Tutorial
