// Mailbox records as the server sends them, for the mailbox's tests and the gallery's pictures of it.
#pragma once

#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/model/inbox/Inbox.h"

#include <string>

namespace mail_records {

inline msg::UserID idOf(const std::string& id) {
    msg::UserID user;
    user.set_user_id_type(msg::UserID::ZEZEID);
    user.set_user_id(id);
    return user;
}

// A life from one player to another.
inline msg::Gift gift(int id, const std::string& from, const std::string& to, msg::Gift::GiftState state) {
    msg::Gift record;
    record.set_gift_id(id);
    record.set_type(msg::Gift::LIVES);
    record.set_quantity(1);
    record.set_state(state);
    *record.mutable_player_from() = idOf(from);
    *record.mutable_player_to() = idOf(to);
    return record;
}

// A message of the game's own, with its JSON data.
inline msg::Notification notification(int id, const std::string& data) {
    msg::Notification record;
    record.set_id(id);
    record.set_type(Inbox::SYSTEM_NOTIFICATION);
    record.set_message_data(data);
    return record;
}

} // namespace mail_records
