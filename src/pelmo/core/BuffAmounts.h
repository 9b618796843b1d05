// What the amount of a perk or a buff counts, by its kind: the one place that both bounds an amount from outside and
// tells whether it does anything.
#pragma once

#include "messages/proto/perks.pb.h"

#include <cstdint>

namespace BuffAmounts {

enum class Counts {
    // Whatever the amount, the kind means the same, or it has none.
    Nothing,
    // A factor on points, a radius or a chance: above 1 to do anything.
    Factor,
    // Whole cards: one at least.
    Cards,
    // A share of a hole's trigger, in percent.
    Percent,
    // Seconds of vave mode.
    Seconds,
    // A share of a challenge's goal; a missing one has a meaning of its own.
    Chance,
    // The seconds that a life takes; a missing one means a life at once.
    LifeSeconds,
    // The id of a power-up that a card can carry.
    PowerUp,
};

inline Counts countsOf(int32_t type) {
    using Kind = msg::PerkBuff;
    switch (type) {
    case Kind::POINTS_PLAY_CARD:
    case Kind::POINTS_CLEAR_BOARD:
    case Kind::POINTS_LEFTOVER_DRAW:
    case Kind::INCREASED_CHANCE_POWERUP:
    case Kind::SUPER_STREAK_BONUS_POINTS:
    case Kind::EXPLOSIVE_SHOT_RADIUS:
    case Kind::SKYBALL_RADIUS:
    case Kind::WORMBURNER_RADIUS:
    case Kind::VAVE_MODE_TRIGGER:
    case Kind::EXTRA_STICKEMS:
    case Kind::INCREASED_CHANCE_STICKEMS: return Counts::Factor;
    case Kind::STARTING_DRAW_TOTAL:
    case Kind::SUPER_STREAK_FILL:
    case Kind::CARDS_GONE_WILD:
    case Kind::SUPER_STREAK_BONUS_CARDS:
    case Kind::SUPER_STREAK_START:
    case Kind::LUCKY_BOUNCE_BONUS:
    case Kind::VOVIDOZOVARU_BONUS_CLEAR: return Counts::Cards;
    case Kind::FLAWLESS_MODE_TRIGGER: return Counts::Percent;
    case Kind::VAVE_MODE_LENGTH: return Counts::Seconds;
    case Kind::REDUCE_HOLE_CHALLENGE_NUMERIC: return Counts::Chance;
    case Kind::LIVES_REFRESH: return Counts::LifeSeconds;
    case Kind::START_HOLE_POWERUP:
    case Kind::START_BOARD_POWERUP: return Counts::PowerUp;
    default: return Counts::Nothing;
    }
}

} // namespace BuffAmounts
