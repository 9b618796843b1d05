// Announces the event that is on, and leads to its dashboard or straight into its next hole.
#pragma once

#include "pelmo/screens/tournament/NewTournamentSplashScreen.h"

class HoleDescriptor;
class TournamentEvent;

class NewTournamentLiveDialog : public NewTournamentSplashScreen {
public:
    // Made while no event is on, it says so when shown, and closes unseen.
    explicit NewTournamentLiveDialog(bool gotoDashboard = false, int frame = 2);
    ~NewTournamentLiveDialog() override;

    void show(const Callback<>& onShow = {}) override;
    void onClickClose() override;
    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    void createDialogElements() override;
    void addPlayButton();

    void onClickLeaders();
    void onClickBelowMin();
    void onClickPlay();
    void goToDashboard();
    void play();
    void onRefillComplete(int cost);
    void startGameAndCleanup();
    void sendClosedEvent(bool exited);

    bool _gotoDashboard;
    Ref<TournamentEvent> _currentEvent;
    Ref<TournamentEvent> _lastEvent;
    Ref<HoleDescriptor> _holeDesc;
    Ref<StretchableButton> _leadersButton;
    Ref<StretchableButton> _playButton;
    bool _startingGame = false;
    bool _sentClosedEvent = false;
};
