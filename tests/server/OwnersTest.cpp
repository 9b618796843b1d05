// Who may act on a record that a request names by its id: its owner, and nobody else, whoever asks for it.
#include "base/Json.h"
#include "messages/MessageIds.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/prizes.pb.h"
#include "server/Registry.h"
#include "server/ServerFixture.h"
#include "server/features/Notifications.h"
#include "server/features/Prizes.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>

#include <set>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

msg::UserID user(const std::string& id) {
    msg::UserID made;
    made.set_user_id(id);
    made.set_user_id_type(msg::UserID::ZEZEID);
    return made;
}

msg::SendGift lifeFor(const std::string& receiver, std::optional<int> answering = {}) {
    msg::SendGift gift;
    *gift.mutable_player_to() = user(receiver);
    gift.set_type(msg::Gift::LIVES);
    if (answering) gift.set_request_gift_id(*answering);
    return gift;
}

msg::AcceptGift accepting(int id) {
    msg::AcceptGift request;
    request.set_gift_id(id);
    return request;
}

msg::ClaimPrize claiming(int reason, int id) {
    msg::ClaimPrize claim;
    claim.set_reason(reason);
    claim.set_id(id);
    return claim;
}

template <class Request>
msg::BatchRequest inBatch(const Request& request) {
    msg::BatchRequest batch;
    if constexpr (std::is_same_v<Request, msg::AcceptGift>) {
        *batch.add_accept_gift() = request;
    } else {
        *batch.add_send_gift() = request;
    }
    return batch;
}

// Every field of a request, at any depth, that names something by its id, as "Request.field.field".
void idFieldsOf(const Descriptor& type, const std::string& path, int depth, std::set<std::string>& found) {
    for (int index = 0; index < type.field_count(); ++index) {
        const FieldDescriptor& field = *type.field(index);
        const std::string name(field.name());
        std::string where = path;
        where += '.';
        where += name;
        if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (depth < 4) idFieldsOf(*field.message_type(), where, depth + 1, found);
        } else if (name == "id" || name.ends_with("_id") || name.ends_with("_ids") || name == "fbuid") {
            found.insert(where);
        }
    }
}

class ServerOwners : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        for (const char* name : {"bob", "eve", "ann"}) become(name);
    }
    void become(const std::string& name) { signIn(credentials(name)); }

    // What a record's owner or anybody else could gain or lose by acting on it.
    std::string wallet() {
        const msg::PlayerInfo player = info();
        return fmt::format("lives {}, tokens {}", player.lives(), player.coins());
    }

    int giftFrom(const std::string& giver, int state) {
        const auto reply = ask<msg::GetGiftRequestsReply>(msg::GetGiftRequests());
        for (const msg::Gift& gift : reply.gifts()) {
            if (gift.player_from().user_id() == giver && gift.state() == state) return gift.gift_id();
        }
        return 0;
    }

    int letterFrom(const std::string& sender) {
        const msg::GetGameDataReply data = gameData();
        for (const msg::Notification& entry : data.notifications()) {
            if (Json::parseOrThrow(entry.message_data())["p2pID"] == Value(sender)) return entry.id();
        }
        return 0;
    }
};

// Each request that names a record by its id, tried by the players who are not its owner: the one who is on its
// other side, where there is one, and one who has nothing to do with it. Neither gains or loses anything, nor does
// the record change for its owner, who then acts on it as before.
TEST_F(ServerOwners, OnlyTheOwnerActsOnARecordNamedByItsId) {
    struct Case {
        const char* name;
        // Makes the record, and gives its id.
        std::function<int()> make;
        std::vector<std::string> others;
        // As anybody, on the record of that id.
        std::function<void(int)> act;
        // What the owner holds of the record and what it has given them.
        std::function<std::string(int)> state;
        std::string owner = "ann";
    };
    // A life missing, so that one given would show.
    const auto missingALife = [this] {
        for (const char* name : {"ann", "bob", "eve"}) {
            become(name);
            play(1, 0);
        }
    };
    const auto sentToAnn = [this, missingALife] {
        missingALife();
        become("bob");
        ask<msg::SendGiftReply>(lifeFor("ann"));
        become("ann");
        return giftFrom("bob", msg::Gift::SENT);
    };
    const auto askedOfBob = [this] {
        become("ann");
        msg::RequestGift request;
        *request.mutable_player_to() = user("bob");
        request.set_type(msg::Gift::LIVES);
        return ask<msg::RequestGiftReply>(request).gift().gift_id();
    };
    // The gift or request, the lives that wait for ann, and her wallet.
    const auto annHolds = [this](const std::string& who, int state) {
        return [this, who, state](int id) {
            become("ann");
            int waiting = 0;
            const auto reply = ask<msg::GetGiftRequestsReply>(msg::GetGiftRequests());
            for (const msg::Gift& gift : reply.gifts())
                waiting += gift.player_to().user_id() == "ann" && gift.state() == msg::Gift::SENT;
            return fmt::format("holds it {}, {} lives waiting, {}", int{giftFrom(who, state) == id}, waiting, wallet());
        };
    };
    const auto letterToAnn = [this] {
        become("bob");
        msg::SendPlayerMessage message;
        message.set_message_header("Bob says");
        message.set_message_content("Fore!");
        message.mutable_push_message()->set_message_content("Fore!");
        *message.mutable_push_message()->add_recipients() = user("ann");
        ask<msg::SendPlayerMessageReply>(message);
        become("ann");
        return letterFrom("bob");
    };
    const auto present = [this] {
        become("ann");
        int id = 0;
        service->transact([&](server::Call& call) {
            server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION,
                           Value::Object{{"gift_type", 1}, {"gift_amount", 100}});
            id = static_cast<int>(call.db.number("SELECT max(id) FROM notifications").value_or(0));
        });
        return id;
    };
    const auto prizeOffered = [this] {
        become("ann");
        msg::ClaimPrizeReply award;
        award.set_reason(msg::ClaimPrize::TOURNAMENT);
        award.set_id(4242);
        *award.add_prize() = server::makePrize(server::ITEM_TOKENS, 100, msg::Prize::TOURNAMENT);
        service->transact([&](server::Call& call) { server::offerPrize(call, playerId(), award); });
        return 4242;
    };
    // Whether ann's mailbox or her prizes hold a record of that id, and her wallet.
    const auto annsMail = [this](int id) {
        become("ann");
        int held = 0;
        const msg::GetGameDataReply data = gameData();
        for (const auto& entry : data.notifications()) held += entry.id() == id;
        for (const auto& waiting : data.unclaimed_prizes()) held += waiting.id() == id;
        return "holds it " + std::to_string(held) + ", " + wallet();
    };
    const auto annsPush = [this, letterToAnn] {
        clearPushes = false;
        letterToAnn();
        become("ann");
        info();
        clearPushes = true;
        return lastPushes.empty() ? 0 : lastPushes.back();
    };

    const std::vector<Case> cases = {
        {"AcceptGift",
         sentToAnn,
         {"bob", "eve"},
         [this](int id) { send(accepting(id)); },
         annHolds("bob", msg::Gift::SENT)},
        {"BatchRequest.accept_gift",
         sentToAnn,
         {"bob", "eve"},
         [this](int id) { send(inBatch(accepting(id))); },
         annHolds("bob", msg::Gift::SENT)},
        {"SendGift.request_gift_id",
         askedOfBob,
         {"eve"},
         [this](int id) { send(lifeFor("ann", id)); },
         annHolds("bob", msg::Gift::REQUESTED),
         "bob"},
        {"BatchRequest.send_gift",
         askedOfBob,
         {"eve"},
         [this](int id) { send(inBatch(lifeFor("ann", id))); },
         annHolds("bob", msg::Gift::REQUESTED),
         "bob"},
        {"DeletePlayerToPlayerMessage",
         letterToAnn,
         {"bob", "eve"},
         [this](int id) {
             msg::DeletePlayerToPlayerMessage deletion;
             deletion.set_notification_id(id);
             send(deletion);
         },
         [this](int id) {
             become("ann");
             return "holds it " + std::to_string(letterFrom("bob") == id);
         }},
        {"ClearNotification",
         annsPush,
         {"bob", "eve"},
         [this](int id) {
             msg::ClearNotification clear;
             clear.set_notification_id(id);
             send(clear);
         },
         [this](int id) {
             become("ann");
             clearPushes = false;
             info();
             clearPushes = true;
             return "holds it " + std::to_string(std::ranges::count(lastPushes, id));
         }},
        {"ClaimPrize of a present",
         present,
         {"bob", "eve"},
         [this](int id) { send(claiming(msg::ClaimPrize::NOTIFICATION, id)); },
         annsMail},
        {"ClaimPrize of a prize offered",
         prizeOffered,
         {"bob", "eve"},
         [this](int id) { send(claiming(msg::ClaimPrize::TOURNAMENT, id)); },
         annsMail},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = c.make();
        ASSERT_GT(id, 0);
        const std::string owned = c.state(id);
        EXPECT_THAT(owned, testing::StartsWith("holds it 1"));
        for (const std::string& other : c.others) {
            become(other);
            const std::string before = wallet();
            c.act(id);
            EXPECT_EQ(wallet(), before) << other;
            EXPECT_EQ(c.state(id), owned) << other;
        }
        become(c.owner);
        c.act(id);
        EXPECT_NE(c.state(id), owned) << "the owner's own act";
        now += 2 * DAY;
    }
}

// Every request that names something by its id, at any depth, is one of those above, whose records have owners, or
// names what any player may name: a request that comes to name something new fails here until it is sorted.
TEST_F(ServerOwners, EveryRequestThatNamesARecordByItsIdIsHeldToItsOwner) {
    const std::set<std::string> owned = {
        "AcceptGift.gift_id",
        "BatchRequest.accept_gift.gift_id",
        "SendGift.request_gift_id",
        "BatchRequest.send_gift.request_gift_id",
        "DeletePlayerToPlayerMessage.notification_id",
        "ClearNotification.notification_id",
        "ClaimPrize.id",
    };
    const std::set<std::string> shared = {
        // Holes, events, seasons, the catalogue's items and buffs, and the store's products.
        "GameStart.hole_id",
        "GameEnd.hole_id",
        "GameEnd.stats.powerups_used.item_id",
        "GetHighScores.hole_id",
        "GiveCollectionItem.hole_id",
        "SyncOfflinePlay.offline_games.start.hole_id",
        "SyncOfflinePlay.offline_games.end.hole_id",
        "SyncOfflinePlay.offline_games.end.stats.powerups_used.item_id",
        "GetTournamentData.event_id",
        "GetTournamentScores.tournament_id",
        "SubmitTournamentScore.tournament_id",
        "ClaimPrize.tournament_id",
        "GetSeasonScores.id",
        "GetCurrentSeasonData.season_id",
        "ActivateBuff.buff_id",
        "GetVideoReward.reward_id",
        // The caller's own: the spin that its last claim named; and the label that a report of a fault carries.
        "ClaimSpin.claim_id",
        "ErrorReport.user_id",
        // Players, who are friends by having logged in, and whose public records these read or to whom they give:
        // nobody's record changes by being named. A player's own are named with the secret that signs in.
        "SignIn.fbuid",
        "SignIn.old_zeze_id",
        "GetAchievements.user_id.user_id",
        "GetGiftRequests.user_id.user_id",
        "GetFriendProgress.friend_user_id.user_id",
        "GetGameData.friend_user_id.user_id",
        "RequestGift.player_to.user_id",
        "SendGift.player_to.user_id",
        "BatchRequest.request_gift.player_to.user_id",
        "BatchRequest.send_gift.player_to.user_id",
        "SendPlayerMessage.push_message.recipients.user_id",
        "SubmitTournamentScore.score.user_id",
    };
    std::set<std::string> found;
    service->transact([&](server::Call& call) {
        for (const int id : msg::allMessageIds()) {
            const msg::MessagePtr request = msg::createMessage(id);
            if (!request || !call.registry.handlerOf(*request)) continue;
            const Descriptor& type = *request->GetDescriptor();
            idFieldsOf(type, std::string(type.name()), 0, found);
        }
    });
    std::set<std::string> sorted = owned;
    sorted.insert(shared.begin(), shared.end());
    std::vector<std::string> unsorted;
    std::ranges::set_difference(found, sorted, std::back_inserter(unsorted));
    EXPECT_THAT(unsorted, testing::IsEmpty());
    std::vector<std::string> gone;
    std::ranges::set_difference(sorted, found, std::back_inserter(gone));
    EXPECT_THAT(gone, testing::IsEmpty());
}

} // namespace
