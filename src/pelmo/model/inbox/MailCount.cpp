// What the mailbox holds, counted from the lists that its rows come from.
#include "pelmo/model/inbox/MailCount.h"

#include "messages/proto/gifts.pb.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/ServerState.h"

#include <algorithm>

namespace MailCount {

Tally tally() {
    // A gift whose other party is no known friend has no row, and counts for nothing.
    const int gifts =
        static_cast<int>(PlayerItems::getGiftsSentToMe().size() + PlayerItems::getGiftsRequestedFromMe().size());
    // One listing of the game's messages for both figures, as it may add one that has just come due.
    const std::vector<std::string> messages = ClientNotifications::getClientNotifications();
    const auto unreadMessages =
        std::ranges::count_if(messages, [](const std::string& id) { return !ClientNotifications::hasViewed(id); });
    return {
        .entries = gifts + static_cast<int>(Inbox::getNotifications().size() + messages.size()),
        .unread = gifts + Inbox::getNumUnreadNotifications() + static_cast<int>(unreadMessages),
    };
}

} // namespace MailCount
