// A row of the server's notifications: a prize to claim, a message, or a friend's words, by its message data.
#include "base/Text.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MailRows.h"
#include "pelmo/topbar/NotificationDisplay.h"
#include "platform/Clock.h"
#include "zeph/Util.h"

#include <ctime>

namespace {

constexpr int PICTURE_SIZE = 50;
constexpr int64_t DAY_MS = 86'400'000;

std::string shown(const std::string& text) {
    return LocalizedStrings::localizeRemoteString(Util::unescapeMessageString(text));
}

// The first of the two that shows anything once read: one that no longer reads, as a string key's text cut short,
// gives way to the other, as the mailbox's choice of the letters it lists does.
std::string firstShown(const Value& data, const char* key, const char* fallback) {
    if (!LocalizedStrings::showsRemoteString(Util::unescapeMessageString(data[key].asString()))) {
        return shown(data[fallback].asString());
    }
    return shown(data[key].asString());
}

// Read as local time; nothing for a text of another form.
std::optional<int64_t> parseLocalDate(const std::string& text) {
    std::tm when{};
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &when.tm_year, &when.tm_mon, &when.tm_mday, &when.tm_hour,
                    &when.tm_min, &when.tm_sec, &rest) != 6) {
        return std::nullopt;
    }
    when.tm_year -= 1900;
    when.tm_mon -= 1;
    when.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&when);
    if (seconds == -1) return std::nullopt;
    return static_cast<int64_t>(seconds) * 1000;
}

} // namespace

std::string NotificationEntry::expiryText(const std::string& date, int64_t now) {
    const auto expiry = parseLocalDate(date);
    if (!expiry) return {};
    const int64_t left = *expiry - now;
    const int64_t days = left <= 0 ? 0 : (left + DAY_MS - 1) / DAY_MS;
    return days > 1 ? L("WOG_EXPIRES_IN_DAYS", {{"days", days}}) : L["WOG_EXPIRES_TODAY"];
}

NotificationEntry::NotificationEntry(MailDialog& mailbox, Inbox::Entry notification)
    : NotificationEntry(mailbox, notification, Inbox::dataOf(*notification)) {}

NotificationEntry::NotificationEntry(MailDialog& mailbox, Inbox::Entry notification, const Value& data)
    : InboxEntry(mailbox, MESSAGE_NOTIFICATION, SENDER_WIZZLE_TEAM,
                 Inbox::hasViewedNotification(notification->id()) ? "mail_read" : "mail",
                 firstShown(data, "title", "header"), firstShown(data, "subject", "body"),
                 Inbox::hasViewedNotification(notification->id()), std::to_string(notification->id()))
    , _notification(std::move(notification)) {
    std::string style = iconStyle();
    if (data["gift_type"].isSet()) {
        _isPrize = true;
        style = data["gift_type"].asInt() == 4 ? "life" : "prize";
        setSortPriority(SORT_PRIORITY_PRIZE_HIGH);
        _isBuffPrize = data["gift_amount"].asInt() > 0 && BuffDefHandler::isBuff(data["gift_type"].asInt());
    }
    if (data["p2pID"].isSet()) {
        style = "friend";
        setSenderType(data["p2pID"].asString());
    }
    if (data["extra"].asString() == "collection_prize") style = "prize";
    if (data["icon"].isSet() && !data["icon"].asString().empty()) style = data["icon"].asString();
    setIconStyle(style);
    if (const std::string expiry = data["expire_date"].asString(); !expiry.empty()) {
        setExpiryDate(expiry);
        // The time left is the point of the line, and is never cut short.
        if (const std::string text = expiryText(expiry, platform::Clock::epochMilliseconds()); !text.empty())
            setMessageText(text, true);
    }
    setStartDate(data["start_date"].asString());
    setEndDate(data["end_date"].asString());

    createButton(L[_isBuffPrize ? "ACCEPT" : "READ"], {this, &NotificationEntry::open});
    if (data.has("claimed")) showClaimed(data);
    if (data["p2pID"].isSet()) {
        if (const auto person = FriendsList::getFriendByZezeID(data["p2pID"].asString())) {
            person->getProfilePic(PICTURE_SIZE, {this, &InboxEntry::addProfilePic});
        }
    }
}

void NotificationEntry::showClaimed(const Value& data) {
    createButton(L[data.has("activated") && _isBuffPrize ? "BUFF_ACTIVATED" : "PRIZE_CLAIMED"],
                 {this, &NotificationEntry::open});
    // Greyed as a claimed life is beside it, though it still opens the message.
    if (button()) button()->showDone();
    createCheckMark();
}

void NotificationEntry::open() {
    const auto box = mailbox();
    if (!box) return;
    markMessageRead();
    box->setCurrentMessageDisplayed(this);
    createCheckMark();
    NotificationDisplay::displayNotification(_notification, {this, &NotificationEntry::onDisplayed});
}

void NotificationEntry::onDisplayed() {
    if (cleanedUp()) return;
    const Value data = Inbox::dataOf(*_notification);
    if (_isPrize && data.has("claimed")) {
        if (!messageText().empty()) setMessageText(L["NOTIFICATION_PRIZE_CLAIMED"]);
        showClaimed(data);
    }
    if (iconStyle() == "mail") setIconStyle("mail_read");
}
