// The draw pile: a stack of plain cards that never runs dry.
#include "pelmo/rules/DrawDeck.h"

#include "base/Numbers.h"
#include "base/SeededRand.h"

#include <algorithm>

namespace {

constexpr int LOWEST_POWERUP_INDEX = 2;
constexpr int POWERUP_TRIES = 10;
constexpr int PLUS_FIVE_CARDS = 5;

} // namespace

// Leaves the pile's count of power-ups alone, as a card does not know its pile.
int DeckCard::drawPowerup() {
    if (InsertedPowerups.empty()) return -1;
    const int id = InsertedPowerups.front();
    InsertedPowerups.erase(InsertedPowerups.begin());
    return id;
}

DrawDeck::DrawDeck(std::shared_ptr<SeededRand> generator)
    : _generator(std::move(generator)) {
    addDeck();
}

void DrawDeck::setLength(int length) {
    // The clamp matters because resize would otherwise fill a longer pile with blank cards.
    _cards.resize(std::clamp(length, 0, this->length()));
}

DeckCard* DrawDeck::getCardAt(int index) {
    return index >= 0 && index < length() ? &_cards[index] : nullptr;
}

std::optional<DeckCard> DrawDeck::peekTopCard() const {
    if (_cards.empty()) return std::nullopt;
    return _cards.back();
}

void DrawDeck::addDeck() {
    std::vector<DeckCard> deck;
    for (int suit = 1; suit <= NUM_SUITS; ++suit)
        for (int rank = 1; rank <= NUM_RANKS; ++rank) deck.push_back({{rank, suit}});
    // Shuffled apart from the pile, so the cards already there keep their order; their indices
    // rise by 52.
    _generator->arrayShuffle(deck);
    _cards.insert(_cards.begin(), deck.begin(), deck.end());
}

void DrawDeck::addCard(DeckCard card) {
    _cards.insert(_cards.begin(), std::move(card));
}

void DrawDeck::addTopCard(DeckCard card) {
    _cards.push_back(std::move(card));
}

void DrawDeck::appendDeck(const DrawDeck& deck, bool addToBottom) {
    _cards.insert(addToBottom ? _cards.begin() : _cards.end(), deck._cards.begin(), deck._cards.end());
}

// One pass from the second card down is enough, since the card above is already settled. Ranks 7,
// 7, 7, 3 from the top become 7, 3, 7, 7 by a swap, and then 7, 3, 7, 8, as nothing deeper differs
// from the last 7.
void DrawDeck::ensureNoAdjacentValues() {
    if (_cards.empty()) return;
    for (auto card = std::next(_cards.rbegin()); card != _cards.rend(); ++card) {
        const int above = std::prev(card)->Value;
        if (card->Value != above) continue;
        const auto other =
            std::find_if(card, _cards.rend(), [&](const DeckCard& deeper) { return deeper.Value != above; });
        if (other != _cards.rend()) {
            // Whole cards change places, with their marks and power-ups.
            std::iter_swap(card, other);
        } else {
            // The king wraps round to the ace: 13 % 13 + 1 is 1.
            card->Value = above % NUM_RANKS + 1;
        }
    }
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
    // The base of a reverse iterator lies one card above it, so it takes the next one's base to
    // erase the match itself.
    _cards.erase(std::next(match).base());
    return card;
}

bool DrawDeck::replaceCard(const DeckCard& card, int atIndex) {
    DeckCard* target = getCardAt(atIndex);
    // The target keeps its power-ups and its shown mark.
    if (!target || card.Value <= 0) return false;
    target->Value = card.Value;
    target->Suit = card.Suit;
    target->Scripted = card.Scripted;
    return true;
}

void DrawDeck::insertPowerup(int id, int min, int max) {
    // In a pile of 10, a range from 5 to 20 becomes 5 to 9, so the roll picks from 5 to 8 and
    // spares the top card at 9. In a pile of three or fewer both ends become 2, and the power-up
    // is dropped.
    const auto clamped = [this](int index) { return std::max(std::min(index, length() - 1), LOWEST_POWERUP_INDEX); };
    const int first = clamped(min);
    const int count = clamped(max) - first;
    if (count <= 0) return;
    // The tries are random, so a crowded range can use up all ten while a free card remains.
    for (int attempt = 0; attempt < POWERUP_TRIES; ++attempt) {
        const int index = first + static_cast<int>(_generator->randUint(static_cast<uint32_t>(count)));
        if (_cards[index].InsertedPowerups.empty()) return insertPowerupAt(id, index);
    }
}

void DrawDeck::insertPowerupAt(int id, int index) {
    DeckCard* card = getCardAt(index);
    (card ? *card : _proxyCard).addDrawPowerup(id);
    // Counts power-ups on the proxy card too.
    ++_numPowerups;
}

void DrawDeck::insertPlusFivePowerups(const std::vector<int>& ids) {
    // In a pile of 20 this rolls among indices 15 to 18. Those four cards take one each, so a
    // fifth id finds no place.
    for (const int id : ids) insertPowerup(id, length() - PLUS_FIVE_CARDS, length() - 1);
}
