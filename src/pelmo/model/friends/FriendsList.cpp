// The tables of friends: filling them, storing them and searching them.
#include "pelmo/model/friends/FriendsList.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Text.h"
#include "messages/proto/gifts.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/StoredRecords.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/GiftTimes.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ReplyBounds.h"
#include "pelmo/net/ServerGate.h"

#include <set>

namespace FriendsList {

namespace {

struct Progress {
    // Stays empty until a request for progress sets it, which refreshFriendProgress() does before
    // the answer comes.
    std::optional<Date> TimeLastProgressUpdate;
};

} // namespace

std::optional<Date>& TimeLastProgressUpdate = anchored<Progress>().TimeLastProgressUpdate;

namespace {

constexpr char STORED_FRIENDS[] = "GameFriends";
// A portrait of the server's own files is kept as its path there, and read back under the server's address of the
// run, so that it follows the server to another address: the game's own server takes a new port at every launch.
constexpr std::string_view SERVER_FILES = "/assets/";

// Swaps the front of the address for a fixed path: what follows AssetsURL, say friends/a.png, is
// kept as /assets/friends/a.png. Other addresses, and all of them when AssetsURL is empty, stay as
// they are.
std::string keptPicture(const std::string& url) {
    const std::string& files = GameSettings::AssetsURL;
    return !files.empty() && url.starts_with(files) ? std::string(SERVER_FILES) + url.substr(files.size()) : url;
}

// Undoes keptPicture() with the AssetsURL of this run. Without one the kept path is returned
// unchanged, so it is not lost.
std::string pictureOfKept(const std::string& kept) {
    if (!kept.starts_with(SERVER_FILES) || GameSettings::AssetsURL.empty()) return kept;
    return GameSettings::AssetsURL + kept.substr(SERVER_FILES.size());
}
constexpr char STORED_BRAGS[] = "BragsSent";
// In milliseconds: 3,600,000 for an hour, and so 86,400,000 for the day between two brags.
constexpr double HOUR = 60 * 60 * 1000;
constexpr double BRAG_INTERVAL = 24 * HOUR;
// Each table keeps the first of those that the social service lists, however many it lists. Progress is asked for
// the first MaxFriends, which are all that the screens show.
constexpr size_t MOST_FRIENDS = 1000;

// The score on a hole is baseScore plus 100 times the hole number, so the first of them has 20,100
// on hole 1 and 21,500 on hole 15, his last.
struct TestFriend {
    const char* id;
    const char* name;
    const char* picture;
    int lastHole;
    int baseScore;
    int hoursAway;
};
constexpr TestFriend TEST_FRIENDS[] = {{"!Grumbald", "Gruff Grumbald", "Grumbald", 15, 20000, 24},
                                       {"!Vuriz", "Vaver Eziduriv", "Vuriz", 103, 30000, 50},
                                       {"!Burnie", "Burnie", "Bernie", 100, 10000, 12}};

// The tables and counts behind the functions here. Friends holds the player too, whom NumFriends
// leaves out. NumFacebookFriends is the number the service listed, which can be more than its
// table holds.
struct State {
    Table Friends;
    Table FacebookFriends;
    Table FacebookInvitableFriends;
    int NumFriends = 0;
    int NumFacebookFriends = 0;
    bool Initted = false;
    // Sent as the "all" field of the next progress request and then false, until initFriends()
    // sets it again.
    bool GetAllFriendsProgress = true;
};

State& state() {
    return immortal<State>();
}

// Uses find(), because the index operator would add an empty record for an unknown id.
Ref<FriendData> lookUp(const Table& table, const std::string& id) {
    const auto found = table.find(id);
    return found == table.end() ? Ref<FriendData>() : found->second;
}

template <class Test>
List gameFriendsWhere(Test test) {
    // The table is a map, so the result comes in order of id. The cut at MaxFriends and the order
    // of equal scores depend on it.
    List found;
    for (const auto& [id, record] : state().Friends) {
        if (test(*record)) found.push_back(record);
    }
    return found;
}

bool isRealFriend(const FriendData& record) {
    return !record.isSelf() && !record.isNPC();
}

bool isNamedFriend(const FriendData& record) {
    return !record.isSelf() && !record.name().empty();
}

void recount() {
    state().NumFriends =
        static_cast<int>(gameFriendsWhere([](const FriendData& record) { return !record.isSelf(); }).size());
}

// Whom the player's gifts name, who stay in the table while the gifts do, though no list names them.
std::set<std::string> partnersOfGifts() {
    std::set<std::string> partners;
    for (const msg::Gift& gift : PlayerItems::getGifts()) {
        // Both ends of a gift are taken, so the player's own id can get in as well; dropUnlisted()
        // keeps that entry anyway.
        for (const msg::UserID* party : {&gift.player_to(), &gift.player_from()}) {
            if (party->user_id_type() == msg::UserID::ZEZEID) partners.insert(party->user_id());
        }
    }
    return partners;
}

// A friend whom the list no longer names is dropped, with all that the game kept of them, so that a service that
// names new friends at every refresh costs no more than its latest list.
void dropUnlisted(const Value& users) {
    std::set<std::string> listed;
    for (const Value& user : users.items()) listed.insert(user["zezeId"].asString());
    const std::set<std::string> partners = partnersOfGifts();
    std::erase_if(state().Friends, [&](const auto& entry) {
        const FriendData& record = *entry.second;
        if (record.isSelf() || record.isNPC() || listed.contains(entry.first) || partners.contains(entry.first)) {
            return false;
        }
        // Done while the record still knows its address; erasing the entry alone would leave the
        // loader's copy behind.
        entry.second->forgetPicture();
        return true;
    });
}

// A list that is not set, as when the service has not answered yet, adds and drops nobody.
void setFriends(const Value& users) {
    // Read before anything changes. With no friends beforehand, as at the first filling, the
    // events for new friends are not sent.
    const bool hadFriends = state().NumFriends > 0;
    // Without this test a missing list would look like an empty one, and friends would be dropped.
    // An empty array does drop them.
    if (users.isArray()) dropUnlisted(users);
    for (const Value& user : users.items()) {
        if (const auto known = getFriendByZezeID(user["zezeId"].asString())) {
            // A known record is kept and updated, so that others who hold a Ref to it see the
            // change.
            known->update(user);
            continue;
        }
        // Goes on rather than stops, because friends further down the list may be known and still
        // need their update.
        if (state().Friends.size() >= MOST_FRIENDS) continue;
        const auto added = make<FriendData>(user);
        if (!added->zezeID().empty() && !added->name().empty()) state().Friends[added->zezeID()] = added;
        if (!hadFriends || !isRealFriend(*added)) continue;
        const Value::Array channel(added->source().begin(), added->source().end());
        EventUtils::customEvent("friend_add", 1, "1", "social", "social_add", "n/a",
                                Value::Object{{"channel", channel}});
    }
    // Comes after the list, so that the login's own name and picture win over what the list says
    // of the player, and before the count, which needs the finished table.
    updateSelf();
    recount();
}

msg::HoleStats statsOf(int holeid, const HoleRecord& record) {
    msg::HoleStats stats;
    stats.set_hole_id(holeid);
    stats.set_score(record.score);
    stats.set_stars(record.stars);
    if (record.tournamentId) stats.set_tournament_id(*record.tournamentId);
    return stats;
}

// Writing by id means that a second call replaces these friends rather than doubling them.
void addFakeFriends(bool gameFriends) {
    for (const TestFriend& fake : TEST_FRIENDS) {
        const auto record =
            make<FriendData>(Value::Object{{gameFriends ? "zezeId" : "facebookId", fake.id},
                                           {"displayName", fake.name + std::string(gameFriends ? "" : " (FB)")},
                                           {"pictureURL", fake.picture}});
        for (int hole = 1; hole <= fake.lastHole; ++hole) {
            record->setHolesPlayed({statsOf(hole, {fake.baseScore + 100 * hole, 3, {}})});
        }
        // The minus puts the time in the past: 24 means a day ago.
        record->TimeLastPlayed = GiftTimes::fromNow(-fake.hoursAway * HOUR);
        record->HasProgress = true;
        (gameFriends ? state().Friends : state().FacebookFriends)[fake.id] = record;
    }
    if (gameFriends) return recount();
    state().NumFacebookFriends = std::size(TEST_FRIENDS);
}

// One who matches a game friend gives that friend the Facebook id instead of entering the table.
void addFacebookUsers(const Value& users, Table& table) {
    for (const Value& user : users.items()) {
        if (table.size() >= MOST_FRIENDS) break;
        const auto record = make<FriendData>(user);
        // Names are compared as well, since a game friend may have no Facebook id yet. Of several
        // matches the first by id is given it, and getFriendByFBUID() can find that friend from
        // then on.
        const List matches = gameFriendsWhere([&](const FriendData& known) {
            return (!known.fbuid().empty() && known.fbuid() == record->fbuid()) || known.name() == record->name();
        });
        if (matches.empty()) {
            table[record->fbuid()] = record;
        } else {
            matches.front()->setFBUID(record->fbuid());
        }
    }
}

bool hasFacebook() {
    return ZezeRerovivad::isSupported() && LoginHelper::isFacebookConnected();
}

void onProgress(const ServerError* error, const msg::GetFriendProgressReply* reply) {
    if (error) return;
    for (const msg::PlayerProgress& progress : reply->friend_progress()) {
        if (const auto record = getFriendByUserID(progress.user_id())) record->updateProgress(progress);
    }
    save();
    MapView::port().update();
}

} // namespace

// ---- Building

void init() {
    state().Friends.clear();
    Value stored = LocalStorage::Data()[STORED_FRIENDS];
    // Values under older key names are copied to the present ones first, because setFriends()
    // reads the present ones.
    for (Value& record : stored.editItems()) {
        for (const auto& [older, key] :
             {std::pair{"id", "zezeId"}, {"fbuid", "facebookId"}, {"pictureUrl", "pictureURL"}}) {
            if (record[older].asBool()) record.set(key, record[older]);
        }
        if (record["pictureURL"].isString()) record.set("pictureURL", pictureOfKept(record["pictureURL"].asString()));
    }
    setFriends(stored);
    // A second pass, since the records have to be in the table before holes can be given to them.
    // A stored friend whom setFriends() did not take is passed over.
    for (const Value& record : stored.items()) {
        if (const auto known = getFriendByZezeID(record["zezeId"].asString())) {
            // Read as a server's answer is read now, for a cache that a lying server filled before answers were.
            auto holes = StoredRecords::readAll<msg::HoleStats>(record["holes"]);
            for (msg::HoleStats& hole : holes) ReplyBounds::apply(hole);
            known->setHolesPlayed(holes);
        }
    }
}

void save() {
    const auto textOrNull = [](const std::string& text) { return text.empty() ? Value(nullptr) : Value(text); };
    Value::Array stored;
    // The player and the test friends are not stored: updateSelf() and initFriends() make them
    // afresh.
    for (const auto& record : gameFriendsWhere(isRealFriend)) {
        Value::Array holes;
        for (const auto& [id, result] : record->holesPlayed())
            holes.push_back(StoredRecords::write(statsOf(id, result)));
        stored.emplace_back(Value::Object{{"zezeId", record->zezeID()},
                                          {"facebookId", textOrNull(record->fbuid())},
                                          {"displayName", record->name()},
                                          {"pictureURL", textOrNull(keptPicture(record->profilePicURL()))},
                                          {"holes", std::move(holes)}});
    }
    LocalStorage::Data().set(STORED_FRIENDS, std::move(stored));
}

void initFriends(const Value& users) {
    if (users.isSet()) setFriends(users);
    if (!ZezeRerovivad::isSupported()) addFakeFriends(true);
    state().Initted = state().GetAllFriendsProgress = true;
}

void refreshFriends(const Callback<>& onDone) {
    // The order matters: addFacebookUsers() compares with the game friends, so that table must be
    // filled before the Facebook friends are fetched.
    ZezeRerovivad::getGameFriends([done = onDone.retained()](const Value& users) {
        setFriends(users);
        refreshFacebookFriends(done);
    });
}

void refreshFacebookFriends(const Callback<>& onDone) {
    if (!hasFacebook()) {
        state().FacebookFriends.clear();
        if (!ZezeRerovivad::isSupported()) addFakeFriends(false);
        return onDone();
    }
    ZezeRerovivad::getFacebookFriends([done = onDone.retained()](const Value& users) {
        if (users.isSet()) {
            state().FacebookFriends.clear();
            // Counts all those listed: of 5 users with 2 known as game friends, the count is 5 and
            // the table gets 3.
            state().NumFacebookFriends = static_cast<int>(users.size());
            addFacebookUsers(users, state().FacebookFriends);
        }
        done();
    });
}

void refreshFacebookInvitableFriends(const Callback<>& onDone) {
    // Emptied at once, whereas the Facebook friends, while Facebook is connected, stay until a new
    // list has come.
    state().FacebookInvitableFriends.clear();
    if (!hasFacebook()) return onDone();
    ZezeRerovivad::getFacebookInvitableFriends([done = onDone.retained()](const Value& users) {
        addFacebookUsers(users, state().FacebookInvitableFriends);
        done();
    });
}

void addFriend(const std::string& zezeUserID, const Callback<Ref<FriendData>>& callback) {
    ZezeRerovivad::getUser(zezeUserID, [zezeUserID, added = callback.retained()](const Value& user) {
        if (!user.isSet()) return;
        // A record that has come meanwhile may have progress, and be on screen.
        Ref<FriendData> record = getFriendByZezeID(zezeUserID);
        if (!record) record = state().Friends[zezeUserID] = make<FriendData>(user);
        added(record);
    });
}

void clearFriends() {
    state().Initted = false;
    state().Friends.clear();
    state().FacebookFriends.clear();
    // An unset list adds nobody, but setFriends() ends by putting the player back and bringing
    // NumFriends down to 0.
    setFriends({});
}

Ref<FriendData> updateSelf() {
    const std::string id = ZezeRerovivad::getZezeID();
    Ref<FriendData> self = lookUp(state().Friends, id);
    // An entry that is already there is reused, which keeps the player's holes and progress.
    if (!self) self = make<FriendData>(Value::Object{{"zezeId", id}});
    self->setName(LoginHelper::getLoginName());
    self->setFBUID(ZezeRerovivad::getFBUID());
    self->setProfilePic(LoginHelper::getPictureURL());
    // An entry made before the player had an id would stay behind as a friend.
    state().Friends.erase("");
    // With an empty id the entry just erased is stored again here; the Ref in self has kept it
    // alive meanwhile.
    return state().Friends[id] = self;
}

void refreshFriendProgress(const Callback<>& onDone) {
    // Set even when there is nobody to ask about, or the request fails.
    TimeLastProgressUpdate = GiftTimes::now();
    msg::GetFriendProgress request;
    for (const auto& record : gameFriendsWhere(isRealFriend)) {
        if (request.friend_user_id_size() >= GameSettings::MaxFriends) break;
        if (!record->zezeID().empty()) *request.add_friend_user_id() = record->userid();
    }
    if (request.friend_user_id().empty()) return onDone();
    request.set_all(std::exchange(state().GetAllFriendsProgress, false));
    ServerGate::sendMessage(
        request, [done = onDone.retained()](const ServerError* error, const msg::GetFriendProgressReply* reply) {
            onProgress(error, reply);
            done();
        });
}

bool awaitsProgress() {
    return !gameFriendsWhere([](const FriendData& record) {
                return isRealFriend(record) && !record.zezeID().empty() && !record.HasProgress;
            }).empty();
}

// ---- Looking up

bool isInitted() {
    return state().Initted;
}

int getNumFriends() {
    return state().NumFriends;
}

int getNumFacebookFriends() {
    return state().NumFacebookFriends;
}

const Table& getFriends(bool gameFriends) {
    return gameFriends ? state().Friends : state().FacebookFriends;
}

const Table& getInvitableFriends() {
    return state().FacebookInvitableFriends;
}

Table getGameFriendsWithProgress() {
    // The table is copied, but its Refs lead to the same records.
    Table table = state().Friends;
    std::erase_if(table, [](const auto& entry) { return !entry.second->HasProgress; });
    return table;
}

Ref<FriendData> getSelfData() {
    // Calls lookUp() directly, as getFriendByZezeID() finds nobody for an empty id, under which
    // the player stands before having one.
    const auto self = lookUp(state().Friends, ZezeRerovivad::getZezeID());
    return self ? self : updateSelf();
}

Ref<FriendData> getFriendByZezeID(const std::string& zezeID) {
    return zezeID.empty() ? Ref<FriendData>() : lookUp(state().Friends, zezeID);
}

Ref<FriendData> getFriendByFBUID(const std::string& fbuid) {
    // Otherwise an empty id would match the first game friend without a Facebook id.
    if (fbuid.empty()) return {};
    // Game friends come first because those who match a listed Facebook user are kept out of the
    // Facebook table.
    const List found = gameFriendsWhere([&](const FriendData& record) { return record.fbuid() == fbuid; });
    return found.empty() ? lookUp(state().FacebookFriends, fbuid) : found.front();
}

Ref<FriendData> getFriendByUserID(const msg::UserID& userid) {
    switch (userid.user_id_type()) {
    case msg::UserID::ZEZEID: return getFriendByZezeID(userid.user_id());
    case msg::UserID::FACEBOOK: return getFriendByFBUID(userid.user_id());
    default: return {};
    }
}

List getFriendsByHole(int holeid) {
    return gameFriendsWhere(
        [&](const FriendData& record) { return isNamedFriend(record) && record.getCurrentHole() == holeid; });
}

List getFriendsByCourse(int courseid) {
    return gameFriendsWhere([&](const FriendData& record) {
        if (!isNamedFriend(record)) return false;
        // A hole that the map does not know counts for no course; it is logged and the friend left
        // out.
        const auto hole = MapCourses::getHoleByID(record.getCurrentHole());
        if (!hole) Log::debug("friend at invalid hole: " + std::to_string(record.getCurrentHole()));
        return hole && hole->courseID() == courseid;
    });
}

List getFriendsByScore(int holeid) {
    List found = gameFriendsWhere(
        [&](const FriendData& record) { return !record.name().empty() && record.getHoleStats(holeid).stars > 0; });
    // Stable, so equal scores stay in order of id: 300, 500, 300 becomes 500 and then the two 300s
    // as they stood.
    std::ranges::stable_sort(found, std::greater(), [&](const auto& record) { return record->getHoleScore(holeid); });
    return found;
}

Ref<FriendData> getFriendWithHighScore(int holeid) {
    const List ranked = getFriendsByScore(holeid);
    // The list is sorted, so its head decides. A star with a score of 0 gives nobody.
    return !ranked.empty() && ranked.front()->getHoleScore(holeid) > 0 ? ranked.front() : Ref<FriendData>();
}

List searchFriendsByName(const std::string& pattern, bool gameFriends) {
    // Typing " GR " searches for "gr" and finds Gruff Grumbald, while "grum" does not, as the
    // whole name is compared from its start. Letters beyond ASCII keep their case.
    const std::string start = Text::asciiLower(Text::trimmed(pattern));
    List found;
    if (start.empty()) return found;
    for (const auto& [id, record] : getFriends(gameFriends)) {
        if (isNamedFriend(*record) && Text::asciiLower(record->name()).starts_with(start)) found.push_back(record);
    }
    return found;
}

// ---- Messages

bool canSendBrag(const FriendData& receiver) {
    const Value& last = LocalStorage::Data()[STORED_BRAGS][receiver.zezeID()];
    // A friend with no entry can be sent one at once. After one at 1,000,000 the next is possible
    // when the clock passes 87,400,000.
    return !last.isSet() || GiftTimes::stamp() > last.asNumber() + BRAG_INTERVAL;
}

void sentBragToFriend(const FriendData& receiver) {
    LocalStorage::Data().edit(STORED_BRAGS).set(receiver.zezeID(), GiftTimes::stamp());
    LocalStorage::update();
}

} // namespace FriendsList
