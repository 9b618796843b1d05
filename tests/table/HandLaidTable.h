// A hole in play whose tableau and discard a test lays out itself.
#pragma once

#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/MiniLog.h"
#include "support/TableFixture.h"

class HandLaidTable : public TableFixture {
protected:
    struct Slot {
        int value;
        double x;
        double y;
        // Places in the list of slots.
        std::vector<size_t> covers{};
        HazardKind hazard = HazardKind::None;
        std::optional<std::vector<size_t>> locks{};
        bool facedown = false;
        int suit = SUIT_CLUBS;
    };

    static Slot helper(int kind, double x, double y, std::vector<size_t> covers = {}) {
        return {.value = kind, .x = x, .y = y, .covers = std::move(covers), .suit = SUIT_BONUS};
    }

    // Adds one card out of every helper's way, so that the tableau never ends.
    void lay(int discard, std::vector<Slot> slots) {
        slots.push_back({.value = 13, .x = 5000, .y = 5000, .locks = std::vector<size_t>{slots.size()}});
        std::vector<DealtCard> dealt;
        dealt.reserve(slots.size());
        for (const Slot& slot : slots) {
            dealt.push_back({{slot.value, slot.suit},
                             slot.x,
                             slot.y,
                             0,
                             slot.facedown,
                             0,
                             slot.covers,
                             false,
                             slot.hazard,
                             slot.locks});
        }
        for (const Slot& slot : slots) {
            for (const size_t covered : slot.covers) ++dealt[covered].CoverCount;
        }

        board->CardHolder->removeChildren();
        board->ClickableCards.clear();
        board->CrabgrassCards.clear();
        board->CardsOnBoard = 0;
        cards = GameCard::fromDealt(dealt);
        for (const auto& card : cards) {
            board->addCard(card);
            if (card->HazardType == HazardKind::Crabgrass) board->addCrabgrassCard(card);
        }
        board->CurrentDiscard->setValue(discard);
        advanceSeconds(0.6);
    }

    // Opens the double deal's second pile, as a flawless run does, and lays a card of `value` on it.
    void openSecondPile(int value) {
        board->enableDoubleDeal();
        advanceSeconds(3);
        ASSERT_TRUE(board->DoubleDeal);
        ASSERT_TRUE(board->CurrentDiscard2);
        ASSERT_EQ(board->VisibleDiscard2, board->CurrentDiscard2);
        board->CurrentDiscard2->setValue(value, SUIT_HEARTS);
    }

    // What each pile plays on and shows: the main one's, then the second one's.
    std::tuple<Ref<GameCard>, Ref<GameCard>, Ref<GameCard>, Ref<GameCard>> piles() const {
        return {board->CurrentDiscard, board->VisibleDiscard, board->CurrentDiscard2, board->VisibleDiscard2};
    }

    void play(size_t slot, double thenWait = 1) {
        ASSERT_TRUE(cards[slot]->Clickable) << "slot " << slot;
        ASSERT_TRUE(board->cardClicked(cards[slot])) << "slot " << slot;
        advanceSeconds(thenWait);
    }

    // The slots whose cards are still on the table.
    std::vector<size_t> left() const {
        std::vector<size_t> slots;
        for (size_t slot = 0; slot + 1 < cards.size(); ++slot) {
            if (!cards[slot]->IsPlayed) slots.push_back(slot);
        }
        return slots;
    }

    Ref<GameBoard> board = Table::startHole(TestHole{{"KS"}});
    CardList cards;
};

using Slots = std::vector<size_t>;
