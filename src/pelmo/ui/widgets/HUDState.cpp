/*
 * Holds which parts of the HUD should show and announces changes with a CHANGE event. Callbacks
 * given to updateHUD wait in a queue until processOnHUDReady runs them in the order they came.
 */
#include "pelmo/ui/widgets/HUDState.h"

#include "zeph/console/Console.h"

#include <typeinfo>

Ref<HUDState> HUDState::createDefaultState(const IHUDController* owner) {
    return make<HUDState>(owner);
}

Ref<HUDState> HUDState::createHiddenState(const IHUDController* owner) {
    auto state = make<HUDState>(owner, false, false, false, false, false);
    state->setAllowUpdates(false);
    return state;
}

HUDState::HUDState(const IHUDController* owner, bool showLives, bool showStars, bool showTickets, bool showBuffs,
                   bool showTokens)
    : Owner(owner ? typeid(*owner).name() : "null")
    , _lives(showLives)
    , _stars(showStars)
    , _tickets(showTickets)
    , _buffs(showBuffs)
    , _tokens(showTokens) {
    if (showLives && showTickets) {
        Console::warning("WARNING: Trying to display mutually exclusive HUD elements Lives and Tickets for " + Owner);
    }
}

void HUDState::setLives(bool show) {
    // Only a change from hidden to shown hides the tickets; setTickets mirrors this. Hiding the
    // lives does not bring the tickets back.
    if (show && !_lives) _tickets = false;
    _lives = show;
}

void HUDState::setTickets(bool show) {
    if (show && !_tickets) _lives = false;
    _tickets = show;
}

void HUDState::updateHUD(const Callback<>& onReady) {
    if (onReady) _onReady.push_back(onReady);
    dispatchEvent(CHANGE);
}

void HUDState::processOnHUDReady() {
    // A callback may close the state's owner.
    const Ref<HUDState> self = this;
    while (!_onReady.empty()) {
        const Callback<> next = _onReady.front();
        // Taken off before it is called, so a callback that comes back into this method does not
        // run twice. One that it adds to the queue runs in this same loop.
        _onReady.pop_front();
        next();
    }
}

void HUDState::setAllowUpdates(bool allow) {
    const bool allowed = std::exchange(_allowUpdates, allow);
    // One event on release stands for all the changes that setAnnounced kept quiet meanwhile.
    if (allow && !allowed) dispatchEvent(CHANGE);
}

void HUDState::setAnnounced(bool& flag, bool value) {
    if (std::exchange(flag, value) != value && _allowUpdates) dispatchEvent(CHANGE);
}
