// A run of tournaments on one course, and the ticket rules that hold while it is on.
#include "pelmo/model/tournaments/TournamentEvent.h"

#include "base/Log.h"
#include "pelmo/model/tournaments/Tournament.h"

Ref<TournamentEvent> TournamentEvent::getCurrentEvent() {
    notYetBuilt("TournamentEvent::getCurrentEvent");
    return {};
}

int TournamentEvent::getCurrentTournamentID() {
    notYetBuilt("TournamentEvent::getCurrentTournamentID");
    return 0;
}

Ref<TournamentEvent> TournamentEvent::getEventForCourse(int courseId) {
    const auto event = getCurrentEvent();
    return event && event->courseID() == courseId ? event : Ref<TournamentEvent>();
}

bool TournamentEvent::firstTournamentStarted() const {
    notYetBuilt("TournamentEvent::firstTournamentStarted");
    return false;
}

int TournamentEvent::getTicketLimit() {
    notYetBuilt("TournamentEvent::getTicketLimit");
    return 0;
}

int TournamentEvent::getTicketRegenTime() {
    notYetBuilt("TournamentEvent::getTicketRegenTime");
    return 0;
}

int TournamentEvent::getTicketRefillCost() {
    notYetBuilt("TournamentEvent::getTicketRefillCost");
    return 0;
}

Ref<Tournament> TournamentEvent::getCurrentTournament() const {
    notYetBuilt("TournamentEvent::getCurrentTournament");
    return {};
}

Ref<Tournament> TournamentEvent::getLastTournament() const {
    notYetBuilt("TournamentEvent::getLastTournament");
    return {};
}

Ref<TournamentEvent> TournamentEvent::getLastEvent() {
    notYetBuilt("TournamentEvent::getLastEvent");
    return {};
}

void TournamentEvent::initializeEvent() {
    notYetBuilt("TournamentEvent::initializeEvent");
}

bool TournamentEvent::canPlay() const {
    notYetBuilt("TournamentEvent::canPlay");
    return false;
}

int TournamentEvent::getTicketCost(const Ref<HoleDescriptor>&) {
    notYetBuilt("TournamentEvent::getTicketCost");
    return 0;
}

int TournamentEvent::getTicketRetryCost(const Ref<HoleDescriptor>&) {
    notYetBuilt("TournamentEvent::getTicketRetryCost");
    return 0;
}

void TournamentEvent::makeNextHoleFree(const Ref<HoleDescriptor>&) {
    notYetBuilt("TournamentEvent::makeNextHoleFree");
}

void TournamentEvent::clearFreeHole(const Ref<HoleDescriptor>&) {
    notYetBuilt("TournamentEvent::clearFreeHole");
}

int TournamentEvent::getMedalBonusForHole(const Ref<HoleDescriptor>&) {
    notYetBuilt("TournamentEvent::getMedalBonusForHole");
    return 0;
}

std::optional<TournamentResult::Prize> TournamentEvent::getAvailablePrizeForHole(const Ref<HoleDescriptor>&) {
    notYetBuilt("TournamentEvent::getAvailablePrizeForHole");
    return {};
}

void TournamentEvent::sendSubmitScoreMessage(int, int, int, bool, const Callback<bool>& callback) {
    notYetBuilt("TournamentEvent::sendSubmitScoreMessage");
    callback(false);
}

bool TournamentEvent::isProgressive() const {
    notYetBuilt("TournamentEvent::isProgressive");
    return false;
}

void TournamentEvent::init(const Value&) {
    notYetBuilt("TournamentEvent::init");
}

void TournamentEvent::createNotificationsForCompletedTournaments() {
    notYetBuilt("TournamentEvent::createNotificationsForCompletedTournaments");
}

bool TournamentEvent::shouldShowSplash() {
    notYetBuilt("TournamentEvent::shouldShowSplash");
    return false;
}

void TournamentEvent::scheduleEndingNotification() {
    notYetBuilt("TournamentEvent::scheduleEndingNotification");
}

Ref<TournamentEvent> TournamentEvent::getNextEvent() {
    notYetBuilt("TournamentEvent::getNextEvent");
    return {};
}

bool TournamentEvent::hasPlayerQualifiedForEvents() {
    notYetBuilt("TournamentEvent::hasPlayerQualifiedForEvents");
    return false;
}

bool TournamentEvent::shouldSignalIcon() {
    notYetBuilt("TournamentEvent::shouldSignalIcon");
    return false;
}

bool TournamentEvent::isActive() const {
    notYetBuilt("TournamentEvent::isActive");
    return false;
}

int TournamentEvent::getTournamentNumber() const {
    notYetBuilt("TournamentEvent::getTournamentNumber");
    return 0;
}
