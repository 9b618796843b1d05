/*
 * Turns the live game state into the fields and small records that analytics events carry. The add
 * methods write into the caller's Value, while hole, mailRows and premiumItem return records of
 * their own. Nothing is stored between calls, so each answer reflects the moment of asking.
 * Whatever concerns the hole in play goes through boardWithHole, and tournament fields also need
 * tournamentOf to accept that board. A fact that does not apply is either left out or sent as
 * "n/a", depending on the field.
 */
#include "pelmo/app/EventFactsPort.h"

#include "base/Text.h"
#include "messages/Codec.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "zeph/TimeSync.h"

#include <algorithm>

namespace {

constexpr int ITEMID_GREAT_SHOT = 1011;
constexpr int SERVER_SENDER = 2;

// The board of the hole in play, with its hole; else empty.
const GameBoard* boardWithHole() {
    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    return board && board->Hole ? board.get() : nullptr;
}

// A board whose game is over still counts as active while it is finishing.
bool isActive(const GameBoard& board) {
    return !board.GameOver || board.GameFinishing;
}

std::string joinIDs(const std::vector<int>& ids) {
    std::vector<std::string> texts;
    texts.reserve(ids.size());
    for (const int id : ids) texts.push_back(std::to_string(id));
    return Text::join(texts, ",");
}

// Of the board's hole, when it is one of the current event's and the board plays the event's tournament.
Ref<TournamentEvent> tournamentOf(const GameBoard& board) {
    const Ref<TournamentEvent> event = TournamentEvent::getCurrentEvent();
    // A board begun under an earlier event stops matching once the current event changes, and then
    // gets no tournament fields.
    if (!event || !board.Hole->isTournament() || board.TournamentID != event->id()) return nullptr;
    return event;
}

bool hasHazards(const GameBoard& board) {
    const CardList cards = board.tableauCards();
    return std::ranges::any_of(cards, [](const Ref<GameCard>& card) { return card->hasHazard(); });
}

} // namespace

void EventFactsPort::addStandardFields(Value& fields) {
    const std::string tvlID = ZezeRerovivad::getTVLID();
    const std::string facebookID = ZezeRerovivad::getFBUID();
    // A missing ID is sent as "n/a", so both fields are present in every event.
    fields.set("tvlid", tvlID.empty() ? "n/a" : tvlID);
    fields.set("facebook_id", facebookID.empty() ? "n/a" : facebookID);
    fields.set("tokens", PlayerItems::getTokens());
    if (boardWithHole()) addTournamentData(fields);
}

// Adds nothing unless the hole in play belongs to the current event, so callers need not test for
// a tournament first.
void EventFactsPort::addTournamentData(Value& fields) {
    const GameBoard* board = boardWithHole();
    if (!board) return;
    const Ref<TournamentEvent> event = tournamentOf(*board);
    if (!event) return;

    fields.set("event_id", event->id());
    // A negative ID is sent as 0.
    fields.set("tournament_id", std::max(TournamentEvent::getCurrentTournamentID(), 0));
    fields.set("tournament_type", event->isProgressive() ? "progressive" : "standard");
    // Without a prize mode the field is left out.
    if (const auto mode = event->getPrizeMode()) fields.set("tournament_st", Text::asciiLower(toString(*mode)));
    fields.set("tournament_name", Text::asciiLower(Text::left(event->name(), 20)));
    const PlayerItems::TournamentStats stats = PlayerItems::getTournamentStats(*event);
    fields.set("tournament_medals", stats.medals);
    fields.set("tournament_score", stats.score);
    // addGamePlayRollUp sets the same key from the same challenge before it calls this method. It
    // is repeated here for events that carry only the tournament data.
    if (board->Holechallenge) fields.set("challenge_name", Text::asciiLower(board->Holechallenge->type));
    const int segment = PlayerItems::getTournamentSegment();
    // Segments are sent counting from one, so 0 becomes 1 and 3 becomes 4, but 100 is passed on
    // unchanged.
    fields.set("tournament_segment", segment == 100 ? 100 : segment + 1);
}

void EventFactsPort::addGamePlayRollUp(Value& fields) {
    const GameBoard* board = boardWithHole();
    if (!board) return;
    const HoleDescriptor& hole = *board->Hole;

    // The two lists come from the same call and differ only in its second flag.
    fields.set("buff", joinIDs(board->getActivePerkBuffIDs(true, false)));
    fields.set("perk", joinIDs(board->getActivePerkBuffIDs(true, true)));
    fields.set("quest_hole", Collections::hasQuestablesForHole(&hole) ? "1" : "0");
    // Without a log these fields are absent, which differs from a log whose counts are zero.
    if (const MiniLog* log = board->Minilog.get()) {
        fields.set("cards_pelmo", log->NumCardsPlayedInPelmoMode);
        fields.set("cards_vave", log->NumCardsPlayedInVaveMode);
        fields.set("cards_flawless", log->NumCardsPlayedInFlawless);
        fields.set("entry_pelmo", log->EntryCountPelmo);
        fields.set("entry_vave", log->EntryCountVave);
        fields.set("entry_flawless", log->EntryCountFlawless);
        fields.set("pelmo_time", log->PelmoModeTime);
        fields.set("vave_time", log->VaveModeTime);
        fields.set("flawless_time", log->FlawlessModeTime);
        fields.set("explosive_shot_cards", log->NumCardsClearedByExplosiveShot);
        fields.set("lucky_shot_cards", log->NumCardsClearedByLucky);
        fields.set("sky_ball_cards", log->NumCardsClearedBySkyball);
        fields.set("worm_burner_cards", log->NumCardsClearedByWorm);
        fields.set("mistakes", log->NumMistakes);
    }
    // Guards both the score and the stars further down. When either part is missing, the two
    // fields are left out rather than sent as zero.
    const bool scored = board->Score && board->Draw;
    if (scored) fields.set("score", board->TotalScore());
    fields.set("cards_left", board->CardsOnBoard);
    if (const Ref<HoleChallenge>& challenge = board->Holechallenge) {
        fields.set("challenge_name", Text::asciiLower(challenge->type));
        fields.set("challenge_completed", challenge->isMet());
        fields.set("challenge_status", challenge->getMaxProgress());
    }
    fields.set("hole", hole.id());
    // CurrentRound counts from zero, and the result is capped at par. With a par of 3, rounds 0, 2
    // and 3 give 1, 3 and 3; a par of 0 is treated as 1.
    fields.set("tableau", std::min(board->CurrentRound + 1, std::max(hole.par(), 1)));
    fields.set("hazards_left", hasHazards(*board) ? "1" : "0");
    if (scored) fields.set("hole_stars", board->NumStarsEarned());
    addTournamentData(fields);
}

// Needs both a board and its log, or else adds nothing. The numbers are sent as text so that "n/a"
// can stand in the same fields.
void EventFactsPort::addStreakFields(Value& fields) {
    const GameBoard* board = boardWithHole();
    if (!board || !board->Minilog) return;
    const MiniLog& log = *board->Minilog;
    const std::string& bonusType = GameSettings::GreatShotBonusType();
    // While the item is locked or the bonus type is "GreatShotNone", the text helper below answers
    // "n/a" for whatever number it is given. The bonus type narrows some fields further.
    const bool greatShots = !PremiumItems::isLocked(ITEMID_GREAT_SHOT) && bonusType != "GreatShotNone";
    const auto text = [&](int number) { return greatShots ? std::to_string(number) : std::string("n/a"); };

    fields.set("hole", std::to_string(board->Hole->id()));
    fields.set("hole_status", log.EndHoleStatus);
    fields.set("super_streak_count", text(log.NumSuperStreaks));
    fields.set("super_streak_points", text(log.TotalSuperStreakPoints));
    fields.set("super_streak_meter_count", text(log.NumSuperStreakMeterFills));
    const bool helper = bonusType == "GreatShotHelper";
    const int used = PlayerItems::getInventoryItemUsedCount(ITEMID_GREAT_SHOT);
    const int held = PlayerItems::getInventoryItemCount(ITEMID_GREAT_SHOT);
    // What was won is worked out from what is left and what was spent: 2 held and 3 used give 5.
    // This holds only for the helper bonus, hence "n/a" for the other types.
    fields.set("super_streak_won", helper ? text(held + used) : "n/a");
    fields.set("super_streak_used", helper ? text(used) : "n/a");
    fields.set("draw_pile_cards",
               bonusType == "GreatShotPlusCards" ? text(log.NumSuperStreakPlusCardsEarned) : std::string("n/a"));
    fields.set("highest_streak", std::to_string(log.HighestStreak));
    // Whole-number division drops the remainder, so 17 cards in 5 streaks give 3. The test avoids
    // dividing by zero when there was no streak.
    fields.set("avarage_streak", std::to_string(log.NumStreaks > 0 ? log.NumStreakCards / log.NumStreaks : 0));

    std::vector<std::string> counts;
    for (const int count : GameSettings::GreatShotCount) counts.push_back(std::to_string(count));
    // An empty list of counts falls back to the single default, so the field is present either
    // way. The separator is a comma and a space, unlike the bare comma of joinIDs.
    fields.set("super_streak_array",
               counts.empty() ? std::to_string(GameSettings::DefaultGreatShotCount) : Text::join(counts, ", "));
}

void EventFactsPort::addPowerupInventory(Value& fields) {
    // Pairs each field name with the inventory item it counts. An item the player has run out of
    // is still written, so a new power-up needs only a new pair.
    static constexpr std::pair<const char*, int> POWERUPS[] = {
        {"mulligans", 1002}, {"de_fusers", 1004}, {"shuffles", 1005}, {"anti_hazards", 1006},
        {"flipsides", 1007}, {"megas", 1008},     {"jokers", 1009},   {"bullseyes", 1010}};
    for (const auto& [field, itemID] : POWERUPS) fields.set(field, PlayerItems::getInventoryItemCount(itemID));

    int lifeBank = 0;
    // A negative quantity counts as nothing instead of lowering the sum: gifts of 2, -1 and 3 make
    // 5.
    for (const msg::Gift& gift : PlayerItems::getGiftsSentToMe()) lifeBank += std::max(gift.quantity(), 0);
    fields.set("life_bank", lifeBank);
    fields.set("lives", PlayerItems::getLives());
    if (const std::optional<Date> next = PlayerItems::getTimeNextLife()) {
        // The difference is in milliseconds and is measured against the server's clock, not the
        // device's. 90,500 ms are sent as 90 seconds; a moment already past leaves the field out.
        const double seconds = (next->milliseconds - TolvanePelmo::ServerTime().currentTime()) / 1000;
        if (seconds > 0) fields.set("time_to_life", static_cast<int>(seconds));
    }
    fields.set("stars", PlayerItems::getTotalStars());
    fields.set("friends", FriendsList::getNumFriends());

    std::vector<std::string> buffs;
    for (const auto& [buffID, count] : PlayerItems::getBuffInventory()) {
        // Buffs with no stock are skipped. Counts of 2, 0 and 1 for the IDs 4, 9 and 12 give
        // "4:2,12:1", and with nothing in stock the field is left out.
        if (count > 0) buffs.push_back(std::to_string(buffID) + ":" + std::to_string(count));
    }
    if (!buffs.empty()) fields.set("buffs", Text::join(buffs, ","));
}

void EventFactsPort::addSessionFields(Value& fields) {
    // The tag is added only when there is one; the other two fields are set in either case.
    if (const std::string tag = PlayerItems::getWizzleTagIfUnauthenticated(); !tag.empty()) {
        fields.set("wizzle_tag", tag);
    }
    fields.set("entry_flow", PlayerItems::playerModeDisplayable());
    fields.set("PowerupSegment", PlayerItems::getPowerupStoreOfferTier());
}

std::optional<EventFacts::Hole> EventFactsPort::hole() {
    // The tournament ID is the current one, not the ID kept on the board, and is filled in only
    // for tournament holes.
    const auto describe = [](const HoleDescriptor& hole, bool isCurrent) {
        Hole facts{.id = hole.id(), .isCurrent = isCurrent};
        if (hole.isTournament()) facts.tournamentID = TournamentEvent::getCurrentTournamentID();
        return facts;
    };
    // An open dialog with hole data takes precedence over the board, so its hole is reported even
    // if a board is still there. Locking keeps the dialog alive while it is read, and gives
    // nothing once it is gone.
    if (const Ref<NewHoleInNOutDialog> dialog = NewHoleInNOutDialog::instance.lock(); dialog && dialog->holeData()) {
        Hole facts = describe(*dialog->holeData(), true);
        facts.tableau = 1;
        return facts;
    }
    const GameBoard* board = boardWithHole();
    if (!board) return std::nullopt;
    Hole facts = describe(*board->Hole, isActive(*board));
    // The tableau is given only while a round runs, the game is finishing, or between rounds of a
    // game that goes on; otherwise it keeps its default. CurrentRound 1 gives tableau 2, and par
    // does not cap it here as it does in addGamePlayRollUp.
    if (board->Running || board->GameFinishing || (board->BetweenRounds && !board->GameOver)) {
        facts.tableau = board->CurrentRound + 1;
    }
    return facts;
}

// Rows come in a fixed order: notifications, then lives asked of the player, then gifts received.
// The IDs come from different sources, so one may occur in more than one group.
std::vector<EventFacts::MailRow> EventFactsPort::mailRows() {
    std::vector<MailRow> rows;
    for (const Inbox::Entry& notification : Inbox::getNotifications()) {
        const Value data = Inbox::dataOf(*notification);
        // Mail that names no player as its sender is put down to the server.
        const std::string sender = data.has("p2pID") ? data["p2pID"].asString() : std::to_string(SERVER_SENDER);
        rows.push_back({std::to_string(notification->id()), sender});
    }
    // The requester of a life asked of the player is the receiver of that gift.
    for (const msg::Gift& request : PlayerItems::getGiftsRequestedFromMe()) {
        rows.push_back({std::to_string(request.gift_id()), msg::describe(request.player_to())});
    }
    for (const msg::Gift& gift : PlayerItems::getGiftsSentToMe()) {
        rows.push_back({std::to_string(gift.gift_id()), msg::describe(gift.player_from())});
    }
    return rows;
}

std::optional<EventFacts::PremiumItem> EventFactsPort::premiumItem(int itemID) {
    const msg::PremiumItem* item = PremiumItems::getItem(itemID);
    // An unknown item gives an empty result, which the caller must check for.
    if (!item) return std::nullopt;
    return PremiumItem{.name = item->name(), .minHole = item->min_holeid()};
}
