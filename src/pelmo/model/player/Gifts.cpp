// The gifts of lives that the player gives, gets or has asked for.
#include "pelmo/model/player/State.h"

#include "pelmo/core/GameEvents.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/native/ZezeRerovivad.h"

namespace PlayerItems {
namespace {

// In milliseconds.
constexpr double DEFAULT_GIFT_LIFETIME = 365.0 * 24 * 60 * 60 * 1000;

// The side of the gift that the player is on; the other side is the one that must be a friend.
enum class Role { Giver, Receiver };

// Turns offsets from the present into points in time, in place. It must run once per gift, as a
// second run would add the present again. At present 1,000,000 an `expires_in` of 5,000 becomes
// 1,005,000, and one of 0 gets the default lifetime.
void makeTimesAbsolute(msg::Gift& gift) {
    const auto present = static_cast<double>(now().milliseconds);
    gift.set_expires_in(present + (gift.expires_in() != 0 ? gift.expires_in() : DEFAULT_GIFT_LIFETIME));
    // A missing time becomes 0, not the present. The field counts as set from here on, so later
    // code must test for 0.
    gift.set_time_requested(gift.has_time_requested() ? present + gift.time_requested() : 0);
    gift.set_time_last_change(gift.has_time_last_change() ? present + gift.time_last_change() : 0);
}

// giftsWithFriends leaves out gifts whose other party is no friend, so unknown parties are added
// first. Only the receiver's ID type is checked, and both parties are then looked up, whichever of
// them is the player.
void befriendParties(const msg::Gift& gift) {
    if (gift.player_to().user_id_type() != msg::UserID::ZEZEID) return;
    for (const msg::UserID* party : {&gift.player_to(), &gift.player_from()}) {
        if (!FriendsList::getFriendByUserID(*party)) FriendsList::addFriend(party->user_id());
    }
}

// Returns copies, so changing them leaves the stored gifts alone; getGift and getGifts reach the
// originals.
std::vector<msg::Gift> giftsWithFriends(Role playerIs, bool requested, bool sent) {
    const std::string playerID = ZezeRerovivad::getZezeID();
    std::vector<msg::Gift> found;
    for (const msg::Gift& gift : state().Gifts) {
        const msg::UserID& player = playerIs == Role::Giver ? gift.player_from() : gift.player_to();
        const msg::UserID& other = playerIs == Role::Giver ? gift.player_to() : gift.player_from();
        const bool wanted =
            (requested && gift.state() == msg::Gift::REQUESTED) || (sent && gift.state() == msg::Gift::SENT);
        if (wanted && player.has_user_id() && player.user_id() == playerID && FriendsList::getFriendByUserID(other)) {
            found.push_back(gift);
        }
    }
    return found;
}

} // namespace

// Replaces the whole list, so pointers from getGift do not outlast it. The event comes last, so
// that listeners find the new gifts.
void setGifts(std::vector<msg::Gift> gifts) {
    for (msg::Gift& gift : gifts) {
        makeTimesAbsolute(gift);
        befriendParties(gift);
    }
    state().Gifts = std::move(gifts);
    announce(GameEvents::GIFTS_UPDATED);
}

std::vector<msg::Gift>& getGifts() {
    return state().Gifts;
}

// Points into the stored list, or is null when no gift has that ID.
msg::Gift* getGift(int giftId) {
    const auto found = std::ranges::find(state().Gifts, giftId, &msg::Gift::gift_id);
    return found == state().Gifts.end() ? nullptr : &*found;
}

// Looks at the state alone and not at the parties, so it can be true while getGiftsSentToMe is
// empty.
bool hasGifts() {
    return std::ranges::any_of(state().Gifts, [](const msg::Gift& gift) { return gift.state() == msg::Gift::SENT; });
}

// Whoever asks for a life is its receiver. `includeSent` adds the gifts that are already on their
// way to the player.
std::vector<msg::Gift> getGiftsRequestedByMe(bool includeSent) {
    return giftsWithFriends(Role::Receiver, true, includeSent);
}

std::vector<msg::Gift> getGiftsRequestedFromMe(bool includeSent) {
    return giftsWithFriends(Role::Giver, true, includeSent);
}

std::vector<msg::Gift> getGiftsSentToMe() {
    return giftsWithFriends(Role::Receiver, false, true);
}

std::vector<msg::Gift> getGiftsSentFromMe() {
    return giftsWithFriends(Role::Giver, false, true);
}

} // namespace PlayerItems
