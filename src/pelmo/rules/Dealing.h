// Deals a layout into plain cards, which the table turns into the ones that it shows.
#pragma once

#include "pelmo/rules/CardValue.h"

#include <cstddef>
#include <optional>
#include <vector>

class DrawDeck;
struct TableauLayout;

enum class HazardKind { None = 0, Rough = 1, Water = 2, SandWedge = 3, Crabgrass = 4 };

// Cards name each other by their places in the dealt list.
struct DealtCard : CardValue {
    double x = 0;
    double y = 0;
    // In degrees; also the card's rest rotation.
    double rotation = 0;
    // Also whether it started face down.
    bool Facedown = false;
    int CoverCount = 0;
    // The cards that this one lies on.
    std::vector<size_t> Covering;
    bool IsSandTrap = false;
    // The table gives crabgrass its timer and registers it.
    HazardKind HazardType = HazardKind::None;
    // Only a card of a locked slot has the list, which may be empty.
    std::optional<std::vector<size_t>> LockedByHazards;
};

struct DealOptions {
    // Without them, hazard slots are dealt as plain cards, and nothing is locked.
    bool hazards = true;
    // Passes over the ranks and suits that the layout fixes.
    bool ignoreValueAndSuit = false;
};

// One card for each slot, in drawing order, taken out of the deck.
std::vector<DealtCard> dealLayout(const TableauLayout& layout, DrawDeck& deck, DealOptions options);

// Writes the layout's scripted cards over the top of the pile, under a card that the player has seen.
void insertFoundationCards(const TableauLayout& layout, DrawDeck& deck);
