// The card slots of one tableau, which rules/Dealing.h fills with cards. model/courses/HoleLayout reads them from a
// file.
#pragma once

#include "pelmo/rules/CardValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The "type" of a slot in a layout file.
namespace SlotType {
inline constexpr std::string_view WEDGE_CANDIDATE = "D";
inline constexpr std::string_view SAND_TRAP = "S";
inline constexpr std::string_view WATER = "W";
inline constexpr std::string_view ROUGH = "R";
inline constexpr std::string_view CRABGRASS = "GG";
inline constexpr std::string_view RANDOM_HELPER = "P_RANDOM";
} // namespace SlotType

struct LayoutCardPosition {
    int ID = 0;
    // The card's centre on the 1024 x 768 board.
    double PosX = 0;
    double PosY = 0;
    // In degrees.
    double Rotation = 0;
    bool Facedown = false;
    // How many cards lie on this one.
    int Coverage = 0;
    // The ids of the cards that this one lies on.
    std::vector<int> Covering;
    // The type of the slots that must be played first: WEDGE_CANDIDATE, WATER or empty.
    std::string HazardLock;
    std::string Type;
    // 0 leaves the choice to the deck.
    int Value = 0;
    int Suit = 0;
};

struct TableauLayout {
    // From layout to board coordinates.
    static constexpr double SCREEN_SCALE = 1;
    static constexpr double SCREEN_OFFSET_X = 0;
    static constexpr double SCREEN_OFFSET_Y = 0;

    // The place in Cards of the slot with that id.
    std::optional<size_t> indexOf(int id) const;

    // In drawing order.
    std::vector<LayoutCardPosition> Cards;
    // The cards scripted for the top of the draw pile, the next to be drawn first. Rank 0 is a gap.
    std::vector<CardValue> FoundationCards;
};
