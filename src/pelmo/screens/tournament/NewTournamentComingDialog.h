// The splash for the time between events: the one that has ended, and a countdown to the next.
#pragma once

#include "pelmo/screens/tournament/NewTournamentSplashScreen.h"

class TournamentEvent;

class NewTournamentComingDialog : public NewTournamentSplashScreen {
public:
    explicit NewTournamentComingDialog(int frame = 1);
    ~NewTournamentComingDialog() override;

    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    NewDialogModList eventTexts() const;
    // A button with an icon, which opens a pop-up about the last event.
    void addPopupButton(const std::string& tag, const char* captionKey, const char* analyticsDetail,
                        Ref<NewDialogBase> (*makePopup)(const Ref<TournamentEvent>&));
    void updateCountdown();

    // Either may be empty.
    Ref<TournamentEvent> _lastEvent;
    Ref<TournamentEvent> _nextEvent;
    Ref<GlimTextRendered> _countdown;
};
