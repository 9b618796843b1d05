// The home screen of a tournament event: its ladder of holes, its standings and the player's prize.
#pragma once

#include "pelmo/model/tournaments/NewLeaderboardCache.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/screens/tournament/MedalFlight.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class HoleLadder;

// Its jobs are in dashboard/, one to a file.
class NewTournamentDashboard : public NewDialogBase {
public:
    // `gameOver` is the result of the hole just played. With `showInfo` the rules open on top at once.
    explicit NewTournamentDashboard(Ref<CourseDescriptor> course, std::optional<TournamentResult> gameOver = {},
                                    bool showInfo = false);
    ~NewTournamentDashboard() override;

    // The one made last, until it closes.
    static Ref<NewTournamentDashboard> instance();

    // From a point in viewport pixels into the open dashboard. The callbacks run at the first and the last landing;
    // both at once when there is nowhere to land, or a flight of that kind is under way.
    static void flyMedalsToLeaderboard(Point startPoint, int numMedals, const Callback<>& onStartedFunc = {},
                                       const Callback<>& onCompleteFunc = {});
    static void flySeasonPointsToLeaderboard(Point startPoint, int numSeasonPoints, int iconID,
                                             const Callback<>& onStartedFunc = {},
                                             const Callback<>& onCompleteFunc = {});

    // Offline, or without an event to show, it says so and closes unseen.
    void show(const Callback<>& onShow = {}) override;
    // Hands out a waiting hole prize first.
    void onClickClose() override;
    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    // ---- Coming and going

    int firstLadderHole() const;
    void showAfterDataReady(const Callback<>& onShow);
    void onDialogReady() override;
    bool tournamentValid() const;
    void lockDialog() { setInteractive(false); }
    void unlockDialog() { setInteractive(!_startingHole); }
    void onTimer();

    // ---- DashboardLayout.cpp

    void prepareDialogElements() override;
    void createDialogElements() override;
    void createLadderPanel();
    void createHeaderLights();
    void createPlayButton();
    void createEndedPanel(int zindex = -1);
    void updateProgressTournamentOver();

    // ---- DashboardStandings.cpp

    void createStandingsPanels();
    void startSpinner();
    void stopSpinners();
    void requestStandings();
    void onLeadersLoaded(const NewLeaderboardCache::Rows* leaderList);
    void updateLeaderboard(const NewLeaderboardCache::Rows* leaderList);
    void markOwnRow(NewDialogModList& mods);
    void updatePrizePanel();
    void onClickLeaders();
    void onClickPrizes();
    void openFrom(const Ref<StretchableButton>& button, const char* eventName, const Ref<NewDialogBase>& popup);
    Point medalPlace(int row);

    // ---- DashboardResult.cpp

    void presentResult();
    void presentLoss();
    void presentMedals();
    void onProgressiveMedalsDialogClosed();
    void openGift();
    void showHoleReward(bool closed, const Callback<>& onClosed);
    void animateScrollerToNextHole();
    void bounceLeaderboard();
    void onMedalsLanded();

    // ---- DashboardPlay.cpp

    void onClickPlay();
    void onNetChecked(bool online);
    void giveUpStarting();
    void play();
    void onRefillComplete(int cost);
    void startGameAndCleanup();

    Ref<CourseDescriptor> _course;
    Ref<TournamentEvent> _tournamentEvent;
    Ref<Tournament> _tournament;
    std::optional<TournamentResult> _gameOver;
    bool _showInfo;
    // The first half of the countdown line.
    std::string _tournamentString;
    // The index of the ladder's current hole, which Play starts.
    int _progressiveHoleCursor = 0;
    // Won, and still to be handed out.
    std::optional<TournamentResult::Prize> _holeReward;
    bool _startingHole = false;

    Ref<GlimTextRendered> _timeText;
    Component _leaders;
    Component _prizePanel;
    Component _tournamentPanel;
    // Empty once the tournament is over.
    Ref<HoleLadder> _scrollContainer;
    // What goes with the ladder: its poster, cover and lights.
    std::vector<Component> _ladderDressing;
    Ref<StretchableButton> _leadersButton;
    Ref<StretchableButton> _prizesButton;
    Ref<StretchableButton> _playButton;
    std::vector<WeakRef<GenericEaser>> _spinnerAnims;

    // In the dashboard's space.
    std::optional<Point> _medalDestinationPt;
    std::optional<MedalFlight::Landing> _seasonsDestination;
    WeakRef<MedalFlight> _medalFlight;
    WeakRef<MedalFlight> _seasonFlight;
};
