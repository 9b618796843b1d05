// Carries the bot's moves out as taps.
#include "drive/session/Playing.h"

#include "drive/session/Bot.h"
#include "drive/session/Scene.h"
#include "drive/session/Session.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/helpers/Powerups.h"
#include "pelmo/table/powerups/PremiumPowerupBase.h"
#include "pelmo/ui/dialogs/DialogBase.h"

#include <algorithm>

namespace drive {

namespace {

// Seconds.
constexpr double THINKING_TIME = 0.5;
constexpr double PATIENCE = 60;

// What closes a dialog that stands in the way, the best first.
const std::vector<std::string> WAYS_ON{"okay", "ok", "continue", "inst_btn", "*close*"};

// A power-up that the player has armed waits for a tap on the table, and the draw pile waits with it.
const PremiumPowerupBase* armedPowerup(const GameBoard& board) {
    return board.Store && board.Store->isPowerupActive() ? board.Store->currPowerup().get() : nullptr;
}

bool tapCard(Session& session, const Ref<GameCard>& card) {
    const Scene scene;
    if (card == boardInPlay().DrawButton) return tap(session, scene, scene.find("drawPile"));
    const auto found = std::ranges::find(scene.elements(), Ref<RefCounted>(card), &Element::object);
    if (found == scene.elements().end()) return false;
    if (tap(session, scene, &*found)) return true;
    // Some power-ups lay an unseen catcher over the whole table; the player still taps the card that they see, unless
    // a dialog above the table hides it.
    if (!armedPowerup(boardInPlay()) || !scene.reachesLayerOf(found->box.center(), *found)) return false;
    session.tap(found->box.center());
    return true;
}

void dismissDialog(Session& session) {
    const Scene scene;
    if (std::ranges::any_of(WAYS_ON, [&](const auto& name) { return tap(session, scene, scene.find(name)); })) return;
    // A tutorial goes away at a tap anywhere.
    session.tap({TolvanePelmo::StageWidth / 2, 1});
}

// A card that the armed power-up takes: one with a hazard when there is one, as its hint suggests. While it is armed,
// the cards that it does not take take no taps.
Ref<GameCard> targetOf(const GameBoard& board, const PremiumPowerupBase& powerup) {
    Ref<GameCard> target;
    for (const auto& card : board.ClickableCards) {
        if (card->Facedown || !card->interactive() || !powerup.canPlayCard(card)) continue;
        if (!target || (card->hasHazard() && !target->hasHazard())) target = card;
    }
    return target;
}

Ref<GameCard> chooseMove(const GameBoard& board, Style style) {
    if (const auto* powerup = armedPowerup(board)) {
        if (auto target = targetOf(board, *powerup)) return target;
    }
    // A tutorial lifts the card that it asks for onto the top of the table.
    for (const auto& card : GameCard::cardsIn(*board.CardStage)) {
        if (card->Clickable && board.isPlayable(card)) return card;
    }
    std::vector<CardValue> discards;
    for (const auto& shown : {board.CurrentDiscard, board.DoubleDeal ? board.CurrentDiscard2 : nullptr}) {
        if (shown && style == Style::Well) discards.push_back({shown->Value, shown->Suit});
    }
    CardList cards = board.ClickableCards;
    std::erase_if(cards, [](const auto& card) { return card->Facedown; });
    std::vector<Bot::OpenCard> faces;
    for (const auto& card : cards) {
        faces.push_back({{{card->Value, card->Suit}, card->isLocked(), card->HazardType == HazardKind::SandWedge},
                         static_cast<int>(card->Covering.size())});
    }
    const std::optional<size_t> choice = Bot::chooseCard(faces, discards);
    return choice ? cards[*choice] : board.DrawButton;
}

bool isOutOfCards(const GameBoard& board) {
    return board.Running && board.isLimitedDeck() && board.Draw->length() == 0 && board.CardsOnBoard > 0 &&
           board.findSuggestedMove() == board.DrawButton;
}

bool isReadyForMove(const GameBoard& board) {
    return board.Running && !board.InLeewayPeriod && (board.CanDraw || armedPowerup(board)) && board.CardsOnBoard > 0 &&
           board.PowerupPauser->getPowerupCount() == 0;
}

// A power-up that has been handed over, and goes off at a tap on the table or on an open card.
bool isWaitingForBoardTap(const GameBoard& board) {
    return board.Running && !board.CanDraw && Scene().find("powerupHint");
}

void aimPowerup(Session& session, const GameBoard& board) {
    const auto open = std::ranges::find_if(board.ClickableCards, [](const auto& card) { return !card->Facedown; });
    if (open != board.ClickableCards.end() && tapCard(session, *open)) return;
    session.tap({TolvanePelmo::StageWidth / 2, TolvanePelmo::StageHeight / 2});
}

} // namespace

GameBoard& boardInPlay() {
    if (!TolvanePelmo::CurrentBoard) throw Failure("no hole is on the table");
    return *TolvanePelmo::CurrentBoard;
}

bool tryMove(Session& session, Style style) {
    const GameBoard& board = boardInPlay();
    return isReadyForMove(board) && tapCard(session, chooseMove(board, board.Draw->length() > 0 ? style : Style::Well));
}

void playHole(Session& session, Style style, int moves) {
    const Ref<GameBoard> board = &boardInPlay();
    for (double idle = 0; moves > 0 && !board->GameOver; idle += THINKING_TIME) {
        if (idle > PATIENCE) throw Failure("the hole does not go on. On the screen:\n" + Scene().describe());
        session.wait(THINKING_TIME);
        if (isOutOfCards(*board)) {
            if (!session.waitUntil([&] { return !isOutOfCards(*board); }, STUCK_TIME)) return;
        } else if (tryMove(session, style)) {
            --moves;
            idle = 0;
        } else if (DialogBase::currentDialog() || isReadyForMove(*board)) {
            dismissDialog(session);
        } else if (isWaitingForBoardTap(*board)) {
            aimPowerup(session, *board);
        }
    }
}

std::string outcomeOf(const GameBoard& board) {
    if (board.GameOver) return board.holeSucceeded() ? "won" : "lost";
    return isOutOfCards(board) ? "stuck" : "playing";
}

} // namespace drive
