// The server's notifications to the player, and how often each has been read.
#include "pelmo/model/inbox/Inbox.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Log.h"
#include "messages/Meanings.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TextMeanings.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/Util.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr char VIEWED_KEY[] = "NotificationsViewed";

struct InboxState {
    std::vector<Inbox::Entry> notifications;
    // By id.
    Value notificationsViewed = Value::Object();
};

InboxState& state() {
    return immortal<InboxState>();
}

// What a letter says: its bodies are a letter's, the pushed message that it came as a letter's data, and every other
// text (a header, a sub-header, a footer, a button, a picture's name) a title's.
void boundTexts(Value& data) {
    for (auto& [key, text] : data.editMembers()) {
        if (!text.isString()) continue;
        const TextMeaning::Length most = key == "body" || key == "body2" || key == "message" ? TextMeaning::LETTER
                                         : key == "push"                                     ? TextMeaning::LETTER_DATA
                                                                                             : TextMeaning::TITLE;
        if (text.asString().size() > most) text = TextMeaning::within(text.asString(), most);
    }
}

// Whether a row of the letter would show a header, a message or a prize. A header of the form "L[KEY]{...}" that was
// cut as too long no longer reads whole, and shows nothing.
bool saysAnything(const Value& data) {
    if (data["gift_type"].isSet()) return true;
    return std::ranges::any_of(
        std::initializer_list<const char*>{"title", "header", "subject", "body"}, [&](const char* key) {
            return LocalizedStrings::showsRemoteString(Util::unescapeMessageString(data[key].asString()));
        });
}

} // namespace

namespace Inbox {

void listenToServer() {
    ServerGate::onPush<msg::Notification>(&addNotification);
}

void setNotifications(const std::vector<msg::Notification>& list) {
    // A player who has read nothing must not inherit the counts of the one before.
    const Value& stored = LocalStorage::Data()[VIEWED_KEY];
    state().notificationsViewed = stored.isObject() ? stored : Value(Value::Object());
    for (const auto& notification : list) addNotification(notification);
}

void addNotification(const msg::Notification& notification) {
    if (!saysAnything(dataOf(notification))) {
        return Log::warning(
            fmt::format("Left out of the mailbox: notification {} says nothing that can be shown", notification.id()));
    }
    const auto entry = std::make_shared<msg::Notification>(notification);
    std::erase_if(state().notifications, [&](const Entry& held) { return held->id() == entry->id(); });
    state().notifications.push_back(entry);
    TopBar::port().updateLifeMessages();
}

void addPush(const Value& data) {
    const auto entry = std::make_shared<msg::Notification>();
    entry->set_id(data["from"].asInt());
    entry->set_type(PUSH_NOTIFICATION);
    entry->set_message_data(
        Json::write(Value::Object{{"body", data["message"]}, {"title", ""}, {"push", Json::write(data)}}));
    state().notifications = {entry};
    TopBar::port().updateNotificationStrip();
}

const std::vector<Entry>& getNotifications() {
    return state().notifications;
}

bool hasNotifications() {
    return !state().notifications.empty();
}

Entry getNotificationByReplyId(int id) {
    for (const Entry& entry : state().notifications) {
        if (entry->id() == id) return entry;
    }
    return nullptr;
}

Value dataOf(const msg::Notification& notification) {
    if (auto data = Json::parse(notification.message_data()); data && data->isObject()) {
        // What a letter gives and names is brought into what it can mean: an amount that a prize screen shows and a
        // buff lasts, a kind of item, an id. A number written as a text is read as the number, as every reader of
        // the data reads it, and a text that is no number as none.
        for (const auto& [key, range] : {std::pair{"gift_amount", Meaning::TOKENS},
                                         {"gift_type", Meaning::ID},
                                         {"id", Meaning::ID},
                                         {"from", Meaning::ID}}) {
            const Value& given = (*data)[key];
            if (given.isNumber() || given.isString()) data->set(key, range.bounded(given.asNumber()));
        }
        boundTexts(*data);
        return *data;
    }
    Log::warning("The data of notification " + std::to_string(notification.id()) + " is not a JSON object");
    return Value::Object();
}

int getNumUnreadNotifications() {
    return static_cast<int>(std::ranges::count_if(
        state().notifications, [](const Entry& entry) { return !hasViewedNotification(entry->id()); }));
}

bool hasViewedNotification(int id) {
    return state().notificationsViewed.has(std::to_string(id));
}

void addNotificationViewed(int id) {
    Value& count = state().notificationsViewed.edit(std::to_string(id));
    count = count.asInt() + 1;
    LocalStorage::Data().set(VIEWED_KEY, state().notificationsViewed);
    LocalStorage::update();
}

void markClaimed(msg::Notification& notification, bool activated) {
    Value data = notification.message_data().empty() ? Value(Value::Object{{"header", ""}}) : dataOf(notification);
    data.set("body", L["NOTIFICATION_PRIZE_CLAIMED"]);
    data.set("claimed", 1);
    if (activated) data.set("activated", 1);
    notification.set_message_data(Json::write(data));
    addNotificationViewed(notification.id());
}

void removeNotification(const Entry& notification) {
    std::erase(state().notifications, Entry(notification));
}

void removeClaimedNotifications() {
    std::erase_if(state().notifications, [](const Entry& entry) { return dataOf(*entry).has("claimed"); });
}

void clearNotifications() {
    state().notifications.clear();
}

} // namespace Inbox
