// The mailbox and the dialogs about friends.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <optional>
#include <string>
#include <vector>

class FriendData;

class MailScreens : public Port<MailScreens> {
public:
    virtual bool hasUnclaimedGifts() { return false; }
    // Tells whether it was left by its close button.
    virtual void showMailbox(const Callback<bool>& onClose) { onClose(true); }
    // Unless one is open.
    virtual void queueMailbox() {}
    // Of the open mailbox, for ChainableDialog's arrows. A step is marked again before its row is clicked.
    virtual bool previousMessageAvailable() { return false; }
    virtual bool nextMessageAvailable() { return false; }
    virtual void gotoPreviousMessage() {}
    virtual void gotoNextMessage() {}
    virtual void queueAskForLives() {}
    // InviteFriendsDialog; `onShow` runs when it has dropped in.
    virtual void showInviteFriends(const std::string& /*source*/, const Callback<>& onShow) { onShow(); }
    // The same dialog, which then closes after asking.
    virtual void queueAskForLivesOnce(const Callback<>& onClose) { onClose(); }
    virtual void showOwnProfile() {}

    // NewPlayerProfileDialog's cards in message mode 1, with the leaderboard of a hole if one is given.
    virtual void showProfilesFromMap(const std::vector<Ref<FriendData>>& /*people*/, std::optional<int> /*holeID*/) {}
    // The same for one player, in profile mode 2.
    virtual void showProfileFromLeaderboard(const Ref<FriendData>& /*player*/, int /*holeID*/) {}
    // Tells whether any card was showing.
    virtual bool closeProfiles() { return false; }

    // AskForLivesDialog exists.
    virtual bool askForLivesOpen() { return false; }
    struct Letter {
        std::string header, subheader, body, subheader2, body2, footer, button, image;
    };
    // MailEntryDialog, split when there is a `body2`. `onRead` is for its button and for its closing.
    virtual void showLetter(const Letter& /*letter*/, const Callback<>& onRead) { onRead(); }
};
