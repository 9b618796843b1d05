// A quick model of a hole's play, for first estimates.
#include "Simulation.h"

#include "base/SeededRand.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/rules/Dealing.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/LegalMoves.h"
#include "pelmo/rules/MagicDeal.h"
#include "pelmo/rules/Runs.h"
#include "pelmo/rules/Scoring.h"

#include <algorithm>
#include <bit>

namespace {

// One bit for each card of a tableau.
using CardSet = uint64_t;

// How deep `bestMove` recurses. Each further move multiplies the chains that it tries.
constexpr int MOVES_AHEAD = 3;
constexpr int CERTAIN_DROP = 100;
constexpr int FIRST_HOLE_WITH_HELPERS = 3;

// The cast comes before the shift so that indices above 31 work too; `index` must stay below 64,
// which `deal` makes sure of.
constexpr CardSet only(size_t index) {
    return CardSet{1} << index;
}

// A skyball reaches along a column, so only x counts, and its edge is excluded. A worm reaches
// along a row, so only y counts. Other helpers take a circle. The last two include their edge.
bool isInReach(const DealtCard& helper, const DealtCard& card) {
    if (helper.Value == BONUS_SKYBALL) return std::abs(card.x - helper.x) < GameSettings::SkyballRadius;
    if (helper.Value == BONUS_WORM) return std::abs(card.y - helper.y) <= GameSettings::WormRadius;
    return std::hypot(card.x - helper.x, card.y - helper.y) <= GameSettings::BombRadius;
}

// Plays one game through all layouts of a hole. `_left` says which cards remain and `_blockers`
// what holds each one back; moves are chosen from these two and the discard. The hole is held by
// reference and must outlive the game.
class Game {
public:
    Game(const HoleSettings& hole, uint32_t seed)
        : _hole(hole)
        , _qualifier(Runs::qualifierOf(hole.challenge))
        , _countsDraws(hole.challenge == ChallengeTypes::DRAWLIMIT)
        , _random(std::make_shared<SeededRand>(seed)) {}

    // Each layout gets a new deck, but the discard, the run and the drive carry over from one to
    // the next. There is no losing here: draws are only counted, and the caller judges them
    // against a pile.
    SimulatedGame play() {
        for (const int id : _hole.layouts) {
            DrawDeck deck(_random);
            deal(*HoleLayouts::getLayout(id), deck);
            while (_left != 0) {
                if (const int best = bestMove(_left, _discard, MOVES_AHEAD).first; best >= 0) {
                    take(best);
                } else {
                    draw(deck);
                }
            }
            _result.score += Scoring::getClearTableauPoints({});
        }
        return _result;
    }

private:
    void deal(const HoleLayout& layout, DrawDeck& deck) {
        _cards = dealLayout(layout, deck, {.hazards = HoleLayout::hazardsEnabled()});
        // A card needs its own bit in a `CardSet` and its own entry in `_blockers`, both of which
        // end at 64.
        if (_cards.size() > _blockers.size()) throw std::runtime_error("a layout has too many cards to simulate");
        insertFoundationCards(layout, deck);
        _blockers.fill(0);
        _left = 0;
        for (size_t index = 0; index < _cards.size(); ++index) {
            _left |= only(index);
            // `Covering` lists the cards beneath this one; here it is turned round, so that each
            // card knows what lies on it. Keys go into the same set, so a locked card is free only
            // once its keys are gone too.
            for (const size_t under : _cards[index].Covering) _blockers[under] |= only(index);
            if (const auto& keys = _cards[index].LockedByHazards)
                for (const size_t key : *keys) _blockers[index] |= only(key);
        }
        const bool introducesPowerup = _hole.powerupDropModifier == CERTAIN_DROP;
        if (_hole.holeid >= FIRST_HOLE_WITH_HELPERS && !introducesPowerup) addHelpers();
    }

    // They go between other cards where the layout has such places.
    void addHelpers() {
        std::vector<DealtCard*> places;
        for (DealtCard& card : _cards)
            if (card.HazardType == HazardKind::None) places.push_back(&card);
        _random->arrayShuffle(places);
        // Stable, so that each of the two groups keeps its shuffled order.
        std::ranges::stable_partition(places,
                                      [](auto* card) { return card->CoverCount > 0 && !card->Covering.empty(); });

        const double luck = _random->random();
        // One roll against every limit: were they 0.5 and 0.2, a roll of 0.1 would give two
        // helpers, 0.3 one and 0.7 none.
        const auto count =
            std::ranges::count_if(GameSettings::BonusCardProbs, [&](double limit) { return luck < limit; });
        for (int index = 0; index < std::min(count, std::ssize(places)); ++index) {
            places[index]->Suit = SUIT_BONUS;
            // Counts down from `BONUS_EXPLOSIVE` to 1 and starts over, so the kinds take turns.
            places[index]->Value = BONUS_EXPLOSIVE - index % BONUS_EXPLOSIVE;
        }
    }

    // A skyball also takes the cards that it uncovers on its way.
    void sweep(const DealtCard& helper) {
        const CardSet before = freeCards(_left);
        for (int index = static_cast<int>(_cards.size()); index-- > 0;) {
            // For the other helpers the cards are those free before the sweep, so what they
            // uncover stays. For a skyball they are worked out again at each step, and a card
            // uncovered at a lower index is still reached.
            const CardSet free = helper.Value == BONUS_SKYBALL ? freeCards(_left) : before;
            if ((free & only(index)) != 0 && isInReach(helper, _cards[index])) clear(index);
        }
    }

    CardSet freeCards(CardSet left) const {
        CardSet free = 0;
        // `rest & -rest` is the lowest set bit, and `rest &= rest - 1` removes it: 1100 gives
        // index 2, then 1000 gives index 3. Only blockers still in `left` count, so this also
        // works for the boards that `bestMove` imagines.
        for (CardSet rest = left; rest != 0; rest &= rest - 1)
            if ((_blockers[std::countr_zero(rest)] & left) == 0) free |= rest & -rest;
        return free;
    }

    // The card that starts the best chain of plays that can be seen, or -1, and that chain's length. A card that
    // serves the objective counts twice.
    std::pair<int, int> bestMove(CardSet left, CardValue discard, int movesAhead) const {
        std::pair best{-1, 0};
        if (movesAhead == 0 || discard.Value == 0) return best;
        for (CardSet rest = freeCards(left); rest != 0; rest &= rest - 1) {
            const int index = std::countr_zero(rest);
            const DealtCard& card = _cards[index];
            // Tests the real `_left`, not the imagined `left`: a face-down card that only the
            // planned moves would uncover is still unknown, and no chain may count on it.
            if (card.Facedown && (_blockers[index] & _left) != 0) continue;
            const bool sandWedge = card.HazardType == HazardKind::SandWedge;
            if (!LegalMoves::isPlayableOn({card, false, sandWedge}, discard)) continue;
            const bool wild = card.Suit == SUIT_BONUS || sandWedge;
            const int worth = !wild && carriesRun(card, discard) ? 2 : 1;
            // A wild card leaves the discard as it is, so the chain goes on from the same card.
            // What a helper would sweep is not foreseen.
            const int length =
                worth +
                bestMove(left & ~only(index), wild ? discard : static_cast<CardValue>(card), movesAhead - 1).second;
            // On a tie the card with the lowest index stays. Any playable card is worth at least
            // 1, so -1 means that none can be played.
            if (length > best.second) best = {index, length};
        }
        return best;
    }

    // The points of the game, with no mode, perk or buff running.
    void clear(int index) {
        _left &= ~only(index);
        // The drive is read before it grows: the first card after a draw scores with 0, the next
        // with 1.
        const Scoring::Situation table{.drive = _drive++};
        _result.score +=
            Scoring::getShotPoints(table) + Scoring::getClearStackPoints(table, !_cards[index].Covering.empty());
    }

    // As the objective counts it, on the card that it is played on.
    bool carriesRun(CardValue card, CardValue discard) const { return !_qualifier || _qualifier(card, &discard); }

    void take(int index) {
        DealtCard& card = _cards[index];
        _drawsInRow = 0;
        _magicDeal.cardPlayed();
        if (card.HazardType == HazardKind::Rough) {
            // It costs the discard, and stays.
            card.HazardType = HazardKind::None;
            // The card stays in `_left` without its hazard, so it can be played again as an
            // ordinary one.
            _discard = _underDiscard;
            return;
        }
        // Before the sweep, so that the helper no longer blocks the cards under it and is not
        // cleared a second time.
        clear(index);
        if (card.Suit == SUIT_BONUS) {
            sweep(card);
        } else if (card.HazardType != HazardKind::SandWedge) {
            // Must come before the exchange below, as the run is judged on the card that was
            // played on.
            _run = carriesRun(card, _discard) ? _run + 1 : 0;
            if (!_countsDraws) _result.longestRun = std::max(_result.longestRun, _run);
            _underDiscard = std::exchange(_discard, card);
        }
    }

    // The game's magic deal, which sees the free cards as the clickable ones.
    void draw(DrawDeck& deck) {
        // The pile is endless.
        if (deck.length() == 0) deck.addDeck();
        MagicDeal::Table table{.cardsOnBoard = std::popcount(_left)};
        if (_discard.Value != 0) table.discard = _discard.Value;
        for (CardSet rest = freeCards(_left); rest != 0; rest &= rest - 1) {
            const DealtCard& card = _cards[std::countr_zero(rest)];
            table.clickable.push_back({card, false, card.HazardType == HazardKind::SandWedge});
        }
        const CardValue card = _magicDeal.draw(deck, table, _guaranteedPlayableLeft);
        _underDiscard = std::exchange(_discard, card);
        ++_result.draws;
        _drive = 0;
        // For other objectives a run goes on across draws.
        if (_hole.challenge == ChallengeTypes::STREAK) _run = 0;
        // With a draw limit, `longestRun` holds the most draws in a row instead of the longest run
        // of cards; `take` ends the row.
        if (_countsDraws) _result.longestRun = std::max(_result.longestRun, ++_drawsInRow);
    }

    const HoleSettings& _hole;
    // Null when any card carries the objective's run on.
    Runs::Qualifier _qualifier;
    bool _countsDraws;
    std::shared_ptr<SeededRand> _random;

    std::vector<DealtCard> _cards;
    // The cards that cover or lock each one.
    std::array<CardSet, 64> _blockers{};
    CardSet _left = 0;
    CardValue _discard;
    // Kept one card deep, to put back when a rough hazard costs the discard.
    CardValue _underDiscard;

    MagicDeal _magicDeal;
    int _guaranteedPlayableLeft = 0;
    int _drawsInRow = 0;
    int _drive = 0;
    int _run = 0;
    SimulatedGame _result;
};

} // namespace

SimulatedGame simulate(const HoleSettings& hole, uint32_t seed) {
    return Game(hole, seed).play();
}
