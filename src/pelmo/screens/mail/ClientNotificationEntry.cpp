// A row of the game's own messages: it opens the message and, once it has been seen, marks or deletes it.
#include "base/Immortal.h"
#include "messages/proto/common.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/AchievementScreens.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MailEntryDialog.h"
#include "pelmo/screens/mail/MailRows.h"
#include "pelmo/topbar/NotificationDisplay.h"

namespace {

using N = ClientNotification;

// The messages seen during one chain of previous and next steps, settled when the chain ends. It points into the
// definitions of the messages, and so starts over with them.
struct ViewedBatch {
    std::vector<ClientNotification*> notes;
};

// One batch for all rows, since each message in a chain is reported by its own row and the last of
// them settles the whole batch.
std::vector<ClientNotification*>& viewedBatch() {
    return immortal<ViewedBatch>().notes;
}

// How a kind of message appears: the row's icon, its mail type, and the text key for the button
// inside the opened message.
struct Look {
    const char* icon;
    const char* mailType;
    const char* buttonKey;
};

Look lookOf(const ClientNotification& note) {
    switch (note.notificationType) {
    case N::NotificationType_UNLOCK_HOLE: return {"life", InboxEntry::MESSAGE_AUTOMATIC, "OKAY"};
    case N::NotificationType_UNLOCK_CHEEVO: return {"cheevo", InboxEntry::MESSAGE_AUTOMATIC_CHEEVO, "CHECK_EM_OUT"};
    case N::NotificationType_NEW_MAILBOX: return {"mail", InboxEntry::MESSAGE_AUTOMATIC, "GOTCHA"};
    case N::NotificationType_PURCHASE_SUCCESSFUL: return {"mail", InboxEntry::MESSAGE_AUTOMATIC_PURCHASE, "OKAY"};
    case N::NotificationType_FEATURE_UNLOCK: return {"mail", InboxEntry::MESSAGE_AUTOMATIC, "CHECK_EM_OUT"};
    case N::NotificationType_DAILY_CHALLENGE_REPORT: return {"daily", InboxEntry::MESSAGE_AUTOMATIC_DAILY, "GET_TO_IT"};
    case N::NotificationType_ONBOARD: return {"mail", InboxEntry::MESSAGE_AUTOMATIC_ONBOARD, "OKAY"};
    case N::NotificationType_TOURNAMENT_ENDED:
        return {"event", InboxEntry::MESSAGE_TOURNAMENT_ENDED, "MAIL_TOURNAMENT_END_ACTION"};
    // A kind without a case of its own looks like plain mail, so a new kind still gives a usable
    // row.
    default: return {"mail", InboxEntry::MESSAGE_AUTOMATIC, "OKAY"};
    }
}

// Two features share the achievements type, and a name not listed here falls back to the plain
// automatic one.
const char* featureMailType(const std::string& feature) {
    if (feature == "cheevo" || feature == "vedivor") return InboxEntry::MESSAGE_AUTOMATIC_CHEEVO;
    if (feature == "daily") return InboxEntry::MESSAGE_AUTOMATIC_DAILY;
    if (feature == "stickems") return InboxEntry::MESSAGE_AUTOMATIC_STICKEMS;
    if (feature == "boosts") return InboxEntry::MESSAGE_AUTOMATIC_WIBOOSTS;
    if (feature == "dovavivu") return InboxEntry::MESSAGE_AUTOMATIC_TOURNEE;
    return InboxEntry::MESSAGE_AUTOMATIC;
}

// An achievement message shows the achievement's name. Others show the sub-header, or the body
// text when there is no sub-header.
std::string rowMessage(const ClientNotification& note) {
    if (note.notificationType == N::NotificationType_UNLOCK_CHEEVO)
        return note.notificationData["achievementName"].asString();
    return note.subHeaderText.empty() ? note.bodyText : note.subHeaderText;
}

// For an unlocked feature the type depends on which feature it is, so the one in lookOf is passed
// over and only its icon and button text are used.
std::string mailTypeOf(const ClientNotification& note) {
    if (note.notificationType == N::NotificationType_FEATURE_UNLOCK)
        return featureMailType(note.notificationData["featureName"].asString());
    return lookOf(note).mailType;
}

// The name that MailEntryDialog shows for today's daily prize, and its count.
std::pair<std::string, int> dailyPrize() {
    // There may be no prize today, which gives a count of 0. A prize of a kind not named below is
    // identified by its item ID as text, so item 12 becomes "12".
    const msg::Prize* prize = PlayerItems::getDailyReward();
    if (!prize) return {"", 0};
    switch (prize->type()) {
    case msg::Prize::LIVES: return {"lives", prize->quantity()};
    case msg::Prize::COINS: return {"coins", prize->quantity()};
    case msg::Prize::STAR: return {"stars", prize->quantity()};
    default: return {std::to_string(prize->item_id()), prize->quantity()};
    }
}

} // namespace

// Keeps a pointer to the note, which the shared batch later holds too, so the note must outlive
// both the row and the chain it is viewed in.
ClientNotificationEntry::ClientNotificationEntry(MailDialog& mailbox, ClientNotification& note)
    : InboxEntry(mailbox, mailTypeOf(note), SENDER_AUTOMATED, lookOf(note).icon, note.headerText, rowMessage(note),
                 ClientNotifications::hasViewed(note.ID), note.ID)
    , _note(&note)
    , _buttonText(L[lookOf(note).buttonKey]) {
    // Only feature and daily messages get an action; for other kinds the opened message is handed
    // an empty one.
    if (note.notificationType == N::NotificationType_FEATURE_UNLOCK)
        _action = featureAction(note.notificationData["featureName"].asString());
    if (note.notificationType == N::NotificationType_DAILY_CHALLENGE_REPORT) {
        _action = [this] { runAction([] { DailyScreens::port().play(); }); };
    }
    if (hasRead() && iconStyle() == "mail") setIconStyle("mail_read");
    createButton(L["READ"], {this, &ClientNotificationEntry::open});
    if (hasRead()) createCheckMark();
}

// Gives the action for a feature's button, or an empty one for a name without a case. Each action
// captures this row, which is why cleanup drops it.
Callback<> ClientNotificationEntry::featureAction(const std::string& feature) {
    if (feature == "vedivor") return [this] { runAction([] { AchievementScreens::port().showAchievements(); }); };
    if (feature == "daily") return [this] { runAction([] { DailyScreens::port().play(); }); };
    if (feature == "stickems") return [this] { runAction([] { CollectionScreens::port().showCollections(); }); };
    if (feature == "dovavivu") return [this] { runAction([] { NotificationDisplay::openTournamentDialog(); }); };
    if (feature == "boosts") {
        return [this] {
            runAction([] { BoostScreens::port().showPerkBuffDialog({}); });
            // Only this action also closes the mailbox, after the boosts have been asked for. The
            // mailbox may be gone by now, hence the test.
            if (const auto box = mailbox()) box->close();
        };
    }
    return {};
}

// What a message's button starts also takes the message away once it has been seen.
void ClientNotificationEntry::runAction(Callback<> action) {
    // Only marks the note. The deletion itself waits for onViewed, which settles it with the rest
    // of the chain.
    _note->deleteAfterViewing = true;
    action();
}

// Shows the message in the dialog that fits its kind, and each of these dialogs gets onViewed as
// its last callback. Without a mailbox nothing happens, and the message stays unread.
void ClientNotificationEntry::open() {
    const auto box = mailbox();
    if (!box) return;
    markMessageRead();
    box->setCurrentMessageDisplayed(this);
    const ClientNotification& note = *_note;
    const Callback<> viewed{this, &ClientNotificationEntry::onViewed};
    if (note.notificationType == N::NotificationType_FEATURE_UNLOCK) {
        MailEntryDialog::showFeatureUnlock(note.notificationData["featureName"].asString(), note.headerText,
                                           note.subHeaderText, note.bodyText, _buttonText, _action, viewed);
    } else if (note.notificationType == N::NotificationType_DAILY_CHALLENGE_REPORT) {
        // Read from the player's state at this moment and not from the message, so an older report
        // shows the prize that is current when it is opened.
        const auto [prize, quantity] = dailyPrize();
        MailEntryDialog::showMessageWithPrize(note.headerText, note.subHeaderText, note.bodyText, _buttonText, _action,
                                              prize, quantity, viewed);
    } else {
        MailEntryDialog::showBasic(note.headerText, note.subHeaderText, note.bodyText, _buttonText, _action, "",
                                   viewed);
    }
    if (iconStyle() == "mail") setIconStyle("mail_read");
}

// Collects messages while the player steps from one to the next, and settles them all when the
// chain ends: those marked for deletion go, the others are recorded as viewed.
void ClientNotificationEntry::onViewed() {
    createCheckMark();
    auto& batch = viewedBatch();
    // Stepping back to a message within one chain doesn't add it twice. Opened again after its
    // batch was settled, it is added anew, so an action chosen only then can still delete it.
    if (!std::exchange(_viewed, true) || std::ranges::find(batch, _note) == batch.end()) batch.push_back(_note);
    // Settling in the middle of a chain would rebuild the mailbox's list while the player is still
    // stepping through its rows.
    if (MailEntryDialog::isChaining()) return;

    bool deleted = false;
    // Takes the notes out of the shared batch first, so the next chain starts empty.
    for (ClientNotification* note : std::exchange(batch, {})) {
        if (note->deleteAfterViewing) {
            ClientNotifications::deleteNotification(note->ID);
            deleted = true;
        } else {
            ClientNotifications::addNotificationViewed(note->ID);
        }
    }
    // Rebuilt only when a message has gone, and not for a mailbox that is closing. Messages that
    // were merely viewed keep their row, which already has its check mark. Nothing after this uses
    // the row, which the rebuild may replace.
    if (const auto box = mailbox(); box && deleted && !box->isClosing()) box->rebuildMesssageList();
    TopBar::port().updateLifeMessages();
}

void ClientNotificationEntry::cleanup() {
    // Dropped before the base class cleans up, since the action points back to this row.
    _action = {};
    InboxEntry::cleanup();
}
