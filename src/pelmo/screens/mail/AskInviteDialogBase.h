// A list of friends to tick, and a button that asks each of them for a life.
#pragma once

#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class FriendListEntry;

class AskInviteDialogBase : public NewDialogBase {
public:
    // A longer list is thinned out at random, though by no more than a hundred.
    static constexpr int MAX_FRIENDS = 30;

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

protected:
    AskInviteDialogBase(const std::string& title, const std::string& actionButtonCaption, bool closeOnAsking);

    void createDialogElements() override;
    // For the subclass, when the friends that it lists have been fetched.
    void onGotFriends();
    virtual FriendsList::List buildFriendsList() const = 0;
    virtual std::string noFriendsMessage() const = 0;

private:
    void onDialogReady() override;
    void onFriendsListReady();
    FriendsList::List checkedFriends() const;
    void onTileCheckStateChanged();
    void onSelectAllUpdated(bool checked);
    void updateButton();
    void onClickRequest();
    void executeRequests(const FriendsList::List& friends);
    void onInviteSent(const Ref<FriendData>& person, const ServerError* error);

    std::string _actionButtonCaption;
    bool _closeOnAsking;
    bool _friendsLoaded = false;
    size_t _numRequestsWaiting = 0;
    Ref<NewDialogScrollComponent> _scrollComponent;
    std::vector<Ref<FriendListEntry>> _scrollItems;
    Ref<StretchableButton> _inviteButton;
    Ref<NewCheckBox> _selectAllCheckbox;
};
