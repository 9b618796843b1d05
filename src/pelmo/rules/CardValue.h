// What a card is, wherever it lies.
#pragma once

class SeededRand;

// Plain numbers, as files and messages carry them. 0 is no suit.
inline constexpr int SUIT_CLUBS = 1;
inline constexpr int SUIT_SPADES = 2;
inline constexpr int SUIT_DIAMONDS = 3;
inline constexpr int SUIT_HEARTS = 4;
inline constexpr int SUIT_BONUS = 5;
inline constexpr int SUIT_POWERUP = 6;

inline constexpr int NUM_SUITS = 4;
inline constexpr int NUM_RANKS = 13;

// The kinds of helper card.
inline constexpr int BONUS_SKYBALL = 1;
inline constexpr int BONUS_WORM = 2;
inline constexpr int BONUS_EXPLOSIVE = 3;
inline constexpr int BONUS_CHANCE = 4;
inline constexpr int BONUS_LUCKYBOUNCE = 5;
inline constexpr int BONUS_VAVE = 6;
// The joker, which is never dealt.
inline constexpr int BONUS_GOPHERSWILD = 8;

struct CardValue {
    // A rank from 1 (ace) to 13 (king); the kind of a helper card; the item id of a power-up card.
    int Value = 0;
    int Suit = 0;

    bool operator==(const CardValue&) const = default;
};

// Any of the 52 playing cards, each as likely as the others: a rank, then a suit, from `generator`.
CardValue randomPlayingCard(SeededRand& generator);
