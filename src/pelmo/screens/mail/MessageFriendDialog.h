// Lets the player send a friend one of three ready-made messages.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class FriendData;

class MessageFriendDialog : public NewDialogBase {
public:
    // Where the friend is on the map, and how the friend's score on a hole compares with the player's.
    static constexpr int FRIEND_MESSAGE_AHEAD = 1;
    static constexpr int FRIEND_MESSAGE_BEHIND = 2;
    static constexpr int FRIEND_MESSAGE_SAME = 3;
    static constexpr int FRIEND_MESSAGE_LEADER_NOT_COMPLETED = 4;
    static constexpr int FRIEND_MESSAGE_LEADER_HIGHER = 5;
    static constexpr int FRIEND_MESSAGE_LEADER_LOWER = 6;

    using NewDialogBase::show;
    // A hole id of 0 is the player's current hole. `onClose` also runs when the dialog cannot be shown.
    static void show(int messageType, const Ref<FriendData>& recipient, int holeID, const Callback<>& onClose = {});

    MessageFriendDialog(int messageType, Ref<FriendData> recipient, int holeID);

private:
    void createDialogElements() override;
    void addRow(int row);
    void select(int row);
    void onSend();
    void onEnrolmentEnded();
    void send();

    int _messageType;
    Ref<FriendData> _recipient;
    std::vector<std::string> _texts;
    std::vector<Component> _checks;
    std::optional<int> _selected;
    Ref<StretchableButton> _button;
    // The send is waiting for the push registration.
    bool _pending = false;
};
