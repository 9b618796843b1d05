// Lists the friends who may be asked for a life now.
#include "pelmo/screens/mail/AskForLivesDialog.h"

#include "pelmo/core/LocalizedStrings.h"

#include <set>

namespace {

// Fills the ticking dialog with friends who can be asked for a life, and keeps at most one such
// dialog in use through showUnique. Fetching starts once the elements exist, and the base class
// builds the rows when onGotFriends is called. The weak reference follows the newest dialog
// without keeping it alive.
WeakRef<AskForLivesDialog> latest;

} // namespace

void AskForLivesDialog::showUnique(bool closeOnAsking) {
    if (!instance()) make<AskForLivesDialog>(closeOnAsking)->show();
}

Ref<AskForLivesDialog> AskForLivesDialog::instance() {
    const auto dialog = latest.lock();
    // A dialog that is closing counts as gone, so a new one can be shown before the old has left.
    return dialog && !dialog->isClosing() ? dialog : Ref<AskForLivesDialog>();
}

AskForLivesDialog::AskForLivesDialog(bool closeOnAsking)
    : AskInviteDialogBase(L["ASK_FOR_LIVES"], L["ASK_NOW"], closeOnAsking) {
    _hudState = make<HUDState>(this, true, false, false, false, false);
    latest = this;
}

void AskForLivesDialog::createDialogElements() {
    AskInviteDialogBase::createDialogElements();
    // Only friends whose progress is known may be asked: right after a login it comes after them, and is waited for.
    FriendsList::refreshFriends({this, [this] {
                                     if (!FriendsList::awaitsProgress()) return onGotFriends();
                                     FriendsList::refreshFriendProgress({this, [this] { onGotFriends(); }});
                                 }});
}

FriendsList::List AskForLivesDialog::buildFriendsList() const {
    FriendsList::List friends;
    std::set<std::string> listed;
    for (const auto& [id, person] : FriendsList::getGameFriendsWithProgress()) {
        if (!person->canRequestLifeFrom()) continue;
        friends.push_back(person);
        // Both IDs are noted because the second pass may know the same person by either one, and
        // would otherwise list them twice.
        listed.insert({person->zezeID(), person->fbuid()});
    }
    listed.erase("");
    for (const auto& [id, person] : FriendsList::getFriends(false)) {
        if (person->canRequestLifeFrom() && !listed.contains(person->zezeID()) && !listed.contains(id))
            friends.push_back(person);
    }
    return friends;
}

std::string AskForLivesDialog::noFriendsMessage() const {
    return L["ALREADY_USED_LIFE_REQUESTS"];
}
