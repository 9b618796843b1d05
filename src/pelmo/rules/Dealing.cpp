// Deals a layout into plain cards, which the table turns into the ones that it shows.
#include "pelmo/rules/Dealing.h"

#include "base/Numbers.h"
#include "base/SeededRand.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/RuleSettings.h"
#include "pelmo/rules/TableauLayout.h"

namespace {

// The slot's number is not the kind's: P09 gives BONUS_VAVE, which is 6.
constexpr std::pair<std::string_view, int> FIXED_HELPERS[] = {
    {"P01", BONUS_SKYBALL}, {"P02", BONUS_WORM},        {"P03", BONUS_EXPLOSIVE},
    {"P04", BONUS_CHANCE},  {"P05", BONUS_LUCKYBOUNCE}, {"P09", BONUS_VAVE},
};

// Both ends count: a `last` of 13 gives 1 to 13. It rolls on the pile's own generator, so adding,
// dropping or reordering calls changes what later rolls and shuffles give for the same seed.
int randomFromOneTo(DrawDeck& deck, int last) {
    return 1 + static_cast<int>(deck.generator().randUint(static_cast<uint32_t>(last)));
}

CardValue takeCard(const LayoutCardPosition& slot, DrawDeck& deck, bool ignoreValueAndSuit) {
    // Kinds 1 to 3, skyball to explosive. Helper slots return before the deck is touched, so they
    // use up no playing card.
    if (slot.Type == SlotType::RANDOM_HELPER) return {randomFromOneTo(deck, BONUS_EXPLOSIVE), SUIT_BONUS};
    for (const auto& [type, kind] : FIXED_HELPERS)
        if (slot.Type == type) return {kind, SUIT_BONUS};

    const int rank = ignoreValueAndSuit ? 0 : slot.Value;
    const int suit = ignoreValueAndSuit ? 0 : slot.Suit;
    // The card leaves the pile for its rank alone; its suit gives way to the slot's suit or to a
    // rolled one. The braces fix the order: first the draw, then the roll.
    if (rank == 0 && RuleSettings::RandomlyAssignSuit)
        return {deck.drawCard().Value, suit != 0 ? suit : randomFromOneTo(deck, NUM_SUITS)};
    if (rank == 0 && suit == 0) return deck.drawCard();

    // A 0 matches anything: rank 0 with suit 4 takes the topmost heart.
    if (const auto removed = deck.removeCard(rank, suit)) return *removed;
    // With no match left in the pile, the card is made up and the pile keeps its length. If two
    // slots ask for the king of hearts and the pile holds one, the second slot still gets {13, 4}.
    return {rank != 0 ? rank : randomFromOneTo(deck, NUM_RANKS), suit != 0 ? suit : randomFromOneTo(deck, NUM_SUITS)};
}

void markHazard(DealtCard& card, const std::string& type) {
    card.IsSandTrap = type == SlotType::SAND_TRAP;
    if (type == SlotType::ROUGH) card.HazardType = HazardKind::Rough;
    if (type == SlotType::WATER) card.HazardType = HazardKind::Water;
    if (type == SlotType::CRABGRASS) card.HazardType = HazardKind::Crabgrass;
}

// Of the cards lying on a card, the last in the file decides whether it is in the sand.
void link(const TableauLayout& layout, std::vector<DealtCard>& cards) {
    for (size_t index = 0; index < cards.size(); ++index) {
        for (const int id : layout.Cards[index].Covering) {
            // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the layout's reader admits only known ids
            const size_t under = layout.indexOf(id).value();
            cards[index].Covering.push_back(under);
            // Overwrites what markHazard set on the lower card, with false as well as true. The
            // flag can pass down a chain: with slot 0 on 1 and 1 on 2, that of 0 reaches 2.
            cards[under].IsSandTrap = cards[index].IsSandTrap;
        }
    }
}

std::vector<size_t> slotsOfType(const TableauLayout& layout, std::string_view type) {
    std::vector<size_t> slots;
    for (size_t index = 0; index < layout.Cards.size(); ++index)
        if (layout.Cards[index].Type == type) slots.push_back(index);
    return slots;
}

void lock(const TableauLayout& layout, DrawDeck& deck, std::vector<DealtCard>& cards) {
    std::vector<size_t> wedge;
    // One candidate becomes the wedge and the others stay plain cards. A layout without candidates
    // makes no roll.
    if (const auto candidates = slotsOfType(layout, SlotType::WEDGE_CANDIDATE); !candidates.empty()) {
        wedge.push_back(candidates[randomFromOneTo(deck, static_cast<int>(candidates.size())) - 1]);
        cards[wedge.front()].HazardType = HazardKind::SandWedge;
    }
    const auto water = slotsOfType(layout, SlotType::WATER);

    for (size_t index = 0; index < cards.size(); ++index) {
        const std::string& hazard = layout.Cards[index].HazardLock;
        // With no candidate in the layout this sets an empty list, which still differs from having
        // no list.
        if (hazard == SlotType::WEDGE_CANDIDATE) cards[index].LockedByHazards = wedge;
        if (hazard == SlotType::WATER) cards[index].LockedByHazards = water;
    }
}

} // namespace

// Linking waits until each slot has its card, because a slot may cover one that comes later in the
// file. Locking comes last, so its wedge roll follows all the rolls for the cards.
std::vector<DealtCard> dealLayout(const TableauLayout& layout, DrawDeck& deck, DealOptions options) {
    const bool hazards = options.hazards;
    std::vector<DealtCard> cards;
    for (const LayoutCardPosition& slot : layout.Cards) {
        DealtCard& card = cards.emplace_back();
        // Assigns just the rank and suit part of the card. Slots draw in file order, so an early
        // free slot can take the very card that a later slot names; takeCard then makes that one
        // up.
        static_cast<CardValue&>(card) = takeCard(slot, deck, options.ignoreValueAndSuit);
        card.x = slot.PosX * TableauLayout::SCREEN_SCALE + TableauLayout::SCREEN_OFFSET_X;
        card.y = slot.PosY * TableauLayout::SCREEN_SCALE + TableauLayout::SCREEN_OFFSET_Y;
        card.rotation = slot.Rotation;
        card.Facedown = slot.Facedown;
        card.CoverCount = slot.Coverage;
        if (hazards) markHazard(card, slot.Type);
    }
    link(layout, cards);
    if (hazards) lock(layout, deck, cards);
    return cards;
}

void insertFoundationCards(const TableauLayout& layout, DrawDeck& deck) {
    const DeckCard* top = deck.getTopCard();
    if (!top) return;
    // In a pile of 10 the first scripted card goes to index 9, or to 8 when the top card has been
    // shown.
    int position = deck.length() - (top->Shown ? 2 : 1);
    for (const CardValue& card : layout.FoundationCards) {
        DeckCard scripted{card};
        scripted.Scripted = true;
        // The position moves down even when replaceCard refuses: a card of rank 0 leaves the
        // pile's own card in place, and cards beyond the bottom are dropped.
        deck.replaceCard(scripted, position--);
    }
}
