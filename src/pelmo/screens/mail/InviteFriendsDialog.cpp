// Lists the Facebook friends who do not play yet.
#include "pelmo/screens/mail/InviteFriendsDialog.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/native/EventUtils.h"

#include <set>

void InviteFriendsDialog::showUnique(const std::string& source, bool closeOnAsking) {
    if (!isActive<InviteFriendsDialog>()) make<InviteFriendsDialog>(source, closeOnAsking)->show();
}

InviteFriendsDialog::InviteFriendsDialog(std::string source, bool closeOnAsking)
    : AskInviteDialogBase(L["FB_INVITE_FRIENDS_TITLE"], L["FB_INVITE_NOW"], closeOnAsking)
    , _source(std::move(source)) {}

void InviteFriendsDialog::createDialogElements() {
    AskInviteDialogBase::createDialogElements();
    // The base has built its elements before the refresh is asked for, and onGotFriends runs when
    // that refresh answers.
    FriendsList::refreshFacebookInvitableFriends({this, [this] { onGotFriends(); }});
    EventUtils::customEvent(_source, 1, "1", "UI", "open", _source, Value::Object{{"invite_sources", "Facebook"}});
}

FriendsList::List InviteFriendsDialog::buildFriendsList() const {
    FriendsList::List friends;
    std::set<std::string> listed;
    for (const auto& [id, person] : FriendsList::getInvitableFriends()) {
        // Entries that share a user ID text yield one row, the first met. A person with progress
        // is turned away before the insert, so such an entry does not use up the ID for a later
        // one without progress.
        if (!person->HasProgress && listed.insert(person->userIDText()).second) friends.push_back(person);
    }
    return friends;
}

std::string InviteFriendsDialog::noFriendsMessage() const {
    return L["NO_FRIENDS_REMAINING"];
}
