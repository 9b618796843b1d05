// The pop-up with the five leaders of each tournament of an event, and the player's own standing.
#pragma once

#include "pelmo/model/tournaments/NewLeaderboardCache.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class TournamentEvent;

class NewTournamentLeaderboard : public NewDialogBase {
public:
    // Without an event it shows the current one, else the last; one of the three must exist.
    NewTournamentLeaderboard();
    explicit NewTournamentLeaderboard(Ref<TournamentEvent> event);
    ~NewTournamentLeaderboard() override;

    void show(const Callback<>& onShow = {}) override;
    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    void onDialogReady() override;

    int numTournaments() const;
    Ref<Tournament> tournament() const;
    void step(int direction);
    void load();
    void setLoading(bool loading);
    void onLeadersLoaded(const NewLeaderboardCache::Rows* list);
    NewDialogModList blankRows() const;
    NewDialogModList placeholderRows() const;
    NewDialogModList filledRows(const NewLeaderboardCache::Rows& list) const;
    void onTimer();

    Ref<TournamentEvent> _event;
    int _index = 0;
    bool _loading = false;
    Component _panel;
    Component _note;
    Component _leaders;
    Ref<GlimTextRendered> _timeText;
    Ref<ButtonBase> _leftButton;
    Ref<ButtonBase> _rightButton;
};
