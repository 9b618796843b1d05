// The pop-up by which the screens of tournaments and seasons say that something cannot be done.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class NewTournamentErrorPopup : public NewDialogBase {
public:
    enum Kind {
        TOURNAMENT_ERROR_CANNOT_PLAY = 1,
        TOURNAMENT_ERROR_OFFLINE,
        TOURNAMENT_ERROR_NOT_CONNECTED,
        TOURNAMENT_ERROR_NOT_SIGNED_IN,
        TOURNAMENT_ERROR_CANNOT_SUBMIT,
        TOURNAMENT_ERROR_SUBMITTING,
        TOURNAMENT_GENERAL_CONNECTION_ERROR,
    };

    explicit NewTournamentErrorPopup(Kind errorType);

    // Shows one at once, never through the queue. `onClose` runs as it begins to leave.
    static void open(Kind errorType, const Callback<>& onClose = {});

    // Taken away unread, as with the screen beneath it, it is told again in a message box at the next calm.
    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;

    Kind _errorType;
};
