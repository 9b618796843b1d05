// What the numbers that come from outside the game can mean: the range of each kind of value that its screens can
// show and its play can use. A number of a server's answer, of a settings object or a hole's settings (from the wire,
// a downloaded file or the cache), of a letter or of a cached record is brought into the range of its meaning as it
// is read, so that nothing later computes with a count that no deck, hole or prize could give.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Meaning {

struct Range {
    double lowest;
    double highest;

    // The nearest end for a number outside; NaN becomes the nearest of 0.
    double bounded(double value) const { return std::clamp(std::isnan(value) ? 0.0 : value, lowest, highest); }
    int bounded(int value) const { return static_cast<int>(bounded(static_cast<double>(value))); }
    unsigned bounded(unsigned value) const { return static_cast<unsigned>(bounded(static_cast<double>(value))); }
    bool holds(double value) const { return value >= lowest && value <= highest; }
};

inline constexpr double INT_MOST = std::numeric_limits<int32_t>::max();

// ---- Of the course

// Progression holes, 18 to a course; hole ids of the tournaments and the daily hole lie above them.
inline constexpr int MOST_PROGRESSION_HOLE = 99999;
inline constexpr Range PROGRESSION_HOLE = {1, MOST_PROGRESSION_HOLE};
// A hole from which something opens; one past every hole there is means never.
inline constexpr Range HOLE_THRESHOLD = {-1, INT_MOST};
// Courses of 18 holes.
inline constexpr int MOST_COURSE = (MOST_PROGRESSION_HOLE + 17) / 18;
inline constexpr Range COURSE = {0, MOST_COURSE};
// A hole has three stars to give.
inline constexpr int STARS_OF_A_HOLE = 3;
inline constexpr Range HOLE_STARS = {0, STARS_OF_A_HOLE};
// Stars of every progression hole, with bonus stars as many again.
inline constexpr Range TOTAL_STARS = {0, 2.0 * STARS_OF_A_HOLE* MOST_PROGRESSION_HOLE};
// Stars won as prizes, no more than every progression hole gives.
inline constexpr Range BONUS_STARS = {0, TOTAL_STARS.highest / 2};
// The tableaux of a hole, its par.
inline constexpr Range TABLEAUX = {1, 9};
// A tableau layout's id.
inline constexpr Range LAYOUT = {0, 9999};

// ---- Of the cards

// Cards in one pile or dealt at once: never more than two decks.
inline constexpr Range CARDS = {0, 104};
// A draw pile that a hole deals when its own settings give none.
inline constexpr Range DRAW_PILE = {1, 104};
// A streak or run of cards, counted over a hole.
inline constexpr Range STREAK = {1, INT_MOST};
// A helper card's kind.
inline constexpr Range HELPER_KIND = {1, 8};
// Points that one card, clear or bonus pays, and a hole's score threshold.
inline constexpr Range POINTS = {0, 1e6};
inline constexpr Range SCORE = {0, 1e8};
// A score that may be -1, for none.
inline constexpr Range SCORE_OR_NONE = {-1, SCORE.highest};
inline constexpr Range MULTIPLIER = {0, 100};

// ---- Chances and weights

inline constexpr Range CHANCE = {0, 1};
inline constexpr Range PERCENT = {0, 100};
// A relative weight, or how many times a kind is put into a pool.
inline constexpr Range WEIGHT = {0, 1000};
// A vave meter's level or its rate of change.
inline constexpr Range METER = {0, 1000};

// ---- Of time

inline constexpr double SECOND_MS = 1000;
inline constexpr double DAY_MS = 86400 * SECOND_MS;
// The server's present, in milliseconds since 1970: not before the year that this game was made, 2025, and not after
// 2090, so that a moment less it stays within 2^31 seconds.
inline constexpr Range PRESENT = {1'735'689'600'000, 3.8e12};
// Days won in a row: no more than lie between those ends, so that the days after today that the daily ladder shows
// stay within the range of a day, below.
inline constexpr Range DAYS_IN_A_ROW = {0, 23'892};
// A wait or period in milliseconds, up to a year.
inline constexpr Range MILLISECONDS = {0, 365 * DAY_MS};
// A period kept in a 32-bit whole number of milliseconds: at most 24 days.
inline constexpr Range SHORT_MS = {0, 24 * DAY_MS};
inline constexpr Range SECONDS = {-1, 365 * 86400.0};
inline constexpr Range HOURS = {0, 365 * 24.0};
inline constexpr Range MINUTES = {0, 365 * 24 * 60.0};
inline constexpr Range DAYS = {0, 365 * 10.0};
// A day of a daily ladder, counted from the first.
inline constexpr Range DAY = {1, 365 * 100.0};
// What a boost lasts, in minutes: up to a month.
inline constexpr Range BOOST_MINUTES = {0, 30 * 24 * 60.0};
// Time left until something ends or comes, in milliseconds: none once it is due, and a year at the most, as a
// countdown can show.
inline constexpr Range TIME_LEFT = {0, MILLISECONDS.highest};
// Time left of today's daily hole, which a new one replaces every day.
inline constexpr Range TODAY_LEFT = {0, DAY_MS};

// ---- Of the player

// Lives held: the most that a prize, a purchase or a refill can bring on top of a full set.
inline constexpr Range LIVES = {0, 999};
// Lives that regenerate.
inline constexpr Range LIFE_CAP = {1, 99};
inline constexpr Range TOKENS = {0, 9'999'999};
// Spins and tickets held, as many as lives.
inline constexpr Range HELD = LIVES;
inline constexpr Range QUANTITY = {0, 9999};
// What one product of the store holds all told, in tokens, lives or items, and each count that makes it up: no more
// than a wallet holds of tokens, which is far beyond any pack the store sells. A count below none, which no working
// server sends, is kept so that the store can leave its product out.
inline constexpr Range PRODUCT_HOLDS = {0, TOKENS.highest};
inline constexpr Range PRODUCT_COUNT = {-PRODUCT_HOLDS.highest, PRODUCT_HOLDS.highest};
// What a prize, a reward or a pack brings, of whatever kind: at most the tokens that the top bar shows.
inline constexpr Range PRIZE = {0, TOKENS.highest};
// A place on a board or in a season, from the first, or how many players a board counts; 0 is none. Written out in
// full as tokens are.
inline constexpr Range PLACE = {0, TOKENS.highest};
// An item, a product or a kind of thing.
inline constexpr Range ID = {-1e9, 1e9};
// A segment, tier or test group; -1 is none.
inline constexpr Range TIER = {-1, 100};
// How many of something are kept, asked for or shown: entries, friends, retries.
inline constexpr Range FEW = {0, 1000};

// ---- Of prizes and the prize wheel

// A factor of the prize wheel's win, of one stop or of a whole spin: one at least, which leaves the win as it is, and
// no more than the tokens that a win can bring, since the win that it multiplies is one token at least.
inline constexpr Range WIN_FACTOR = {1, TOKENS.highest};
// The stops of one spin, the prize's among them. Each takes five and a half seconds, so that a spin has ended within a
// minute whatever the server sends.
inline constexpr int MOST_SPIN_STOPS = 10;

// ---- Of the screen

// A distance on the stage of 1024 by 768.
inline constexpr Range DISTANCE = {0, 2048};
inline constexpr Range COLOUR = {0, 0xFFFFFFFF};
inline constexpr Range KILOBYTES = {0, 1e8};
// Money, in the store's currency.
inline constexpr Range PRICE = {0, 10000};

// Any whole number: a code or a count that nothing computes with.
inline constexpr Range ANY_INT = {-INT_MOST - 1, INT_MOST};

} // namespace Meaning
