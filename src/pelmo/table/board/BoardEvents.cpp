/*
 * Gathers figures about a hole and sends them as named analytics events through EventUtils. The
 * tableau events share sendTableauEvent(), which adds the hole's difficulty figures and passes the
 * result to sendQuestEvent(); the unlock events use the same two inner helpers directly. The
 * remaining events build their own fields and call EventUtils::customEvent() themselves. Nothing
 * is stored here and the board is only read, so the functions may be called in any order, but each
 * reports the state as it is at that moment.
 */
#include "pelmo/table/board/BoardEvents.h"

#include "messages/proto/common.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/courses/DynamicDifficulty.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/table/board/GameBoard.h"

namespace BoardEvents {

namespace {

// Adds the failure count and power-up chance of the given hole to the caller's fields, then wraps
// them all as a roll-up. The argument is taken by value, so the caller's own object stays as it
// was.
Value withDifficulty(int holeID, Value fields = Value::Object{}) {
    fields.set("seq_failed", DynamicDifficulty::getHoleFailureCount(holeID));
    fields.set("item_chance", DynamicDifficulty::getDynamicDifficultyPowerupChance(holeID));
    return EventUtils::buildGamePlayRollUp(std::move(fields));
}

// The level is sent as text. It need not be the hole whose difficulty is in the fields, as
// holeUnlock() shows.
void sendQuestEvent(const std::string& name, int level, const std::string& step, const Value& fields) {
    EventUtils::customEvent(name, 1, std::to_string(level), "story", "quests", step, fields);
}

// Chosen for each event by its caller: begin and exit carry the tournament data, completion and
// abandonment do not.
enum class Tournament { Omit, Include };

void sendTableauEvent(const GameBoard& board, const std::string& name, const std::string& step, Tournament tournament) {
    const int holeID = board.Hole->id();
    // The tuning flag goes out as 1 or 0 and not as a boolean.
    const Value fields =
        withDifficulty(holeID, Value::Object{{"DR", DynamicDifficulty::shouldDynamicallyTuneHole(holeID) ? 1 : 0}});
    sendQuestEvent(name, holeID, step,
                   tournament == Tournament::Include ? EventUtils::addTournamentData(fields) : fields);
}

} // namespace

void tableauBegin(const GameBoard& board) {
    // Only the first round opens the quest: round 0 sends "quest_begin", while rounds 1 and 2 send
    // "quest_progress".
    sendTableauEvent(board, "tableau_begin", board.CurrentRound == 0 ? "quest_begin" : "quest_progress",
                     Tournament::Include);
}

void tableauComplete(const GameBoard& board, bool lastStroke) {
    // The caller says whether this was the last stroke; the round is not looked at here.
    sendTableauEvent(board, "tableau_complete", lastStroke ? "quest_complete" : "quest_progress", Tournament::Omit);
}

void tableauExited(const GameBoard& board) {
    sendTableauEvent(board, "tableau_exited", "quest_exited", Tournament::Include);
}

void tableauAbandoned(const GameBoard& board) {
    sendTableauEvent(board, "tableau_abandoned", "quest_abandoned", Tournament::Omit);
}

void cardsDrawn(const GameBoard& board) {
    // Returns before the cards are counted, so the event costs nothing when the setting is off.
    if (!GameSettings::KontagentBetaEventsEnabled) return;
    const HoleInPlay::CardCounts counts = board.cardCounts();
    EventUtils::customEvent("cards_drawn", 1, "1", "beta_test", "game_play_tune", "play_mechanic",
                            EventUtils::buildGamePlayRollUp(Value::Object{{"cards_drawn_normal", counts.drawn},
                                                                          {"cards_face_up", counts.tappable},
                                                                          {"playable_cards", counts.playable},
                                                                          {"cards_drawn_powerup", "n/a"},
                                                                          {"power_up_used", "n/a"}}));
}

void powerupAwarded(int itemID) {
    const msg::PremiumItem* item = PremiumItems::getItem(itemID);
    // An item ID without a product sends no event, since the event's name is made from the
    // product's name.
    if (!item) return;
    EventUtils::customEvent(EventUtils::powerupNameToEventName(item->name()), 1, EventUtils::getCurrentHoleID(),
                            "items", "item_added", "power_up_award",
                            EventUtils::buildGamePlayRollUp(Value::Object{{"temporary", 1}}));
}

void holeUnlock(int playedHoleID, int nextHoleID) {
    // Two holes meet in this event. If playing hole 14 opens hole 15, the failure count and chance
    // are those of 14, while the level and the "hole" field say 15.
    const Value fields = withDifficulty(playedHoleID, Value::Object{{"hole", nextHoleID}});
    sendQuestEvent("hole_unlock", nextHoleID, "quest_unlock", EventUtils::addTournamentData(fields));
}

void courseUnlock(int playedHoleID, int courseID) {
    const Value fields = withDifficulty(playedHoleID, Value::Object{{"course", courseID}, {"purchase", "no"}});
    // Unlike in holeUnlock(), the level is the hole just played; the new course appears only in
    // the "course" field.
    sendQuestEvent("course_unlock", playedHoleID, "quest_unlock", EventUtils::addTournamentData(fields));
}

void ticketsSpent(int cost) {
    const auto event = TournamentEvent::getCurrentEvent();
    // The cost takes the place where most other events here pass 1. Without a current event the ID
    // is sent as 0, so the field is present either way.
    EventUtils::customEvent("spend", cost, "1", "tournaments", "tickets", "play",
                            Value::Object{{"event_id", event ? event->id() : 0},
                                          {"tournament_id", TournamentEvent::getCurrentTournamentID()}});
}

void tournamentPrize(const HoleDescriptor& hole, const TournamentResult& result) {
    if (!result.prize) return;
    // This message is never sent: it is filled in only because nameFromPrizeForEvent() takes a
    // prize message and not an item ID.
    msg::Prize prize;
    prize.set_type(msg::Prize::ITEM);
    prize.set_item_id(result.prize->item);
    // The hole is reported one below its displayed number, as text: the hole shown as 5 goes out
    // as "4".
    EventUtils::customEvent(EventUtils::nameFromPrizeForEvent(prize), result.prize->quantity, "0", "items",
                            "item_added", "tournament_hole",
                            Value::Object{{"hole", std::to_string(hole.displayNumber() - 1)},
                                          {"tournament_id", TournamentEvent::getCurrentTournamentID()},
                                          {"temporary", 0}});
}

} // namespace BoardEvents
