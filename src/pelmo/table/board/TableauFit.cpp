#include "pelmo/table/board/TableauFit.h"

#include "base/Numbers.h"
#include "pelmo/core/Platform.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hud/HUDContainer.h"
#include "zeph/AppBase.h"

#include <algorithm>
#include <cmath>

namespace {

// Of the panel in each top corner of the table's band, at the HUD's full size.
constexpr Point PANEL_SIZE{326, 124};
// The lesson's panel in the middle of the top of the screen, a little margin around it.
constexpr Point LESSON_PANEL{436, 200};
// In the layout's space.
constexpr Point CARD_SIZE{96, 132};
// How far a card's picture reaches below its face.
constexpr double SOFT_EDGE = 4;
// Stage units between the lowest card's picture and what stands at the foot of the table.
constexpr double FOOT_GAP = 2;

Rect boundsOf(const LaidCard& card) {
    const double angle = toRadians(card.rotation);
    const double along = std::abs(std::cos(angle));
    const double across = std::abs(std::sin(angle));
    const Point size{CARD_SIZE.x * along + CARD_SIZE.y * across, CARD_SIZE.x * across + CARD_SIZE.y * along};
    return {card.place.x - size.x / 2, card.place.y - size.y / 2, size.x, size.y};
}

// How far the card reaches up under a panel; 0 or less when it is clear. A card still face down shows no rank under
// the lesson, which is over before it turns.
double overreach(const LaidCard& card, bool underLessonPanel) {
    const double scale = Platform::current().layoutScale();
    const Point panel = PANEL_SIZE * HUDContainer::upperHUDScale;
    const Rect bounds = boundsOf(card);
    const double middle = std::abs(card.place.x - AppBase::ScreenWidth / 2.0);
    const auto under = [&](double bottom) { return (bottom - GameBoard::LayoutOffsetY) / scale - bounds.top(); };
    double reach = 0;
    if ((middle + bounds.width / 2) * scale > AppBase::tableBandWidth() / 2.0 - panel.x) reach = under(panel.y);
    if (underLessonPanel && card.open && (middle - bounds.width / 2) * scale < LESSON_PANEL.x / 2)
        reach = std::max(reach, under(LESSON_PANEL.y));
    return reach;
}

} // namespace

Point layoutOffsetAt(double scale) {
    const double growth = scale - 1;
    const double clearOfFoot = TABLE_FOOT_TOP - FOOT_GAP - (TABLEAU_LOWEST_EDGE + SOFT_EDGE) * scale;
    return {growth * AppBase::ScreenWidth / -2, std::min(growth * AppBase::ScreenHeight / -2, clearOfFoot)};
}

std::vector<Point> fitUnderHUD(const std::vector<LaidCard>& cards, bool underLessonPanel) {
    double wanted = 0;
    double room = TABLEAU_LOWEST_EDGE;
    double lowestRow = 0;
    for (const auto& card : cards) {
        wanted = std::max(wanted, overreach(card, underLessonPanel));
        room = std::min(room, TABLEAU_LOWEST_EDGE - boundsOf(card).bottom());
        lowestRow = std::max(lowestRow, card.place.y);
    }
    const double drop = std::clamp(room, 0.0, wanted);

    // The share of its distance from the lowest row that each card gives up.
    double squeeze = 0;
    for (const auto& card : cards) {
        if (card.place.y < lowestRow)
            squeeze = std::max(squeeze, (overreach(card, underLessonPanel) - drop) / (lowestRow - card.place.y));
    }
    std::vector<Point> places;
    places.reserve(cards.size());
    for (const auto& card : cards) places.push_back({card.place.x, std::lerp(card.place.y, lowestRow, squeeze) + drop});
    return places;
}

void fitTableauUnderHUD(const CardList& cards, bool underLessonPanel) {
    std::vector<LaidCard> laid;
    laid.reserve(cards.size());
    for (const auto& card : cards) laid.push_back({card->position(), card->rotation(), !card->Facedown});
    const std::vector<Point> places = fitUnderHUD(laid, underLessonPanel);
    for (size_t index = 0; index < cards.size(); ++index) cards[index]->setY(places[index].y);
}
