// The dialogs about friends.
#include "gallery/Screen.h"
#include "messages/proto/gifts.pb.h"
#include "pelmo/screens/mail/AskForLivesDialog.h"
#include "pelmo/screens/mail/GiftFriendDialog.h"
#include "pelmo/screens/mail/InviteFriendsDialog.h"
#include "pelmo/screens/mail/MessageFriendDialog.h"
#include "pelmo/screens/mail/NewPlayerProfileDialog.h"

namespace {

// Makes a friend outside FriendsList, for dialogs that are handed their person directly. The id is
// the name behind an exclamation mark: "Chip" becomes "!Chip".
Ref<FriendData> someone(const std::string& name) {
    return make<FriendData>(Value::Object{{"zezeId", "!" + name}, {"displayName", name}});
}

const Screen ask("friends-ask", [] {
    Value::Array users;
    // The loop variable is a std::string because "!" + name would not compile with two plain
    // literals.
    for (const std::string name : {"Birdie Malone", "Wilhelmina Wedge", "Chip"}) {
        users.emplace_back(Value::Object{{"zezeId", "!" + name}, {"displayName", name}});
    }
    // The list has to be filled first: the loop below walks it to give each friend some progress,
    // and the dialog is opened without being passed any people.
    FriendsList::initFriends(users);
    for (const auto& [id, person] : FriendsList::getFriends()) {
        msg::PlayerProgress progress;
        // The length of the id spreads the times: 5 characters give 1e8 and 17 give 3.4e8.
        progress.set_time_since_played(2e7 * static_cast<double>(id.size()));
        person->updateProgress(progress);
    }
    AskForLivesDialog::showUnique();
});
const Screen invite("friends-invite", [] { InviteFriendsDialog::showUnique("invite_mail"); });
const Screen gift("friends-gift", [] {
    msg::Gift request;
    request.set_type(msg::Gift::LIVES);
    request.set_quantity(1);
    GiftFriendDialog::show(false, someone("Chip"), request);
});
const Screen message("friends-message", [] {
    MessageFriendDialog::show(MessageFriendDialog::FRIEND_MESSAGE_BEHIND, someone("Birdie Malone"), 0);
});
const Screen profile("friends-profile", [] {
    NewPlayerProfileDialog::Show({someone("Birdie Malone"), someone("Chip")}, NewPlayerProfileDialog::Mode::FromMap);
});

} // namespace
