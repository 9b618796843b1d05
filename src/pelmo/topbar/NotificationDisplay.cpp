// Opens what waits for the player: an entry of the inbox, or the tournament with its prizes.
#include "pelmo/topbar/NotificationDisplay.h"

#include "messages/proto/mail.pb.h"
#include "messages/proto/prizes.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/RewardScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

namespace {

// A quick answer never shows the indicator.
void beginWait() {
    TimeMan::callAfter(&RefreshingData::showDimmed, 0.5);
}

// Covers both cases: an indicator still waiting for its half second is cancelled, and one already
// up is cleared.
void endWait() {
    TimeMan::cancelCall(&RefreshingData::showDimmed);
    RefreshingData::clear();
}

// Runs when the server has answered the claim. A missing or empty reply tells the player of the
// failure, and every way out that awards nothing still calls onDone.
void onClaimBuffReply(const msg::ClaimPrizeReply* reply, const Value& data, const Callback<>& onDone) {
    if (!reply || reply->prize().empty()) {
        Alerts::port().tellFailure(L["ERROR"], L["MESSAGE_FAILED"]);
        return onDone();
    }
    // Looked up afresh by the reply's id, as the entry may have left the inbox while the claim was
    // under way.
    const auto entry = Inbox::getNotificationByReplyId(reply->id());
    if (!entry) return onDone();
    // An entry already marked as claimed is not reported a second time.
    if (!Inbox::dataOf(*entry).has("claimed")) {
        const msg::Prize& prize = reply->prize(0);
        EventUtils::customEvent(EventUtils::nameFromPrizeForEvent(prize), prize.quantity(), "0", "items", "item_added",
                                "notification", Value::Object{{"temporary", 0}});
    }
    PerkBuffManager::awardBuff(data["gift_type"].asInt(), data["gift_amount"].asInt(), onDone, entry);
}

// A buff is claimed from the server first and awarded on its reply; any other item goes straight
// to the reward screen, with its texts.
void displayPrize(int id, const Value& data, const Callback<>& onDone) {
    const int item = data["gift_type"].asInt();
    const int amount = data["gift_amount"].asInt();
    // An empty prize opens nothing, but whoever opened it goes on.
    if (amount <= 0) return onDone();
    if (!BuffDefHandler::isBuff(item)) {
        // The server names string keys for texts that must be read in the player's language.
        const auto text = [&](const char* key) {
            return LocalizedStrings::localizeRemoteString(Util::unescapeMessageString(data[key].asString()));
        };
        return RewardScreens::port().showNotificationPrize(
            {id, data.has("claimed"), item, amount, text("header"), text("body"), data["id"].asInt(-1)}, onDone);
    }
    beginWait();
    // Data and onDone are captured by value, since the reply may come after this function has
    // returned.
    PlayerItems::claimPrize(msg::ClaimPrize::NOTIFICATION, id, [data, onDone](const msg::ClaimPrizeReply* reply) {
        endWait();
        onClaimBuffReply(reply, data, onDone);
    });
}

// A message from another player is deleted on the server, while any other is noted as viewed.
void markRead(const Inbox::Entry& entry, bool fromPlayer) {
    if (fromPlayer) {
        msg::DeletePlayerToPlayerMessage request;
        request.set_notification_id(entry->id());
        ServerGate::sendMessage(request);
    } else {
        Inbox::addNotificationViewed(entry->id());
    }
    // Removed before the top bar refreshes, so that the bar no longer finds it.
    Inbox::removeNotification(entry);
    TopBar::port().updateLifeMessages();
}

void displayMessage(const Inbox::Entry& entry, const Value& data, const Callback<>& onDone) {
    const auto text = [&](const char* key) { return Util::unescapeMessageString(data[key].asString()); };
    MailScreens::Letter letter{text("header"), text("subheader"), text("body"),   text("subheader2"),
                               text("body2"),  text("footer"),    text("button"), data["image"].asString()};
    // A letter without a second body gets the standard button text, whatever its data says.
    if (letter.body2.empty()) letter.button = L["OKAY"];
    // The button and the closing that follows it both report the reading.
    const auto unread = std::make_shared<bool>(true);
    MailScreens::port().showLetter(letter, [entry, fromPlayer = data.has("p2pID"), unread, onDone] {
        // The flag is shared through the pointer, so copies of this callback agree on which call
        // was the first.
        if (!std::exchange(*unread, false)) return;
        markRead(entry, fromPlayer);
        onDone();
    });
}

void sendOpenEvent(const std::string& name, const std::string& source = "Persistent_Tournee") {
    EventUtils::customEvent(name, 1, "1", "UI", "Open", source);
}

// During an active event the player's items are refreshed before anything opens. With
// canShowTickets the event summary is shown; the prize paths pass false and get the live dialog,
// with onShown leading on to the prize. Outside an event the dialog for the coming one is queued.
void showTournamentDialogImpl(const Callback<>& onShown = {}, bool canShowTickets = true) {
    if (const auto event = TournamentEvent::getCurrentEvent(); event && event->isActive()) {
        sendOpenEvent("live_event");
        const auto open = [onShown, canShowTickets] {
            endWait();
            if (canShowTickets) return TournamentScreens::port().showEventSummary(onShown);
            NotificationStrip::instance()->updateTickets();
            TournamentScreens::port().queueLiveDialog(onShown);
        };
        return PlayerItems::refresh(open, true);
    }
    sendOpenEvent("coming_event");
    const auto open = [onShown] {
        endWait();
        TournamentScreens::port().queueComingDialog(onShown);
    };
    // With the next event known the dialog opens at once; otherwise the tournament data is loaded
    // first.
    TournamentEvent::getNextEvent() ? open() : AppFlows::port().reloadTournamentData(open);
}

void showTournamentPrize() {
    TournamentScreens::port().showTournamentReward();
    sendOpenEvent("claim_prize");
}

// A season prize that is a buff has its own screen.
void showSeasonPrize(int id) {
    if (BuffDefHandler::isBuff(id)) {
        BoostScreens::port().showBuffReward(id, 1, {}, nullptr);
    } else {
        TournamentScreens::port().showSeasonReward();
    }
    sendOpenEvent("claim_prize", "Season");
}

// An unclaimed tournament prize goes before a season prize, and the plain dialog opens when there
// is neither.
void onNetChecked(bool available) {
    if (!available) return endWait();
    if (PlayerItems::hasUnclaimedTournamentPrize()) return showTournamentDialogImpl(&showTournamentPrize, false);
    // Just the id goes into the callback, as the items are refreshed before it runs and the
    // pointer may not outlast that.
    if (const msg::ClaimPrize* prize = PlayerItems::getUnclaimedSeasonPrize())
        return showTournamentDialogImpl([id = prize->id()] { showSeasonPrize(id); }, false);
    showTournamentDialogImpl();
}

} // namespace

void NotificationDisplay::displayNotification(const Inbox::Entry& notification, const Callback<>& onDone) {
    const Value data = Inbox::dataOf(*notification);
    // A gift_type makes the entry a prize; without one it is a letter.
    if (data["gift_type"].isSet()) return displayPrize(notification->id(), data, onDone.retained());
    displayMessage(notification, data, onDone.retained());
}

void NotificationDisplay::openTournamentDialog() {
    // Ended by onNetChecked when there is no connection, or else just before a dialog opens.
    beginWait();
    ServerGate::ensureNetAvailable(&onNetChecked, true, true);
}
