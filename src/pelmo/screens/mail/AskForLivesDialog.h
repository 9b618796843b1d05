// Lists the friends who may be asked for a life now.
#pragma once

#include "pelmo/screens/mail/AskInviteDialogBase.h"

class AskForLivesDialog : public AskInviteDialogBase {
public:
    // Unless one is open or queued.
    static void showUnique(bool closeOnAsking = false);
    // The one that is open or queued, or empty.
    static Ref<AskForLivesDialog> instance();

    explicit AskForLivesDialog(bool closeOnAsking = false);

private:
    void createDialogElements() override;
    FriendsList::List buildFriendsList() const override;
    std::string noFriendsMessage() const override;
};
