// Paying for a tournament hole, and leaving the map for it.
#include "pelmo/screens/tournament/TournamentEntry.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/effects/Background.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/screens/tournament/NewTournamentGetMoreTickets.h"
#include "pelmo/screens/tournament/TicketAnimations.h"
#include "pelmo/topbar/ConsumeHeartAnimation.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/ui/TitleScreen.h"

// Holds the steps that lead from a play button to a tournament hole, as free functions that keep
// no state between calls. A caller compares tickets with cost itself, then either lets
// spendTickets show the payment or lets offerRefill sell more, and goes on in the callback. Once
// the way is clear, leaveMapFor closes the map and reports when that is done. The title screen is
// switched back on wherever the player stays instead of entering the hole.
void TournamentEntry::reportOpening(const std::string& eventName) {
    EventUtils::customEvent(eventName, 1, "1", "UI", "open", eventName);
}

// The index is appended as it is, so the first hole's placement ends in 0.
void TournamentEntry::requestContent(int holeIndex) {
    PlayHavenInterface::requestContent(GameSettings::PlayHavenPlacement_BeginHole + std::to_string(holeIndex));
}

void TournamentEntry::spendTickets(DialogBase& dialog, const Ref<StretchableButton>& button, int cost,
                                   double finalScale, const Callback<>& onSpent) {
    const auto hudState = dialog.getHUDState();
    // Holds the HUD still while the ticket flies. In a dialog that stays open, updates resume
    // after `onSpent`, whose own changes are thus covered too.
    hudState->setAllowUpdates(false);
    const auto ticket =
        dialog.addChild(make<GlimImage>(TicketAnimations::ticketArt(TournamentEvent::getTicketArtFrame())));
    ticket->center();
    ticket->setPosition(dialog.globalToLocal(button->getIconCenter()));

    // The dialog is held by reference count, since the callback asks it whether it is closing
    // after this function has returned. The HUD state is captured as well, because `onSpent` may
    // close the dialog before updates are allowed again.
    const auto spent = [dialog = Ref<DialogBase>(&dialog), button, hudState, ticket, onSpent = onSpent.retained()] {
        ticket->removeFromParent();
        // The texture was drawn for this one ticket, so its atlas is given up together with it.
        ticket->texture()->atlas()->dispose();
        if (dialog->isClosing()) return TitleScreen::enable();
        button->showIcon();
        onSpent();
        hudState->setAllowUpdates(true);
    };
    ConsumeHeartAnimation::consumeTicket(ticket, {}, finalScale, cost, spent, true);
}

// Switches the title screen on first, because the caller may have disabled it and the player now
// has to use a dialog. If no dialog comes back, `onComplete` runs at once, so a waiting caller is
// never left hanging.
void TournamentEntry::offerRefill(const Callback<>& onComplete) {
    TitleScreen::enable();
    const auto refill = NewTournamentGetMoreTickets::createAndShowUnique();
    if (!refill) return onComplete();
    refill->callOnComplete(onComplete);
    if (const auto& strip = NotificationStrip::instance()) strip->disableWhileDialogShown(refill);
}

// The background is set before the map starts to close, so that it is in place when the map is
// gone.
void TournamentEntry::leaveMapFor(const Ref<HoleDescriptor>& hole, const Callback<>& onReallyClosed) {
    Background::setGameBackground(hole->background());
    MapView::port().close(false, onReallyClosed);
}
