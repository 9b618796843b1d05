// A friend's identity, results and turns at giving lives.
#include "pelmo/model/friends/FriendData.h"

#include "messages/proto/gifts.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TextMeanings.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/friends/GiftTimes.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/native/ZezeRerovivad.h"

namespace {

using GiftTimes::now;

// A friend comes from the social-login service or from the cache of an earlier run: each of its texts is read within
// what it means, an id as a code, a name as a name, a picture's address as a title.
std::string idOf(const Value& value) {
    const std::string id = TextMeaning::within(value.asString(), TextMeaning::CODE);
    // The word "null" counts as a missing id. Otherwise it would look like a real one to isSelf
    // and userid, which go by whether the id is empty.
    return id == "null" ? std::string() : id;
}

// The first of the player's gifts in one of the states, from the player to the other or the other way round.
msg::Gift* findGift(const FriendData& other, bool fromPlayer, std::initializer_list<int> states) {
    if (other.isSelf()) return nullptr;
    const std::string playerID = ZezeRerovivad::getZezeID();
    for (msg::Gift& gift : PlayerItems::getGifts()) {
        const msg::UserID& player = fromPlayer ? gift.player_from() : gift.player_to();
        if (std::ranges::count(states, gift.state()) > 0 && player.user_id() == playerID &&
            other.matchesUserId(fromPlayer ? gift.player_to() : gift.player_from())) {
            return &gift;
        }
    }
    return nullptr;
}

} // namespace

// Replaces identity, sources and picture but leaves results alone. The sources are cleared first,
// so a repeated update does not list them twice.
void FriendData::update(const Value& user) {
    _zezeID = idOf(user["zezeId"]);
    _fbuid = idOf(user["facebookId"]);
    _name = TextMeaning::within(user["displayName"].asString(), TextMeaning::NAME);
    _source.clear();
    if (user["isFacebook"].asBool()) _source.emplace_back("facebook");
    if (user["isTwitter"].asBool()) _source.emplace_back("twitter");
    if (user["isGooglePlus"].asBool()) _source.emplace_back("gplus");
    // Either id starting with "!" marks a test friend, so both must have been read by now.
    _npc = _zezeID.starts_with('!') || _fbuid.starts_with('!');
    setProfilePic(TextMeaning::within(user["pictureURL"].asString(), TextMeaning::TITLE));
    TimeCanSendLife = TimeCanRequestLife = now();
}

msg::UserID FriendData::userid() const {
    msg::UserID id;
    id.set_user_id(userIDText());
    // Goes by the same test as userIDText, so that the type fits the text. With neither id the
    // text is empty, which matchesUserId refuses.
    id.set_user_id_type(_zezeID.empty() ? msg::UserID::FACEBOOK : msg::UserID::ZEZEID);
    return id;
}

// The type must agree as well as the text. Without the check for an empty id, a friend lacking an
// id would match any message that lacks one.
bool FriendData::matchesUserId(const msg::UserID& id) const {
    if (id.user_id().empty()) return false;
    return (id.user_id_type() == msg::UserID::ZEZEID && id.user_id() == _zezeID) ||
           (id.user_id_type() == msg::UserID::FACEBOOK && id.user_id() == _fbuid);
}

// While the player has no id, every friend known only by a Facebook id has an equal, empty
// _zezeID. The second half keeps those from passing for the player; only a record without either
// id does then.
bool FriendData::isSelf() const {
    return _zezeID == ZezeRerovivad::getZezeID() && (!_zezeID.empty() || _fbuid.empty());
}

// ---- Results

const HoleRecords& FriendData::holesPlayed() const {
    return isSelf() ? *PlayerItems::HolesPlayed() : _holesPlayed;
}

void FriendData::setHolesPlayed(const std::vector<msg::HoleStats>& holes) {
    for (const msg::HoleStats& hole : holes) {
        // Overwrites the whole record, so a result without a tournament id also removes an earlier
        // one.
        _holesPlayed[hole.hole_id()] = {hole.score(), hole.stars(),
                                        hole.has_tournament_id() ? std::optional(hole.tournament_id()) : std::nullopt};
    }
}

HoleRecord FriendData::getHoleStats(int holeid) const {
    const HoleRecords& holes = holesPlayed();
    const auto found = holes.find(holeid);
    return found == holes.end() ? HoleRecord() : found->second;
}

// One past the highest hole won; gaps do not count. Stars on holes 1, 2 and 5 give 6, and no stars
// at all give 1. Leaving out MaxHoleID itself keeps the result at or below it.
int FriendData::getCurrentHole() const {
    int lastWon = 0;
    for (const auto& [id, record] : holesPlayed()) {
        if (record.stars > 0 && id < MapCourses::MaxHoleID) lastWon = std::max(lastWon, id);
    }
    return lastWon + 1;
}

int FriendData::getTotalStars() const {
    int stars = 0;
    for (const auto& [id, record] : holesPlayed()) {
        if (id <= PlayerItems::LAST_PROGRESSION_HOLE) stars += record.stars;
    }
    return stars;
}

// The message carries spans, not dates: 90 since the last game becomes 90 before now. A field that
// is absent leaves the earlier time standing.
void FriendData::updateProgress(const msg::PlayerProgress& progress) {
    setHolesPlayed({progress.holes_played().begin(), progress.holes_played().end()});
    if (progress.has_time_since_played()) TimeLastPlayed = GiftTimes::fromNow(-progress.time_since_played());
    if (progress.has_time_to_next_gift()) TimeCanSendLife = GiftTimes::fromNow(progress.time_to_next_gift());
    if (progress.has_time_to_next_request()) TimeCanRequestLife = GiftTimes::fromNow(progress.time_to_next_request());
    HasProgress = true;
}

// ---- Lives

msg::Gift* FriendData::getPendingLifeSent() const {
    return findGift(*this, true, {msg::Gift::SENT});
}

msg::Gift* FriendData::getPendingLifeRequest() const {
    return findGift(*this, false, {msg::Gift::REQUESTED});
}

// Needs the social-login id; a Facebook id alone is not enough. A life still pending sets the wait
// by its last change, and TimeCanSendLife counts only when there is none.
bool FriendData::canSendLife() const {
    if (_zezeID.empty() || isSelf()) return false;
    const msg::Gift* sent = getPendingLifeSent();
    return now() >= (sent ? GiftTimes::nextAfter(sent->time_last_change()) : TimeCanSendLife);
}

// Either id will do here. A life already sent by the friend rules out a request, however old it
// is; an open request may be repeated once its wait is over.
bool FriendData::canRequestLifeFrom() const {
    if (userIDText().empty() || isSelf()) return false;
    const msg::Gift* open = findGift(*this, false, {msg::Gift::REQUESTED, msg::Gift::SENT});
    if (!open) return now() >= TimeCanRequestLife;
    return open->state() == msg::Gift::REQUESTED && now() >= GiftTimes::nextAfter(open->time_requested());
}
