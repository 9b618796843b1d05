// The draw pile: a stack of plain cards that never runs dry.
#pragma once

#include "pelmo/rules/CardValue.h"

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

    int numInsertedPowerups() const { return static_cast<int>(InsertedPowerups.size()); }
    void addDrawPowerup(int id) { InsertedPowerups.push_back(id); }
    // Takes the first one off; -1 for none.
    int drawPowerup();
};

// Index 0 is the bottom card. A pointer to a card holds until the pile next gains or loses one.
class DrawDeck {
public:
    // Starts with one shuffled deck. Piles may share a generator.
    explicit DrawDeck(std::shared_ptr<SeededRand> generator);

    // Shuffles its decks and makes every other draw of the pile and of the rules that deal from it.
    SeededRand& generator() { return *_generator; }

    int length() const { return static_cast<int>(_cards.size()); }
    // Drops cards from the top; it cannot add any.
    void setLength(int length);
    // Null outside the pile.
    DeckCard* getCardAt(int index);
    DeckCard* getTopCard() { return getCardAt(length() - 1); }
    std::optional<DeckCard> peekTopCard() const;

    // Puts 52 shuffled cards under the pile.
    void addDeck();
    void addCard(DeckCard card);
    void addTopCard(DeckCard card);
    // Copies the other pile's cards in, in their order.
    void appendDeck(const DrawDeck& deck, bool addToBottom = true);
    // Swaps cards, or failing that raises a rank, until no neighbours are of one rank. The top card stays.
    void ensureNoAdjacentValues();

    // An empty pile first gets a new deck.
    DeckCard drawCard();
    // The topmost match; 0 matches any rank or suit.
    std::optional<DeckCard> removeCard(int value, int suit);
    // Copies rank, suit and the scripted mark. False for rank 0 or an index outside the pile.
    bool replaceCard(const DeckCard& card, int atIndex);

    // ---- Power-ups that ride on the cards

    // On a random card without one, from index `min` up to but not including `max`; never on the top card or the
    // lowest two. It is dropped when no place is found.
    void insertPowerup(int id, int min, int max);
    // An index outside the pile puts it on the proxy card.
    void insertPowerupAt(int id, int index);
    // After cards were bought: rolls the hole's drops for them onto the second to fifth card from the top.
    void insertPlusFivePowerups(const std::vector<int>& ids);
    // A blank card outside the pile, whose power-ups are handed out first.
    DeckCard& getProxyCard() { return _proxyCard; }
    int numProxyPowerups() const { return _proxyCard.numInsertedPowerups(); }
    // Those inserted and not yet handed out; the board counts them down. Never below 0.
    int numPowerups() const { return _numPowerups; }
    void setNumPowerups(int count) { _numPowerups = count > 0 ? count : 0; }

private:
    std::shared_ptr<SeededRand> _generator;
    std::vector<DeckCard> _cards;
    DeckCard _proxyCard;
    int _numPowerups = 0;
};
