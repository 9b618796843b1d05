// The events that the server has announced, and which of them is on.
#include "pelmo/model/tournaments/TournamentEvent.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/tournaments/Tournament.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using Events = std::vector<Ref<TournamentEvent>>;

// Two views of the same events, rebuilt together by init. The lookup by tournament goes through
// the list, while the choice of the current, last and next event goes through the map.
struct EventRegistry {
    // In the server's order, duplicates included.
    Events listed;
    // The later of two duplicates.
    std::map<int, Ref<TournamentEvent>> byID;
};

EventRegistry& registry() {
    return immortal<EventRegistry>();
}

// Walks the map, so the events come in ascending order of id and a replaced duplicate is left out.
// The callers' choice between equals rests on this order.
Events findEventsMeetingCriteria(bool (TournamentEvent::*criteria)() const) {
    Events found;
    for (const auto& [id, event] : registry().byID) {
        if ((event.get()->*criteria)()) found.push_back(event);
    }
    return found;
}

} // namespace

void TournamentEvent::init(const Value& events) {
    // With tournaments switched off, the registry is left as it was rather than emptied.
    if (!GameSettings::AllowTournaments) return;
    registry() = {};
    for (const Value& record : events.items()) {
        const auto event = make<TournamentEvent>(record);
        registry().listed.push_back(event);
        // Must come before the map is written, or each event would find itself. For the ids 7, 9
        // and 7 the list ends up with three events and the map with two, the later 7 among them.
        if (getEvent(event->id())) Log::error(fmt::format("Duplicate Event {}! Replacing.", event->id()));
        registry().byID[event->id()] = event;
    }
    // Waits for the whole loop, since the current event is picked from all those registered.
    if (const auto current = getCurrentEvent()) current->initializeEvent();
    // The top bar is asked first because hasPlayerQualifiedForEvents can write to the player's
    // store.
    if (TopBar::port().exists() && hasPlayerQualifiedForEvents()) TopBar::port().updateTournament();
}

Ref<TournamentEvent> TournamentEvent::getCurrentEvent() {
    const Events active = findEventsMeetingCriteria(&TournamentEvent::isActive);
    // If several events are active, the one with the lowest id is the current one.
    return active.empty() ? nullptr : active.front();
}

Ref<TournamentEvent> TournamentEvent::getLastEvent() {
    const Events past = findEventsMeetingCriteria(&TournamentEvent::isPast);
    if (past.empty()) return {};
    // Of events that ended at the same moment, the one with the lowest id is taken.
    return *std::ranges::max_element(past, {}, [](const auto& event) { return event->endTime(); });
}

Ref<TournamentEvent> TournamentEvent::getNextEvent() {
    const Events future = findEventsMeetingCriteria(&TournamentEvent::isFuture);
    if (future.empty()) return {};
    return *std::ranges::min_element(future, {}, [](const auto& event) { return event->startTime(); });
}

Ref<TournamentEvent> TournamentEvent::getEvent(int eventId) {
    const auto found = registry().byID.find(eventId);
    return found == registry().byID.end() ? nullptr : found->second;
}

// Only the current event counts: one that is past or still to come is not returned, even if it is
// played on this course.
Ref<TournamentEvent> TournamentEvent::getEventForCourse(int courseId) {
    const auto event = getCurrentEvent();
    return event && event->courseID() == courseId ? event : nullptr;
}

Ref<TournamentEvent> TournamentEvent::getEventForTournament(int tournamentID) {
    for (const auto& event : registry().listed) {
        if (event->getTournament(tournamentID)) return event;
    }
    return {};
}

Ref<Tournament> TournamentEvent::currentTournament() {
    const auto event = getCurrentEvent();
    return event ? event->getCurrentTournament() : nullptr;
}

int TournamentEvent::getCurrentTournamentID() {
    const auto tournament = currentTournament();
    return tournament ? tournament->id() : 0;
}

Ref<Tournament> TournamentEvent::findTournament(int tournamentID) {
    const auto event = getEventForTournament(tournamentID);
    return event ? event->getTournament(tournamentID) : nullptr;
}

int TournamentEvent::getEventSecondsRemaining() {
    const auto event = getCurrentEvent();
    // An event with no time left could give 0, so -1 marks that there is no event.
    return event ? event->getSecondsRemaining() : -1;
}

int TournamentEvent::getTournamentSecondsRemaining() {
    const auto tournament = currentTournament();
    return tournament ? tournament->getSecondsRemaining() : -1;
}

bool TournamentEvent::hasPlayerQualifiedForEvents() {
    if (Settings::hasSeenInfo(Settings::INFO_EVENT_QUALIFY)) return true;
    const Events open = findEventsMeetingCriteria(&TournamentEvent::canQualify);
    // all_of is true for an empty list, so the answer is also no when there is no event to qualify
    // for.
    if (std::ranges::all_of(open, [](const auto& event) { return event->isPast(); })) return false;

    // Reached when the player is first found to qualify. The mark set below lets later calls
    // return at the top.
    LocalStorage::Data().set("shouldSeeEventTutorial", true);
    LocalStorage::update();
    Settings::setSeenInfo(Settings::INFO_EVENT_QUALIFY);
    return true;
}

void TournamentEvent::createNotificationsForCompletedTournaments() {
    for (const auto& event : registry().listed) {
        for (const auto& tournament : event->tournamentList()) {
            if (tournament->isOver()) ClientNotifications::addTournamentEndedNotification(tournament->id());
        }
    }
}
