// Lives given between friends, and friends' progress.
#include "server/features/Friends.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Numbers.h"
#include "messages/proto/collections.pb.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/gifts.pb.h"
#include "server/Call.h"
#include "server/Kept.h"
#include "server/features/Accounts.h"
#include "server/features/Achievements.h"
#include "server/features/Features.h"
#include "server/features/PlayerState.h"
#include "server/features/Results.h"
#include "server/features/Stickers.h"

namespace server {
namespace {

constexpr int64_t DAY = 24 * 60 * 60 * 1000;
constexpr int64_t GIFT_LIFETIME = 7 * DAY;
// A batch of gifts names no more friends than the game asks about by default.
constexpr int MOST_FRIENDS = 200;
// The game asks about the progress of no more friends at once than its setting `MaxFriends`, as it is given it.
constexpr int MOST_FRIENDS_ASKED_ABOUT = 200;
// The player's own identities whose gifts the game asks for: that of the social login, and Facebook's.
constexpr int MOST_OWN_IDENTITIES = 2;
constexpr char LAST_PLAYED[] = "friends.lastPlayed";

constexpr int REQUESTED = msg::Gift::REQUESTED;
constexpr int SENT = msg::Gift::SENT;
constexpr int ACCEPTED = msg::Gift::ACCEPTED;
constexpr int EXPIRED = msg::Gift::EXPIRED;
constexpr int FULL = msg::Gift::FULL;

struct StoredGift {
    int id = 0;
    int giver = 0;
    int receiver = 0;
    int state = 0;
    int64_t requested = 0; // 0 for a life that nobody asked for.
    int64_t changed = 0;
};

constexpr Meaning::Range PARTY = {0, Meaning::INT_MOST};
const std::vector<Field> GIFT = {{"giver", PARTY},      {"receiver", PARTY}, {"state", {REQUESTED, FULL}},
                                 {"requested", MOMENT}, {"sent", MOMENT},    {"changed", MOMENT}};

// An empty record for an unknown id, and for one that a damage left at a time that no clock of the server gives
// (sent before 1970, or in the year 3000), between accounts that are not there, or otherwise beyond what it means,
// which is set aside and removed.
StoredGift giftById(Call& call, int64_t id) {
    static const std::string read =
        fmt::format("SELECT id, giver, receiver, state, requested, sent, changed, {}, {} FROM gifts WHERE id = ?",
                    namesAccount("giver"), namesAccount("receiver"));
    auto row = call.db.query(read.c_str(), id);
    if (!row.executeStep()) return {};
    const KeptRow kept = readRow(row.statement(), GIFT);
    // A giver or receiver that names no account, as a damage may leave one, makes the gift nobody's.
    std::string fault = kept.fault;
    for (const int party : {0, 1}) {
        if (fault.empty() && row.getColumn(7 + party).getInt() == 0) {
            fault = fmt::format("its {} {} names no account", party == 0 ? "giver" : "receiver", kept[party]);
        }
    }
    if (!fault.empty()) {
        const int player = static_cast<int>(wholeWithin(row.getColumn("receiver"), PARTY).value_or(0));
        setAside(call, "gifts", id, player, kept.kept, fmt::format("the gift {}", id), fault,
                 [id](Call& in) { in.db.run("DELETE FROM gifts WHERE id = ?", id); });
        return {};
    }
    StoredGift gift{static_cast<int>(id),
                    static_cast<int>(kept[0]),
                    static_cast<int>(kept[1]),
                    static_cast<int>(kept[2]),
                    kept[3],
                    kept[5]};
    if (gift.state <= SENT && call.now >= gift.changed + GIFT_LIFETIME) gift.state = EXPIRED;
    return gift;
}

msg::Gift recordOf(Call& call, const StoredGift& gift) {
    msg::Gift record;
    record.set_gift_id(gift.id);
    *record.mutable_player_from() = publicId(call, gift.giver);
    *record.mutable_player_to() = publicId(call, gift.receiver);
    record.set_quantity(1);
    record.set_type(msg::Gift::LIVES);
    record.set_state(gift.state);
    record.set_expires_in(static_cast<double>(gift.changed + GIFT_LIFETIME - call.now));
    if (gift.requested != 0) record.set_time_requested(static_cast<double>(gift.requested - call.now));
    record.set_time_last_change(static_cast<double>(gift.changed - call.now));
    return record;
}

std::optional<int64_t> openRequest(Call& call, int giver, int receiver) {
    return call.db.number("SELECT id FROM gifts WHERE giver = ? AND receiver = ? AND state = ? AND changed > ?", giver,
                          receiver, REQUESTED, call.now - GIFT_LIFETIME);
}

// A friend is asked for a life, or given one, once in this long: `MinTimeBetweenGifts`, as the settings give it to the
// game, which offers the next one by it.
int64_t giftGap(const Call& call) {
    return toInt64(call.registry.settings().number("MinTimeBetweenGifts", static_cast<double>(DAY)));
}

// The latest moment of the column before now of the gifts from the giver to the receiver, of those that a damage left
// sound; the others, which hold back nothing, are set aside. A request or gift dated after now holds back none now (see
// Days.h), and the latest before now holds back the rest.
int64_t lastOfPair(Call& call, const char* column, int giver, int receiver) {
    static const std::string sound = soundRow(GIFT);
    const auto lastOf = [](const char* of) {
        return fmt::format("SELECT max(CASE WHEN {0} AND {1} <= ?3 THEN {1} END), max(NOT {0}) FROM gifts "
                           "WHERE giver = ?1 AND receiver = ?2",
                           sound, of);
    };
    static const std::string lastRequested = lastOf("requested");
    static const std::string lastSent = lastOf("sent");
    const std::string& last = std::string_view(column) == "sent" ? lastSent : lastRequested;
    std::optional<int64_t> latest;
    bool damaged = false;
    {
        auto row = call.db.query(last.c_str(), giver, receiver, call.now);
        row.executeStep();
        if (!row.isColumnNull(0)) latest = row.getColumn(0).getInt64();
        damaged = row.getColumn(1).getInt() != 0;
    }
    if (damaged) {
        static const std::string unsound =
            fmt::format("SELECT id FROM gifts WHERE giver = ? AND receiver = ? AND NOT {}", sound);
        std::vector<int64_t> ids;
        for (auto row = call.db.query(unsound.c_str(), giver, receiver); row.executeStep();) {
            ids.push_back(row.getColumn(0).getInt64());
        }
        for (const int64_t id : ids) giftById(call, id);
    }
    return latest.value_or(0);
}

int64_t waitToAsk(Call& call, int giver, int receiver) {
    return std::max<int64_t>(lastOfPair(call, "requested", giver, receiver) + giftGap(call) - call.now, 0);
}

int64_t waitToGive(Call& call, int giver, int receiver) {
    return std::max<int64_t>(lastOfPair(call, "sent", giver, receiver) + giftGap(call) - call.now, 0);
}

void setState(Call& call, int64_t id, int state) {
    call.db.run("UPDATE gifts SET state = ?, changed = ? WHERE id = ?", state, call.now, id);
}

// All who have logged in are friends.
std::optional<int> findFriend(Call& call, const msg::UserID& id) {
    if (id.user_id_type() != msg::UserID::ZEZEID || identityOf(call, call.player().id).guest) return {};
    const auto found = findPlayer(call, id.user_id());
    return found && *found != call.player().id && !identityOf(call, *found).guest ? found : std::nullopt;
}

[[noreturn]] void refuseTooSoon() {
    throw Refusal(msg::ErrorReply::TOO_SOON, "Once a day for each friend.");
}

[[noreturn]] void refuseUnknownGift() {
    throw Refusal(msg::ErrorReply::INVALID_DATA, "There is no such gift.");
}

[[noreturn]] void refuseExpired() {
    throw Refusal(msg::ErrorReply::GIFT_EXPIRED, "The gift has expired.");
}

msg::RequestGiftReply requestGift(Call& call, const msg::RequestGift& request) {
    const int giver = requireFriend(call, request.player_to());
    const int asker = call.player().id;
    if (!askForLife(call, giver, asker)) refuseTooSoon();
    msg::RequestGiftReply reply;
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): askForLife has just opened or renewed the request
    *reply.mutable_gift() = recordOf(call, giftById(call, openRequest(call, giver, asker).value()));
    if (identityOf(call, giver).computer) giveLife(call, giver, asker);
    return reply;
}

// Giving costs nothing, so the reply leaves the giver's lives alone.
msg::SendGiftReply sendGift(Call& call, const msg::SendGift& request) {
    const int receiver = requireFriend(call, request.player_to());
    if (request.has_request_gift_id()) {
        const StoredGift asked = giftById(call, request.request_gift_id());
        if (asked.giver != call.player().id || asked.receiver != receiver) refuseUnknownGift();
        if (asked.state == EXPIRED) refuseExpired();
        if (asked.state != REQUESTED) return {};
    }
    if (!giveLife(call, call.player().id, receiver)) refuseTooSoon();
    countDeed(call, call.player().id, Deed::LifeGiven, 1);
    return {};
}

msg::MessagePtr acceptGift(Call& call, const msg::AcceptGift& request) {
    Player& player = call.player();
    const StoredGift gift = giftById(call, request.gift_id());
    if (gift.receiver != player.id || gift.state == REQUESTED) refuseUnknownGift();
    if (gift.state == EXPIRED) refuseExpired();
    if (gift.state == FULL || (gift.state == SENT && player.lives(call.now) >= player.lifeCap())) {
        setState(call, gift.id, FULL);
        return Refusal(msg::ErrorReply::FULL, "The lives are full.").reply();
    }
    if (gift.state == SENT) {
        setState(call, gift.id, ACCEPTED);
        player.addLives(1, call.now);
        countDeed(call, player.id, Deed::LifeReceived, 1);
        awardStickers(call, msg::GiveCollectionItem::ACCEPT_LIFE);
    }
    const auto reply = std::make_shared<msg::AcceptGiftReply>();
    *reply->mutable_player_info() = playerInfo(call);
    return reply;
}

void refusePast(int count, int most, const char* what) {
    if (count > most) {
        throw Refusal(msg::ErrorReply::INVALID_DATA,
                      fmt::format("A request names at most {} {}, not {}.", most, what, count));
    }
}

// Each request is answered on its own, in the order of its list: one that is refused gets an empty answer, and the
// others still go ahead. A gift given is named in its answer; an accept's answer always holds the wallet, as it stands
// after the accept, or as it was when the accept was refused.
msg::BatchReply batch(Call& call, const msg::BatchRequest& request) {
    refusePast(request.request_gift_size() + request.send_gift_size() + request.accept_gift_size(), MOST_FRIENDS,
               "gifts");
    msg::BatchReply reply;
    for (const msg::RequestGift& asked : request.request_gift()) {
        msg::RequestGiftReply& answer = *reply.add_request_gift();
        try {
            answer = requestGift(call, asked);
        } catch (const Refusal&) {
            answer.Clear();
        }
    }
    for (const msg::SendGift& sent : request.send_gift()) {
        msg::SendGiftReply& answer = *reply.add_send_gift();
        try {
            answer = sendGift(call, sent);
            const auto given = call.db.number("SELECT id FROM gifts WHERE giver = ? AND receiver = ? ORDER BY id DESC",
                                              call.player().id, requireFriend(call, sent.player_to()));
            if (given) *answer.mutable_gift() = recordOf(call, giftById(call, *given));
        } catch (const Refusal&) {
            answer.Clear();
        }
    }
    for (const msg::AcceptGift& accepted : request.accept_gift()) {
        msg::AcceptGiftReply& answer = *reply.add_accept_gift();
        try {
            const msg::MessagePtr own = acceptGift(call, accepted);
            if (const auto* taken = dynamic_cast<const msg::AcceptGiftReply*>(own.get())) answer = *taken;
        } catch (const Refusal&) {
            answer.Clear();
        }
        if (!answer.has_player_info()) *answer.mutable_player_info() = playerInfo(call);
    }
    return reply;
}

// Always the caller's, whichever ids the request names.
template <class Reply>
void listGifts(Call& call, Reply& reply) {
    visitByGophers(call);
    std::vector<int64_t> ids;
    for (auto row = call.db.query(
             "SELECT id FROM gifts WHERE (giver = ?1 OR receiver = ?1) AND state <= ?2 AND changed > ?3 ORDER BY id",
             call.player().id, SENT, call.now - GIFT_LIFETIME);
         row.executeStep();) {
        ids.push_back(row.getColumn(0).getInt64());
    }
    for (const int64_t id : ids) {
        const StoredGift gift = giftById(call, id);
        if (gift.id != 0) *reply.add_gifts() = recordOf(call, gift);
    }
}

msg::GetGiftRequestsReply getGiftRequests(Call& call, const msg::GetGiftRequests& request) {
    refusePast(request.user_id_size(), MOST_OWN_IDENTITIES, "identities");
    msg::GetGiftRequestsReply reply;
    listGifts(call, reply);
    return reply;
}

msg::GetFriendProgressReply getFriendProgress(Call& call, const msg::GetFriendProgress& request) {
    refusePast(request.friend_user_id_size(),
               static_cast<int>(call.registry.settings().number("MaxFriends", MOST_FRIENDS_ASKED_ABOUT)), "friends");
    msg::GetFriendProgressReply reply;
    // The gophers who visit are no friends that play.
    int playing = 0;
    for (int index = 0; index < request.friend_user_id_size(); ++index) {
        const auto other = findFriend(call, request.friend_user_id(index));
        if (!other) continue;
        if (!identityOf(call, *other).computer) ++playing;
        msg::PlayerProgress& progress = *reply.add_friend_progress() = progressOf(call, *other);
        *progress.mutable_user_id() = request.friend_user_id(index);
        if (identityOf(call, *other).computer) {
            progress.set_time_since_played(0);
        } else if (const auto played = call.player(*other).number(LAST_PLAYED)) {
            progress.set_time_since_played(static_cast<double>(call.now - *played));
        }
        progress.set_time_to_next_gift(static_cast<double>(waitToGive(call, call.player().id, *other)));
        progress.set_time_to_next_request(static_cast<double>(waitToAsk(call, *other, call.player().id)));
    }
    reachDeed(call, call.player().id, Deed::Friends, playing);
    return reply;
}

} // namespace

int requireFriend(Call& call, const msg::UserID& id) {
    if (const auto found = findFriend(call, id)) return *found;
    throw Refusal(msg::ErrorReply::INVALID_DATA, "There is no such friend.");
}

bool askForLife(Call& call, int giver, int receiver) {
    if (waitToAsk(call, giver, receiver) > 0) return false;
    if (const auto unanswered = openRequest(call, giver, receiver)) {
        call.db.run("UPDATE gifts SET requested = ?1, changed = ?1 WHERE id = ?2", call.now, *unanswered);
    } else {
        call.db.run("INSERT INTO gifts (giver, receiver, state, requested, changed) VALUES (?1, ?2, ?3, ?4, ?4)", giver,
                    receiver, REQUESTED, call.now);
    }
    return true;
}

bool giveLife(Call& call, int giver, int receiver) {
    if (waitToGive(call, giver, receiver) > 0) return false;
    auto id = openRequest(call, giver, receiver);
    if (!id) id = call.db.insert("INSERT INTO gifts (giver, receiver) VALUES (?, ?)", giver, receiver);
    call.db.run("UPDATE gifts SET sent = ? WHERE id = ?", call.now, *id);
    setState(call, *id, identityOf(call, receiver).computer ? ACCEPTED : SENT);
    return true;
}

void addFriends(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS gifts (
            id INTEGER PRIMARY KEY, giver INTEGER NOT NULL, receiver INTEGER NOT NULL, state INTEGER,
            requested INTEGER, sent INTEGER, changed INTEGER);
        CREATE INDEX IF NOT EXISTS gifts_by_pair ON gifts (giver, receiver);
        CREATE INDEX IF NOT EXISTS gifts_by_receiver ON gifts (receiver))");

    registry.handle<msg::RequestGift>(requestGift);
    registry.handle<msg::SendGift>(sendGift);
    registry.handle<msg::AcceptGift>(acceptGift);
    registry.handle<msg::GetGiftRequests>(getGiftRequests);
    registry.handle<msg::BatchRequest>(batch);
    registry.handle<msg::GetFriendProgress>(getFriendProgress);
    registry.onGameData.add(listGifts<msg::GetGameDataReply>);
    registry.onSignIn.add([](Call& call) { call.player().setNumber(LAST_PLAYED, call.now); });
    registry.onGameStart.add([](Call& call, Game&) { call.player().setNumber(LAST_PLAYED, call.now); });
}

} // namespace server
