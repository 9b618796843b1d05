// How a hole is limited, and what ends it.
#pragma once

struct GameMode {
    bool isTimed = false;
    // The draw pile holds only the hole's count of cards.
    bool isLimitedDrawPile = false;
    bool endAfterLastTableau = false;
    bool endAfterObjective = false;

    bool operator==(const GameMode&) const = default;

    static const GameMode TUTORIAL;
    static const GameMode DEFAULT;
    static const GameMode SWEEPER;
};

inline constexpr GameMode GameMode::TUTORIAL{.endAfterLastTableau = true};
inline constexpr GameMode GameMode::DEFAULT{.isLimitedDrawPile = true, .endAfterLastTableau = true};
inline constexpr GameMode GameMode::SWEEPER{.isTimed = true, .endAfterObjective = true};
