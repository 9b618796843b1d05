// The base of the two dialogs that announce a tournament event: the one that is on, and the one to come.
#pragma once

#include "pelmo/screens/tournament/MedalFlight.h"
#include "pelmo/screens/tournament/NewTournamentErrorPopup.h"

class NewTournamentSplashScreen : public NewDialogBase {
public:
    // Takes the style of LAYOUT at that frame.
    explicit NewTournamentSplashScreen(int frame);

    // The one made last, until it closes.
    static Ref<NewTournamentSplashScreen> instance();

    // Offline it says so and closes unseen. Otherwise it appears once the player's season standing is known.
    void show(const Callback<>& onShow = {}) override;
    void close(const Callback<>& onClose = {}) override;

    // From a point in viewport pixels into the footer's icon. The callbacks run at the first and the last landing; both
    // at once without a footer, or during another flight.
    void flySeasonPointsToLeaderboard(Point startPoint, int numSeasonPoints, int iconID,
                                      const Callback<>& onStartedFunc = {}, const Callback<>& onCompleteFunc = {});

protected:
    static constexpr char LAYOUT[] = "link_event_superSplash_dialog";

    virtual void showAfterDataReady(const Callback<>& onShow);
    // Records LAYOUT's places, and installs its picture with these changes, the header's lights and, during a season,
    // the footer. The footer's button opens the season's dashboard and reports `seasonEventName`.
    void installSplash(NewDialogModList mods, const std::string& seasonEventName);
    // Says why, and closes without ever appearing.
    void refuse(NewTournamentErrorPopup::Kind errorType);

    const int _frame;

private:
    void addHeaderLights();
    void onSeasonPointHits();

    std::optional<MedalFlight::Landing> _seasonsDestination;
    WeakRef<MedalFlight> _seasonFlight;
};
