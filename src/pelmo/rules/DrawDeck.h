// The draw pile: a stack of plain cards that never runs dry.
#pragma once

#include "pelmo/model/courses/CardValue.h"

#include <memory>
#include <optional>
#include <vector>

class SeededRand;

struct DeckCard : CardValue {
    // A layout put it there, or the player has seen it: either way it is drawn unchanged.
    bool Scripted = false;
    bool Shown = false;
    // The item ids of the power-ups that ride on it; the first is handed out first.
    std::vector<int> InsertedPowerups{};
};

// Index 0 is the bottom card. A pointer to a card holds until the pile next gains or loses one.
class DrawDeck {
public:
    // Starts with one shuffled deck. Piles may share a generator.
    explicit DrawDeck(std::shared_ptr<SeededRand> generator);

    int length() const { return static_cast<int>(_cards.size()); }
    // Drops cards from the top; it cannot add any.
    void setLength(int length);
    // Null outside the pile.
    DeckCard* getCardAt(int index);
    DeckCard* getTopCard() { return getCardAt(length() - 1); }

    // Puts 52 shuffled cards under the pile.
    void addDeck();
    void addCard(DeckCard card);
    void addTopCard(DeckCard card);

    // An empty pile first gets a new deck.
    DeckCard drawCard();
    // The topmost match; 0 matches any rank or suit.
    std::optional<DeckCard> removeCard(int value, int suit);
    // Copies rank, suit and the scripted mark. False for rank 0 or an index outside the pile.
    bool replaceCard(const DeckCard& card, int atIndex);

private:
    std::shared_ptr<SeededRand> _generator;
    std::vector<DeckCard> _cards;
};
