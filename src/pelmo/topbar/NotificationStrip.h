// The top bar: its counters, the stack of HUD states that decides which of them show, and the map's footer.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/topbar/SlidingGroup.h"

#include <map>
#include <vector>

class CrossPromoIcon;
class FooterIcons;
class GlimImage;
class GlimTextRendered;
class GlimTextureAtlas;
class HUDState;
class MapFooter;
class PerkBuffRow;

namespace clips {
class MovieClip;
}

// Lies on the stage's top layer, with x 0 at the left edge of the visible area.
class NotificationStrip : public GlimElementContainer {
public:
    // The one bar; the first call makes it, hidden.
    static const Ref<NotificationStrip>& instance();
    static bool exists();
    // Takes the bar apart; the next use makes another.
    static void destroy();

    NotificationStrip();
    ~NotificationStrip() override;

    // ---- HUD states. Requests made in one turn are applied together in the next.

    Ref<HUDState> getCurrentHUDState() const;
    void setCurrentHUDState(const Ref<HUDState>& state);
    void releaseHUDState(const Ref<HUDState>& state);

    // ---- Reading the model. Unless forced, a counter follows only while the front state shows it and allows updates.

    void update();
    void updateLives(bool force = false);
    void updateStars(bool force = false);
    void updateTickets(bool force = false);
    void updateTokens(bool silentUpdate = false, bool force = false);
    void updatePerkBuffUI(bool force = false);

    // ---- Changing only what is shown, for rewards that fly in piece by piece. Nothing goes below 0.

    void incrementLives(int num = 1);
    void decrementLives(int num = 1) { incrementLives(-num); }
    void incrementTickets(int num = 1);
    void decrementTickets(int num = 1) { incrementTickets(-num); }
    void incrementTokens(int num = 1);
    void decrementTokens(int num = 1) { incrementTokens(-num); }
    void addStars(int num = 1) { setStars(getStars() + num); }
    void decrementStars(int num = 1) { addStars(-num); }
    void setStars(int num);

    int getLives() const;
    int getTickets() const;
    int getStars() const;
    int getTokenValue() const { return _tokenCount; }

    // ---- Where rewards fly to, in viewport pixels. They follow the slides.

    Point getLivesIconsPos() const;
    Point getStarsIconPos() const;
    Point getTokensIconPos() const;
    Point getTicketsIconsPos() const;
    Point getPerksBuffsHUDPos() const;

    // ---- Taps

    // The bar and the footer. Without a time it lasts until `enable`, and hides the plus signs.
    void disable(double seconds = 0);
    void enable();
    // The bar alone, until the dialog leaves the stage.
    void disableWhileDialogShown(const Ref<GlimElement>& dialog = {});
    void showPlusIcons();
    void hidePlusIcons();
    static void sendClickEvent(const std::string& location);

    // The front state wants something shown.
    bool isShowing() const { return _isShowing; }
    bool isTopHUDShowing() const;
    bool isLivesHUDShowing() const { return _groups[LIVES].showing; }
    bool isStarsHUDShowing() const { return _groups[STARS].showing; }
    bool isTokenHUDShowing() const { return _groups[TOKENS].showing; }
    bool isVisible() const { return visible(); }

    // ---- The footer

    // Nothing happens without a map on the stage.
    void showFooter();
    void hideFooter();
    bool isFooterVisible() const;
    // Its origin is its top-left corner.
    Ref<GlimElementContainer> footer() const;
    double footerHeight() const;
    // In the footer's units, the free stretch between its rows of icons.
    std::pair<double, double> footerRoom() const;
    // In the footer's units, what its settings button and icons cover at rest.
    std::vector<Rect> footerIcons() const;
    // From the screen's top edge to the foot of the counters, once they have slid in.
    double barHeight() const;
    // In viewport pixels, between the lives and stars at the left and the tokens at the right, while both show.
    std::optional<std::pair<double, double>> roomBetweenCounters() const;
    // Their refreshes, introductions and places: footer/FooterIcons.h.
    FooterIcons& icons() const;
    CrossPromoIcon& crossPromo() const;

private:
    static constexpr double TOP_HUD_CLOSED_Y = -200;
    static constexpr double TICKETS_CLOSED_Y = -70;

    // In the order in which an application visits them.
    enum Group { STARS, LIVES, TICKETS, PERKS_BUFFS, TOKENS, NUM_GROUPS };

    // A number with a countdown to its next unit.
    struct TimedCounter {
        Ref<GlimElementContainer> group;
        Ref<GlimTextRendered> count;
        Ref<GlimImage> plus;
        Ref<GlimImage> bookend;
        Ref<GlimElementContainer> countdown;
        Ref<GlimTextRendered> time;
        double width = 0;
        double countdownWidth = 0;
    };

    void afterConstruction() override;
    void buildAtlas();
    TimedCounter buildTimedCounter(const Ref<clips::MovieClip>& clip, const std::string& kind,
                                   const std::string& countField);
    void buildGroups(const Ref<clips::MovieClip>& clip);
    void buildTokens(const Ref<clips::MovieClip>& clip);
    // Its ends at AppBase's band again, after the stage took another size.
    void refit();
    Ref<GlimImage> image(const std::string& name) const;
    void refreshTicketArt(int index);

    void listenToModel();
    void onModelEvent(Event& event);
    void onPerkBuffUpdated(Event& event);

    bool mayUpdate(Group group, bool force) const;
    void updateTimeToNextLife();
    void showLivesCountdown(bool show);
    void onTicketsTick() { updateTickets(); }
    void listenForClear();
    void onSchedulerCleared();
    void updateBookends();
    void updatePlusIcons();

    void onClickLives();
    void onClickTickets();
    void onClickTokens();
    void setTakesTaps(bool takesTaps);

    static bool wants(const HUDState& state, Group group);
    void onHUDStateChange(Event& event);
    void updateHUDfromState();
    void deferredUpdate();
    void showPass(const Ref<HUDState>& state);
    bool prepareToShow(Group group);
    void showGroup(Group group, const Callback<>& onShown);
    void hideGroup(Group group, const Callback<>& onHidden);
    void placePerkBuffRow();

    Ref<GlimTextureAtlas> _atlas;
    std::array<SlidingGroup, NUM_GROUPS> _groups;
    TimedCounter _lives;
    TimedCounter _tickets;
    Ref<GlimImage> _livesCounterBookend;
    Ref<GlimImage> _ticketsArt;
    Point _ticketsArtPlace;
    int _ticketArtIndex = -1;
    Ref<GlimElementContainer> _starsHUD;
    Ref<GlimTextRendered> _stars;
    Ref<GlimElementContainer> _tokensHUD;
    Ref<GlimTextRendered> _tokens;
    Ref<GlimImage> _tokenPlus;
    // Where the counts of lives and tokens stand beside their plus signs.
    double _livesCountX = 0;
    double _tokensCountX = 0;
    int _tokenCount = 0;
    int _starCount = 0;
    Ref<PerkBuffRow> _perksBuffsHUD;
    Ref<CrossPromoIcon> _crossPromo;
    Ref<MapFooter> _footer;
    Ref<FooterIcons> _icons;

    // The front first.
    std::vector<Ref<HUDState>> _activeHUDStates;
    // The changes of each state that was made current, until it is released; the states above keep the keys alive.
    std::map<const HUDState*, Subscription> _stateChanges;
    bool _applicationPending = false;
    bool _isShowing = false;
    bool _plusIconsCanShow = true;
    Subscription _clearing;
};
