// The three kinds of mailbox row: the game's own messages, the server's notifications, and friends' lives.
#pragma once

#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/screens/mail/InboxEntry.h"

#include <memory>

class FriendData;
struct ClientNotification;
struct ServerError;
namespace msg {
class Gift;
}

// A message of ClientNotifications, opened in MailEntryDialog.
class ClientNotificationEntry : public InboxEntry {
public:
    ClientNotificationEntry(MailDialog& mailbox, ClientNotification& note);
    void cleanup() override;

private:
    void open();
    void onViewed();
    void runAction(Callback<> action);
    Callback<> featureAction(const std::string& feature);

    // Owned by the list of definitions, which lives for the run.
    ClientNotification* _note;
    std::string _buttonText;
    Callback<> _action;
    bool _viewed = false;
};

// A notification of the top bar's inbox; its message data decides its look.
class NotificationEntry : public InboxEntry {
public:
    NotificationEntry(MailDialog& mailbox, Inbox::Entry notification);

    // "expire_date" as "2026-01-31 18:00:00", local time, against now in epoch milliseconds.
    static std::string expiryText(const std::string& date, int64_t now);

private:
    // The data is read once: a notification whose data is no JSON object is told of once, and shows as a blank letter.
    NotificationEntry(MailDialog& mailbox, Inbox::Entry notification, const Value& data);
    void open();
    void onDisplayed();
    void showClaimed(const Value& data);

    Inbox::Entry _notification;
    bool _isPrize = false;
    bool _isBuffPrize = false;
};

// A friend's request for a life, answered by sending one, or a friend's life, accepted.
class FriendEntry : public InboxEntry {
public:
    FriendEntry(MailDialog& mailbox, Ref<FriendData> person, msg::Gift& gift);
    void cleanup() override;

private:
    void send();
    void sendLife(bool withFlight);
    void onSent(const ServerError* error, bool withFlight);
    void accept();
    void handleAcceptGiftCallback(const ServerError* error);
    void flyHeartToLives(bool full);
    void flyHeartToFriend(const Callback<>& onDone);
    void endFlight(bool full);
    msg::Gift* gift() const;

    Ref<FriendData> _person;
    int _giftID;
    Ref<GlimImage> _heart;
    Ref<GlimTexture> _heartTexture;
};
