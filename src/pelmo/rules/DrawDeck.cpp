// The draw pile: a stack of plain cards that never runs dry.
#include "pelmo/rules/DrawDeck.h"

#include "zeph/SeededRand.h"

#include <algorithm>

DrawDeck::DrawDeck(std::shared_ptr<SeededRand> generator)
    : _generator(std::move(generator)) {
    addDeck();
}

void DrawDeck::setLength(int length) {
    _cards.resize(std::clamp(length, 0, this->length()));
}

DeckCard* DrawDeck::getCardAt(int index) {
    return index >= 0 && index < length() ? &_cards[index] : nullptr;
}

void DrawDeck::addDeck() {
    std::vector<DeckCard> deck;
    for (int suit = 1; suit <= NUM_SUITS; ++suit)
        for (int rank = 1; rank <= NUM_RANKS; ++rank) deck.push_back({{rank, suit}});
    _generator->arrayShuffle(deck);
    _cards.insert(_cards.begin(), deck.begin(), deck.end());
}

void DrawDeck::addCard(DeckCard card) {
    _cards.insert(_cards.begin(), std::move(card));
}

void DrawDeck::addTopCard(DeckCard card) {
    _cards.push_back(std::move(card));
}

DeckCard DrawDeck::drawCard() {
    if (_cards.empty()) addDeck();
    DeckCard card = std::move(_cards.back());
    _cards.pop_back();
    return card;
}

std::optional<DeckCard> DrawDeck::removeCard(int value, int suit) {
    const auto match = std::find_if(_cards.rbegin(), _cards.rend(), [&](const DeckCard& card) {
        return (value <= 0 || card.Value == value) && (suit <= 0 || card.Suit == suit);
    });
    if (match == _cards.rend()) return std::nullopt;
    DeckCard card = std::move(*match);
    _cards.erase(std::next(match).base());
    return card;
}

bool DrawDeck::replaceCard(const DeckCard& card, int atIndex) {
    DeckCard* target = getCardAt(atIndex);
    if (!target || card.Value <= 0) return false;
    target->Value = card.Value;
    target->Suit = card.Suit;
    target->Scripted = card.Scripted;
    return true;
}
