// The stack of HUD states, and the slides that bring the top bar into the form of the front one.
#include "base/Log.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/topbar/CrossPromoIcon.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/PerkBuffRow.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "platform/Timer.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

constexpr double SLIDE_SECONDS = 0.2;
// The row's first icon, from the right edge of the visible area.
constexpr double PERKS_BUFFS_MAP_OFFSET = -250;
constexpr double PERKS_BUFFS_HOLE_OFFSET = -335;

} // namespace

Ref<HUDState> NotificationStrip::getCurrentHUDState() const {
    return _activeHUDStates.empty() ? Ref<HUDState>() : _activeHUDStates.front();
}

void NotificationStrip::setCurrentHUDState(const Ref<HUDState>& state) {
    // The argument may be the very element that is erased.
    const Ref<HUDState> front = state;
    std::erase(_activeHUDStates, front);
    _activeHUDStates.insert(_activeHUDStates.begin(), front);
    _stateChanges[front.get()] =
        front->addEventListener(HUDState::CHANGE, {this, &NotificationStrip::onHUDStateChange});
    updateHUDfromState();
}

void NotificationStrip::releaseHUDState(const Ref<HUDState>& state) {
    if (!state) return;
    const bool wasFront = state == getCurrentHUDState();
    _stateChanges.erase(state.get());
    std::erase(_activeHUDStates, Ref<HUDState>(state));
    if (wasFront && !_activeHUDStates.empty()) updateHUDfromState();
    // A dialog and the map may leave in one turn, which is no fault.
    if (_applicationPending && _activeHUDStates.empty())
        _activeHUDStates.push_back(HUDState::createHiddenState(nullptr));
}

// The changes of a state further down wait until it is the front again.
void NotificationStrip::onHUDStateChange(Event& event) {
    if (event.target.lock().get() == getCurrentHUDState().get()) updateHUDfromState();
}

void NotificationStrip::updateHUDfromState() {
    if (!std::exchange(_applicationPending, true)) platform::post({this, &NotificationStrip::deferredUpdate});
}

bool NotificationStrip::wants(const HUDState& state, Group group) {
    const bool wishes[NUM_GROUPS] = {state.stars(), state.lives(), state.tickets(), state.buffs(), state.tokens()};
    return wishes[group];
}

// The hide pass. The show pass waits for the first group that differs, if that one has to slide out.
void NotificationStrip::deferredUpdate() {
    _applicationPending = false;
    if (_activeHUDStates.empty()) {
        Log::warning("WARNING no HUD state controller!");
        _activeHUDStates.push_back(HUDState::createHiddenState(nullptr));
    }
    const auto state = getCurrentHUDState();
    // A state that has lost the front meanwhile must not bring its groups in over those of its successor.
    Callback<> next{this, [this, state] {
                        if (state == getCurrentHUDState()) showPass(state);
                    }};
    for (const Group group : {STARS, LIVES, TICKETS, PERKS_BUFFS, TOKENS}) {
        if (wants(*state, group) != _groups[group].showing) hideGroup(group, std::exchange(next, {}));
    }
    next();

    if (!DialogBase::currentDialog() && isFooterVisible()) {
        _groups[TOKENS].container->addChild(_crossPromo);
    } else {
        _crossPromo->removeFromParent();
    }
}

void NotificationStrip::showPass(const Ref<HUDState>& state) {
    _isShowing = state->showingAnything();
    if (_isShowing) {
        update();
        setInteractive(state->interactive());
        state->interactive() && state->plusIcons() ? showPlusIcons() : hidePlusIcons();
    }
    // A row that stays in view may still have to move between the table and the bar.
    if (state->buffs()) placePerkBuffRow();
    Callback<> onReady = [state] { state->processOnHUDReady(); };
    for (const Group group : {STARS, LIVES, TICKETS, PERKS_BUFFS, TOKENS}) {
        if (wants(*state, group) && !_groups[group].showing) showGroup(group, std::exchange(onReady, {}));
    }
    onReady();
}

// False when the group has nothing to show yet.
bool NotificationStrip::prepareToShow(Group group) {
    if (group == TICKETS) {
        const auto event = TournamentEvent::getCurrentEvent();
        if (!event || !event->getCurrentTournament()) return false;
        refreshTicketArt(event->ticketArtIndex());
    } else if (group == TOKENS) {
        if (PlayerItems::getCurrentHoleID() < GameSettings::TokenUnlockHole) return false;
        if (!Settings::hasSeen(Settings::TUTORIAL_HARD_CURRENCY)) return false;
        updateTokens(true);
        updatePlusIcons();
    } else if (group == PERKS_BUFFS) {
        updatePerkBuffUI(true);
    }
    return true;
}

void NotificationStrip::showGroup(Group group, const Callback<>& onShown) {
    if (!prepareToShow(group)) return onShown();
    setVisible(true);
    _groups[group].showing = true;
    _groups[group].container->setVisible(true);
    // The lives keep their end cap until the stars have arrived.
    if (group != STARS) updateBookends();
    _groups[group].slideTo(0, SLIDE_SECONDS, GenericEaser::DEACCEL, {this, [this, onShown] {
                                                                         updateBookends();
                                                                         onShown();
                                                                     }});
}

void NotificationStrip::hideGroup(Group group, const Callback<>& onHidden) {
    if (!std::exchange(_groups[group].showing, false)) return onHidden();
    updateBookends();
    const Callback<> finish{this, [this, group, onHidden] {
                                if (group == TICKETS) {
                                    _tickets.group->setVisible(false);
                                } else if (!_isShowing) {
                                    setVisible(isTopHUDShowing());
                                }
                                onHidden();
                            }};
    if (group == TICKETS) return _groups[group].slideTo(TICKETS_CLOSED_Y, SLIDE_SECONDS, GenericEaser::DEACCEL, finish);
    _groups[group].slideTo(TOP_HUD_CLOSED_Y, SLIDE_SECONDS, GenericEaser::ACCEL, finish);
}

bool NotificationStrip::isTopHUDShowing() const {
    return std::ranges::any_of(_groups, &SlidingGroup::showing);
}

// In a hole the row lies with the table's HUD, under any dialog but that of the perks and buffs.
void NotificationStrip::placePerkBuffRow() {
    const auto& holder = _groups[PERKS_BUFFS].container;
    const Ref<GlimElement> tableHUD = HoleInPlay::port().runningHUD();
    const bool onTable = tableHUD && !BoostScreens::port().perkBuffDialogShowing();
    GlimElementContainer* home = onTable ? tableHUD->parent() : this;
    if (home && holder->parent() != home) home->addChild(holder);
    holder->setX(onTable ? tableHUD->x() : 0);
    // In a hole by the right edge of the table's band, where the star meter stands; on the map by the screen's.
    const double rightEdge = tableHUD ? AppBase::tableBandOffset() + AppBase::tableBandWidth()
                                      : AppBase::VisibleOffset + AppBase::VisibleWidth;
    const double holderLeft = onTable ? tableHUD->x() : AppBase::VisibleOffset;
    _perksBuffsHUD->setX(rightEdge - holderLeft + (tableHUD ? PERKS_BUFFS_HOLE_OFFSET : PERKS_BUFFS_MAP_OFFSET));
}
