// Lists the Facebook friends who do not play yet. An invitation is a request for a life.
#pragma once

#include "pelmo/screens/mail/AskInviteDialogBase.h"

class InviteFriendsDialog : public AskInviteDialogBase {
public:
    // Unless one is open.
    static void showUnique(const std::string& source, bool closeOnAsking = false);

    // The source tells analytics who opened it.
    explicit InviteFriendsDialog(std::string source, bool closeOnAsking = false);

private:
    void createDialogElements() override;
    FriendsList::List buildFriendsList() const override;
    std::string noFriendsMessage() const override;

    std::string _source;
};
