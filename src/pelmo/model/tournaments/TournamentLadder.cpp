// The rules of the current event: what its holes cost in tickets, which is free, and what each pays.
#include "pelmo/model/tournaments/TournamentEvent.h"

#include "base/Log.h"
#include "messages/Meanings.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/InAppPurchase.h"

#include <fmt/format.h>

// Prices the holes of the current event and pays for them, working from a hole's position on the
// event's course. holeIndex gives that position, or -1 without a course or a hole, and the retry
// surcharge, the medal bonus, the next free hole and the prize progress are all worked out from
// it. Apart from clearFreeHole, the other methods look up the current event on each call, and give
// a fallback value or do nothing when there is none. The free hole and the prize progress are kept
// in PlayerItems, not in the event.
int TournamentEvent::holeIndex(const Ref<HoleDescriptor>& hole) const {
    const auto ladder = course();
    return ladder && hole ? ladder->getHoleIndexByID(hole->id()) : -1;
}

int TournamentEvent::getTicketLimit() {
    const auto event = getCurrentEvent();
    return event ? event->_ticketCap : 0;
}

int TournamentEvent::getTicketRegenTime() {
    const auto event = getCurrentEvent();
    return event ? event->_ticketRegenTime : 0;
}

int TournamentEvent::getTicketRefillCost() {
    const auto event = getCurrentEvent();
    return event ? event->_ticketRefillCost : 0;
}

// A refill cost of 0 or less switches the offer off, and a player who already has the cap or more
// is not offered one.
bool TournamentEvent::ticketRefillOffered() {
    const auto event = getCurrentEvent();
    return event && event->isActive() && event->_ticketRefillCost > 0 &&
           PlayerItems::getTickets() < event->_ticketCap &&
           InAppPurchase::isOfUse(*InAppPurchase::getProductBySKU(InAppProduct::SKU_TICKETS_REFILL));
}

int TournamentEvent::getTicketArtFrame() {
    const auto event = getCurrentEvent();
    return event ? event->_ticketArtIndex : 1;
}

// Without a hole this is the event's base cost. The free hole costs 0, and another hole costs the
// base cost until the player has medals on it.
int TournamentEvent::getTicketCost(const Ref<HoleDescriptor>& hole) {
    const auto event = getCurrentEvent();
    if (!event) return 0;
    int cost = event->_ticketCost;
    if (hole) cost = PlayerItems::getFreeHoleID() == hole->id() ? 0 : getTicketRetryCost(hole);
    Log::debug(fmt::format("Ticket cost of hole {}: {}", hole ? std::to_string(hole->id()) : "*", cost));
    return cost;
}

int TournamentEvent::getTicketRetryCost(const Ref<HoleDescriptor>& hole) {
    const auto event = getCurrentEvent();
    if (!event) return 0;
    const bool hasMedals = PlayerItems::getHoleTournamentStars(hole->id(), getCurrentTournamentID()) > 0;
    // With a base cost of 2 and a retry cost of 3, a hole with medals at index 4 costs 2 + 3 * 4 =
    // 14, while the first hole, at index 0, gets no surcharge. The product is taken in 64 bits so
    // that it cannot overflow.
    const int64_t surcharge = hasMedals ? int64_t{event->_ticketRetryCost} * event->holeIndex(hole) : 0;
    const int cost = Value(event->_ticketCost + surcharge).asInt();
    Log::debug(fmt::format("Retry cost of hole {}: {}", hole->id(), cost));
    return cost;
}

void TournamentEvent::makeNextHoleFree(const Ref<HoleDescriptor>& hole) {
    const auto event = getCurrentEvent();
    const int index = event ? event->holeIndex(hole) : -1;
    if (index < 0) return;
    const auto next = event->course()->getHoleByIndex(index + 1);
    // When there is no hole at the next index, the hole just played becomes the free one itself.
    PlayerItems::setFreeHoleID((next ? next : hole)->id());
    Log::info(fmt::format("The free hole is now {}", PlayerItems::getFreeHoleID()));
}

void TournamentEvent::clearFreeHole(const Ref<HoleDescriptor>& hole) {
    // Given a hole, this clears only that hole's own claim; given none, it clears whichever hole
    // is free.
    if (hole && PlayerItems::getFreeHoleID() != hole->id()) return;
    PlayerItems::setFreeHoleID(0);
    Log::info("No hole is free now");
}

int TournamentEvent::getMedalBonusForHole(const Ref<HoleDescriptor>& hole) {
    const auto event = getCurrentEvent();
    const int index = event ? event->holeIndex(hole) : -1;
    return index >= 0 && index < NUM_HOLES ? event->_medalBonus[index] : 0;
}

std::optional<TournamentEvent::Prize> TournamentEvent::getPrizeForHole(const Ref<HoleDescriptor>& hole) {
    const Value prize = hole->TournamentPrize();
    if (!prize.isSet() || !getCurrentEvent()) return std::nullopt;
    // As much as a prize of any kind brings.
    return Prize{prize["item"].asInt(), static_cast<int>(Meaning::PRIZE.bounded(prize["quantity"].asNumber()))};
}

std::optional<TournamentEvent::Prize> TournamentEvent::getAvailablePrizeForHole(const Ref<HoleDescriptor>& hole) {
    const auto event = getCurrentEvent();
    // The progress is a hole index: at 3, the holes up to index 3 give nothing and the hole at
    // index 4 still offers its prize.
    if (!event || event->holeIndex(hole) <= PlayerItems::getTournamentPrizeProgress()) return std::nullopt;
    return getPrizeForHole(hole);
}

void TournamentEvent::markPrizeClaimedForHole(const Ref<HoleDescriptor>& hole) {
    const auto event = getCurrentEvent();
    const int index = event ? event->holeIndex(hole) : -1;
    if (index >= 0) PlayerItems::updateTournamentPrizeProgress(index);
}
