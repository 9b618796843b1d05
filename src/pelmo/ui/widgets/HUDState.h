// What a screen wishes the top bar to show while that screen is in front.
#pragma once

#include "base/EventDispatcher.h"

#include <deque>

class HUDState;

class IHUDController {
public:
    virtual ~IHUDController() = default;
    // Empty leaves the bar as the screen beneath has it.
    virtual Ref<HUDState> getHUDState() = 0;
};

// The owner hands it over with TopBar::setCurrentHUDState, and takes it back with releaseHUDState.
class HUDState : public EventDispatcher {
public:
    static constexpr const char* CHANGE = "change";

    // Lives, stars and tokens.
    static Ref<HUDState> createDefaultState(const IHUDController* owner);
    // Nothing, and no updates.
    static Ref<HUDState> createHiddenState(const IHUDController* owner);

    // The owner may be null; only its class name is kept, for warnings.
    explicit HUDState(const IHUDController* owner, bool showLives = true, bool showStars = true,
                      bool showTickets = false, bool showBuffs = false, bool showTokens = true);

    // The counters. Setting them announces nothing: call updateHUD. Lives and tickets share a place, so showing one
    // hides the other.
    bool lives() const { return _lives; }
    bool stars() const { return _stars; }
    bool tickets() const { return _tickets; }
    bool buffs() const { return _buffs; }
    bool tokens() const { return _tokens; }
    void setLives(bool show);
    void setStars(bool show) { _stars = show; }
    void setTickets(bool show);
    void setBuffs(bool show) { _buffs = show; }
    void setTokens(bool show) { _tokens = show; }
    bool showingAnything() const { return _lives || _stars || _tickets || _buffs || _tokens; }

    // Asks the bar to follow. `onReady` runs once the wanted counters are on screen.
    void updateHUD(const Callback<>& onReady = {});
    // For the bar.
    bool hasOnHUDReady() const { return !_onReady.empty(); }
    void processOnHUDReady();

    // Whether the counters may refresh from the player's data. Only switching it on is announced.
    bool allowUpdates() const { return _allowUpdates; }
    void setAllowUpdates(bool allow);
    // A change of these two is announced while updates are allowed.
    bool plusIcons() const { return _plusIcons; }
    bool interactive() const { return _interactive; }
    void setPlusIcons(bool show) { setAnnounced(_plusIcons, show); }
    void setInteractive(bool interactive) { setAnnounced(_interactive, interactive); }

    const std::string Owner;

private:
    void setAnnounced(bool& flag, bool value);

    bool _lives;
    bool _stars;
    bool _tickets;
    bool _buffs;
    bool _tokens;
    bool _allowUpdates = true;
    bool _plusIcons = true;
    bool _interactive = true;
    std::deque<Callback<>> _onReady;
};
