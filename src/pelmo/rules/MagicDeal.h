// Takes cards off the draw pile, now and then swapping in one that helps: the likelier, the longer nothing was played.
#pragma once

#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/LegalMoves.h"

// One lasts a whole hole.
class MagicDeal {
public:
    struct Table {
        // In the order in which they became clickable.
        std::vector<LegalMoves::Candidate> clickable{};
        int cardsOnBoard = 0;
        // The value of the main discard.
        std::optional<int> discard{};
        // The player sees the pile's top card, so the help comes one card later.
        bool xRay = false;
    };

    // The pile must hold a card. Uses up one of the guaranteed draws, if there are any.
    DeckCard draw(DrawDeck& pile, const Table& table, int& guaranteedPlayableLeft);
    void cardPlayed() { _numConsecutiveUnplayableCardsDrawn = 0; }

private:
    bool decide(SeededRand& generator, int cardsOnBoard, int& guaranteedPlayableLeft);

    bool _hasDrawnFirstCard = false;
    int _numConsecutiveUnplayableCardsDrawn = 0;
    bool _useGuaranteedProbs = false;
};
