// Keeps a tall tableau out from under the objective and the star meter, and, on a stroke that opens with a lesson, its
// open cards out from under the lesson's panel. A large layout spreads it up to them.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

#include <vector>

class GameCard;

// No card of a layout, fitted, reaches below this edge of the layout's space: what stands at the foot of the table
// keeps clear of it.
inline constexpr double TABLEAU_LOWEST_EDGE = 604;

// On the screen, the highest that the piles and the super-streak meter at the foot of the table reach. A large table
// grows its layout about the screen's middle, but no further down than leaves the picture of its lowest card, soft
// edge and all, above this.
inline constexpr double TABLE_FOOT_TOP = 614;

// Where the layout's space lands on the screen, grown by the layout scale: its offset from where it lies at scale 1.
Point layoutOffsetAt(double scale);

// For cards that still have their layout's positions. They move down as far as the piles leave room, and for the rest
// their rows close up. A tableau that is clear already stays as it is.
void fitTableauUnderHUD(const std::vector<Ref<GameCard>>& cards, bool underLessonPanel = false);

// A card as its layout places it, in the layout's space.
struct LaidCard {
    Point place;
    double rotation = 0;
    // Face up as it was dealt.
    bool open = false;
};
// The places of the same cards once fitted at the stage's present size.
std::vector<Point> fitUnderHUD(const std::vector<LaidCard>& cards, bool underLessonPanel = false);
