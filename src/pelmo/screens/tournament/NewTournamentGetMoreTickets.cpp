// The pop-up that sells a refill of tournament tickets for tokens.
#include "pelmo/screens/tournament/NewTournamentGetMoreTickets.h"

#include "base/HeldCallback.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/InAppProduct.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/tournament/TicketAnimations.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "zeph/Util.h"

namespace {

// Offers a refill at its token price and follows the purchase through to the end. A click on the
// button runs buy, the store answers in onPurchaseComplete, the gained tickets fly, and
// onTicketsLanded completes and closes. The flags _buying, _asking and _ticketsFlying record how
// far this has gone, and close reads the last of them to decide who runs the completion callback.
constexpr char LAYOUT[] = "ticket_refill";

} // namespace

NewTournamentGetMoreTickets::NewTournamentGetMoreTickets()
    : NewDialogBase(LAYOUT) {
    setName("ticketRefill");
    setDialogTitle(L["TOURNAMENT_BUY_TICKETS_TITLE"]);
    _hudState = HUDState::createDefaultState(this);
    _hudState->setStars(false);
    _hudState->setTickets(true);
}

// The dialog is shown before it is returned, so a caller sets callOnComplete on the result and
// must first check that it is not empty.
Ref<NewTournamentGetMoreTickets> NewTournamentGetMoreTickets::createAndShowUnique(const Callback<>& onShow) {
    if (isActive<NewTournamentGetMoreTickets>()) return {};
    const auto dialog = make<NewTournamentGetMoreTickets>();
    dialog->show(onShow);
    return dialog;
}

void NewTournamentGetMoreTickets::createDialogElements() {
    NewDialogBase::createDialogElements();
    const int cap = TournamentEvent::getTicketLimit();
    // With a limit of 5, holding 3 tickets gives the refill caption and holding 5 the full one; a
    // limit of 1 that is reached takes the singular text.
    const bool isFull = PlayerItems::getTickets() >= cap;
    const char* key = !isFull    ? "TOURNAMENT_TICKETS_REFILL"
                      : cap == 1 ? "TOURNAMENT_TICKETS_FULL_SINGULAR"
                                 : "TOURNAMENT_TICKETS_FULL";
    const std::string caption = L(key, {{"count", cap}});

    readComponentPositionsFromMovieClip(LAYOUT, {"inst_tickets", "inst_buyButton"});
    prepareAndInstallComponent(LAYOUT, {}, 1,
                               NewDialogModList()
                                   .setFrame("inst_tickets", TournamentEvent::getTicketArtFrame())
                                   .setText("inst_caption_1", caption, "inst_bounds")
                                   .hideElement("inst_buyButton"));
    const auto button = prepareAndInstallStretchableButton(
        "inst_buyButton", {this, &NewTournamentGetMoreTickets::onClickBuy},
        Util::numberFormat(TournamentEvent::getTicketRefillCost()), {.showTokenIcon = true});
    if (!TournamentEvent::ticketRefillOffered()) button->disable();
}

void NewTournamentGetMoreTickets::onClickBuy() {
    // Once set, _buying stays set, so a second click buys nothing and onClickClose ignores the
    // close button from here on.
    if (isClosing() || std::exchange(_buying, true)) return;
    setInteractive(false);
    // Holds the counters still until onTicketsLanded, so that they do not run ahead of the flying
    // tickets.
    _hudState->setAllowUpdates(false);
    buy();
}

void NewTournamentGetMoreTickets::buy() {
    // Without a token price, as after the event, the store would ask for money.
    if (TournamentEvent::getTicketRefillCost() <= 0) return close();
    // Runs before the count is read, so that a change it makes is not taken for part of the
    // purchase.
    PlayerItems::updateTicketsTimer();
    _ticketsBefore = PlayerItems::getTickets();
    // With the tickets already at the limit nothing is bought, and the landing step just completes
    // and closes.
    if (_ticketsBefore >= TournamentEvent::getTicketLimit()) return onTicketsLanded();
    // An answer that arrives inside buyProduct finds this flag set and closes the dialog; without
    // it, an immediate refusal would call buy again without end.
    _asking = true;
    InAppPurchase::buyProduct(InAppProduct::SKU_TICKETS_REFILL,
                              {this, &NewTournamentGetMoreTickets::onPurchaseComplete});
    _asking = false;
}

void NewTournamentGetMoreTickets::onPurchaseComplete(bool success) {
    const auto event = TournamentEvent::getCurrentEvent();
    // close still runs the completion callback here, since no tickets are flying.
    if (!event || isClosing()) return close();
    // The token store has closed, where the player may have bought what was missing. A store that refuses at once, as
    // one that does not sell the refill, is not asked again.
    if (!success) {
        return !_asking && PlayerItems::getTokens() >= TournamentEvent::getTicketRefillCost() ? buy() : close();
    }

    // Measured rather than assumed: 2 tickets before and 5 now make a gain of 3.
    const int gain = PlayerItems::getTickets() - _ticketsBefore;
    NotificationStrip::instance()->updateTokens(false, true);
    EventUtils::customEvent(
        "gain", gain, "1", "tournaments", "tickets", "buy",
        Value::Object{{"event_id", event->id()}, {"tournament_id", TournamentEvent::getCurrentTournamentID()}});
    // Set before the flight starts, so that a close during it leaves the completion callback to
    // the landing.
    _ticketsFlying = true;
    TicketAnimations::showerTickets(*this, getElementBounds("inst_tickets"), gain, event->ticketArtIndex(),
                                    {this, &NewTournamentGetMoreTickets::onTicketsLanded});
}

void NewTournamentGetMoreTickets::onTicketsLanded() {
    NotificationStrip::instance()->updateTickets(true);
    if (_hudState) _hudState->setAllowUpdates(true);
    _onComplete.callOnce();
    close();
}

void NewTournamentGetMoreTickets::onClickClose() {
    if (_buying || isClosing()) return;
    _closedWithCloseButton = true;
    const std::string& placement = GameSettings::TournamentStartPlacement;
    VideoScreens& videos = VideoScreens::port();
    // The video is offered only to a player who cannot pay for a hole; its callback then closes
    // this dialog.
    if (PlayerItems::getTickets() >= TournamentEvent::getTicketCost() || !videos.playerCanGetVideo(placement)) {
        return close();
    }
    videos.showRewardVideoPopup(placement, {this, [this] { close(); }});
}

void NewTournamentGetMoreTickets::close(const Callback<>& onClose) {
    // The landing may call this on a dialog that is already leaving; the new callback then runs at
    // once and the closing is not started again.
    if (isClosing()) return onClose();
    NewDialogBase::close({this, [this, onClose = heldBy(this, onClose)] {
                              onClose();
                              if (!_ticketsFlying) _onComplete.callOnce();
                          }});
}
