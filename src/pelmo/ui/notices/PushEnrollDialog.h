// Asks the player to turn on push notifications.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class PushEnrollDialog : public NewDialogBase {
public:
    // Three general invitations, and the one that comes before a message to a friend.
    static constexpr int PUSH_DIALOG_MESSAGE_1 = 1;
    static constexpr int PUSH_DIALOG_MESSAGE_2 = 2;
    static constexpr int PUSH_DIALOG_MESSAGE_3 = 3;
    static constexpr int PUSH_DIALOG_MESSAGE_4 = 4;

    // Asks only a player who has not agreed yet, and only when the settings say so; otherwise it registers unasked.
    // The closure runs in every case.
    static void showDialog(int messageType, const Callback<>& closure = {}, const std::string& friendName = {});
    static void debugShow(int messageType, const Callback<>& onShow = {});

    explicit PushEnrollDialog(int messageType, std::string friendName = {}, const Callback<>& closure = {});

    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    void confirm();

    int _messageType;
    std::string _friendName;
    Callback<> _closure;
};
