// Asking friends for lives, sending lives and accepting them.
#include "pelmo/model/friends/FriendsList.h"

#include "base/Log.h"
#include "base/Text.h"
#include "messages/proto/gifts.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/friends/GiftTimes.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerError.h"
#include "pelmo/net/ServerGate.h"

#include <functional>

namespace FriendsList {
namespace {

using GiftTimes::nextAfter;
using GiftTimes::stamp;

// The value of GiftRequestsInGameUseFB at which game friends are asked even when Facebook fails.
constexpr int FACEBOOK_OPTIONAL = 1;

// Runs when the server has answered a request from requestLife(): records the gift, if the reply
// carries one, and starts the wait before that friend can be asked again.
void onLifeRequested(const msg::UserID& asked, const msg::RequestGiftReply& reply) {
    --PlayerItems::NumGiftRequestsLeft;
    EventUtils::customEvent("life_request", 1, "1", "social", "item_request", "",
                            Value::Object{{"receive_player_identifier", asked.user_id()}});
    if (reply.has_gift()) {
        msg::Gift* gift = PlayerItems::getGift(reply.gift().gift_id());
        if (!gift) gift = &PlayerItems::getGifts().emplace_back();
        *gift = reply.gift();
        // The local times go in after the copy above, which would otherwise replace them with the
        // server's.
        gift->set_time_requested(stamp());
        gift->set_time_last_change(stamp());
    }
    if (const auto record = getFriendByUserID(asked)) record->TimeCanRequestLife = nextAfter(stamp());
}

// Asks one friend through the server. The callback must already be retained, as
// requestLifeFromFriends() sees to, because the answer comes later.
void requestLife(const Ref<FriendData>& giver, const OnRequested& callback) {
    if (giver->isSelf() || giver->isNPC()) return callback(giver, nullptr);
    // Being in the table of game friends decides which id the server gets: a friend found there
    // goes by the social-login id, anyone else by the Facebook id.
    const bool isGameFriend = static_cast<bool>(getFriendByZezeID(giver->zezeID()));
    if (!isGameFriend && giver->fbuid().empty()) {
        Log::info("friend without valid user id " + Text::quoted(giver->name()));
        // Nothing is asked, but the caller still hears of the friend, or a dialog would wait for ever.
        const ServerError skipped{ServerError::ENCODING, "friend without valid user id"};
        return callback(giver, &skipped);
    }

    msg::RequestGift request;
    request.mutable_player_to()->set_user_id(isGameFriend ? giver->zezeID() : giver->fbuid());
    request.mutable_player_to()->set_user_id_type(isGameFriend ? msg::UserID::ZEZEID : msg::UserID::FACEBOOK);
    request.set_type(msg::Gift::LIVES);
    request.set_quantity(1);
    // The lambda copies the request and the giver, since both are needed after this method has
    // returned. The gift and the wait are recorded before the callback, so the caller sees them
    // already changed.
    ServerGate::sendMessage(request, [=](const ServerError* error, const msg::RequestGiftReply* reply) {
        if (reply) onLifeRequested(request.player_to(), *reply);
        callback(giver, error);
    });
}

// The player's list does not take the server's record of an unasked gift.
msg::Gift& pendingGiftFor(const msg::SendGift& request) {
    // A life already pending for this receiver is reused rather than doubled. A new entry is
    // returned by reference into the player's gift list, so it is to be used before anything else
    // is added there.
    const auto receiver = getFriendByUserID(request.player_to());
    if (msg::Gift* pending = receiver ? receiver->getPendingLifeSent() : nullptr) return *pending;
    msg::Gift& gift = PlayerItems::getGifts().emplace_back();
    *gift.mutable_player_to() = request.player_to();
    *gift.mutable_player_from() = getSelfData()->userid();
    gift.set_type(request.type());
    gift.set_quantity(request.quantity());
    gift.set_time_requested(stamp());
    return gift;
}

// Common end of sendGift() and sendLifeToFriend(). Lives, gift state and the wait change once the
// server has agreed; on an error the callback gets it and nothing else happens.
void send(const msg::SendGift& request, const Callback<const ServerError*>& callback) {
    ServerGate::sendMessage(
        request, [request, done = callback.retained()](const ServerError* error, const msg::SendGiftReply* reply) {
            if (error) return done(error);
            EventUtils::customEvent("life_gifted", 1, "1", "items", "item_added", "friend_gift",
                                    Value::Object{{"receive_player_identifier", request.player_to().user_id()}});
            // With a request id, the gift is the one the friend asked for, which the list may no
            // longer have, hence the null test. Without one, pendingGiftFor() finds or makes it.
            if (msg::Gift* gift = request.has_request_gift_id() ? PlayerItems::getGift(request.request_gift_id())
                                                                : &pendingGiftFor(request)) {
                gift->set_state(msg::Gift::SENT);
                gift->set_time_last_change(stamp());
            }
            if (reply->has_lives()) PlayerItems::setLives(reply->lives());
            if (const auto receiver = getFriendByUserID(request.player_to()))
                receiver->TimeCanSendLife = nextAfter(stamp());
            done(nullptr);
        });
}

void onAccepted(msg::Gift& gift) {
    gift.set_state(msg::Gift::ACCEPTED);
    Value details = Value::Object{{"giver_player_zeze_id", gift.player_from().user_id()}};
    if (const auto giver = getFriendByUserID(gift.player_from())) {
        details.set("channel", Text::join(giver->source(), ","));
        // The wait runs from the time of the request, or from the last change when that is 0: a
        // gift with 0 and 5000 counts from 5000. With both 0 the giver's wait is left alone.
        const double began = gift.time_requested() != 0 ? gift.time_requested() : gift.time_last_change();
        if (began != 0) giver->TimeCanRequestLife = nextAfter(began);
    }
    EventUtils::customEvent("life_received", 1, "1", "items", "item_added", "friend_gift", details);
}

// Asks through the social network first when it is wanted and reachable, then the server; a refusal that the
// settings do not let the server make up for answers every giver with it.
void askThroughFacebookFirst(const List& givers, const std::vector<std::string>& facebookIDs, bool gameFriends,
                             const OnRequested& callback, const std::function<void()>& askServer) {
    // For friends outside the game Facebook is wanted whatever the setting says; for game friends
    // the setting decides, and 0 leaves it out.
    const bool wantsFacebook = !gameFriends || GameSettings::GiftRequestsInGameUseFB != 0;
    if (facebookIDs.empty() || !wantsFacebook || !LoginHelper::isFacebookConnected()) return askServer();

    // The answer may come after the caller has returned, so the lambda holds its own copies and a
    // retained callback. An empty failure text means success.
    const auto onFacebookAnswer = [=, answered = callback.retained()](const std::string& failure) {
        if (failure.empty()) return askServer();
        Log::info("facebook request didn't go thru " + failure);
        if (gameFriends && GameSettings::GiftRequestsInGameUseFB == FACEBOOK_OPTIONAL) return askServer();
        // Reached for friends outside the game, or when the setting is not 1. The error lives on
        // the stack, so a callback must not keep its address.
        const ServerError cancelled{"cancel", failure};
        for (const auto& giver : givers) answered(giver, &cancelled);
    };
    ZezeRerovivad::sendFacebookRequest("life", facebookIDs, "", L["LIFE_REQUEST_MSG"], onFacebookAnswer);
}

} // namespace

void requestLifeFromFriends(const List& friends, bool gameFriends, const OnRequested& callback) {
    const auto askServer = [friends, answered = callback.retained()] {
        for (const auto& giver : friends) requestLife(giver, answered);
    };
    std::vector<std::string> facebookIDs;
    for (const auto& giver : friends) {
        // This filter serves the Facebook request alone. A friend without a Facebook id is still
        // handed to requestLife(), which can reach them by social-login id.
        if (!giver->isSelf() && !giver->isNPC() && !giver->fbuid().empty()) facebookIDs.push_back(giver->fbuid());
    }
    askThroughFacebookFirst(friends, facebookIDs, gameFriends, callback, askServer);
}

void requestLifeFromFriendsBatch(const List& friends, bool gameFriends, const OnRequested& callback) {
    // Answers are matched to friends by position, so this list must hold exactly those who are
    // asked, in the order of the batch.
    List valid;
    std::vector<std::string> facebookIDs;
    for (const auto& giver : friends) {
        if (giver->isSelf() || giver->isNPC()) continue;
        const bool isGameFriend = !giver->zezeID().empty() && getFriendByZezeID(giver->zezeID());
        if (!isGameFriend && giver->fbuid().empty()) continue;
        valid.push_back(giver);
        if (!giver->fbuid().empty()) facebookIDs.push_back(giver->fbuid());
    }

    const auto askServer = [valid, answered = callback.retained()] {
        msg::BatchRequest batch;
        for (const auto& giver : valid) {
            msg::RequestGift& request = *batch.add_request_gift();
            // Looked up again, since this may run after a Facebook request, during which the table
            // of friends can have changed.
            const bool isGameFriend = !giver->zezeID().empty() && getFriendByZezeID(giver->zezeID());
            request.mutable_player_to()->set_user_id(isGameFriend ? giver->zezeID() : giver->fbuid());
            request.mutable_player_to()->set_user_id_type(isGameFriend ? msg::UserID::ZEZEID : msg::UserID::FACEBOOK);
            request.set_type(msg::Gift::LIVES);
            request.set_quantity(1);
        }
        ServerGate::sendMessage(batch, [valid, answered](const ServerError* error, const msg::BatchReply* reply) {
            if (error) {
                for (const auto& giver : valid) answered(giver, error);
                return;
            }
            const auto answers = std::min<size_t>(valid.size(), reply->request_gift_size());
            // Answer 0 belongs to the first friend in the batch, and so on. The smaller of the two
            // counts keeps the index inside both lists.
            for (size_t index = 0; index < answers; ++index) {
                const msg::RequestGiftReply& answer = reply->request_gift(static_cast<int>(index));
                if (answer.has_num_gift_requests()) PlayerItems::NumGiftRequestsLeft = answer.num_gift_requests();
                answered(valid[index], nullptr);
            }
        });
    };
    askThroughFacebookFirst(valid, facebookIDs, gameFriends, callback, askServer);
}

void sendLifeToFriend(const Ref<FriendData>& receiver, const Callback<const ServerError*>& callback) {
    for (const msg::Gift& asked : PlayerItems::getGiftsRequestedFromMe()) {
        if (asked.player_to().user_id() == receiver->zezeID()) {
            return sendGift(receiver->userid(), asked.gift_id(), callback);
        }
    }
    msg::SendGift request;
    *request.mutable_player_to() = receiver->userid();
    request.set_type(msg::Gift::LIVES);
    request.set_quantity(1);
    send(request, callback);
}

// Type and quantity are left out: the id names the request that is being answered, and it makes
// send() look that gift up in the player's list.
void sendGift(const msg::UserID& to, int giftid, const Callback<const ServerError*>& callback) {
    msg::SendGift request;
    *request.mutable_player_to() = to;
    request.set_request_gift_id(giftid);
    send(request, callback);
}

void acceptGift(int giftid, const Callback<const ServerError*>& callback) {
    msg::AcceptGift request;
    request.set_gift_id(giftid);
    ServerGate::sendMessage(
        request, [giftid, done = callback.retained()](const ServerError* error, const msg::AcceptGiftReply* reply) {
            if (error) return done(error);
            // The player's data is updated first and the gift looked up afterwards, by id, because
            // the update may change the list. A gift no longer there is passed over without an
            // event.
            PlayerItems::updateFromPlayerInfo(reply->player_info());
            if (msg::Gift* gift = PlayerItems::getGift(giftid)) onAccepted(*gift);
            done(nullptr);
        });
}

} // namespace FriendsList
