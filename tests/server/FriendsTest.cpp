// Gifts and messages between players, and the computer-played gophers.
#include <algorithm>

#include "base/Json.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/prizes.pb.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"

namespace {

using Error = msg::ErrorReply;

msg::UserID user(const std::string& id) {
    msg::UserID made;
    made.set_user_id(id);
    made.set_user_id_type(msg::UserID::ZEZEID);
    return made;
}

template <class Request>
Request lifeWith(const std::string& other) {
    Request request;
    *request.mutable_player_to() = user(other);
    request.set_type(msg::Gift::LIVES);
    return request;
}

msg::AcceptGift accepting(int id) {
    msg::AcceptGift request;
    request.set_gift_id(id);
    return request;
}

class ServerFriends : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        for (const char* name : {"bob", "eve", "ann"}) become(name);
    }
    void become(const std::string& name) { signIn(credentials(name)); }

    // The id of the open gift from that player in that state, or 0.
    int giftFrom(const std::string& giver, int state) {
        const auto reply = ask<msg::GetGiftRequestsReply>(msg::GetGiftRequests());
        for (const msg::Gift& gift : reply.gifts()) {
            if (gift.player_from().user_id() == giver && gift.state() == state) return gift.gift_id();
        }
        return 0;
    }

    // The id of the notification whose data has that value, or 0.
    int notificationWith(const char* key, const Value& value) {
        const auto data = gameData();
        for (const auto& entry : data.notifications()) {
            if (Json::parseOrThrow(entry.message_data())[key] == value) return entry.id();
        }
        return 0;
    }
};

TEST_F(ServerFriends, AnAskedLifeReachesOnlyTheAskerAndOnlyOnce) {
    reach(7);
    play(7, 0);
    play(7, 0);
    const int lives = info().lives();
    const int id = ask<msg::RequestGiftReply>(lifeWith<msg::RequestGift>("bob")).gift().gift_id();
    EXPECT_EQ(errorOf(lifeWith<msg::RequestGift>("bob")), Error::TOO_SOON);
    EXPECT_EQ(errorOf(accepting(id)), Error::INVALID_DATA);

    auto answer = lifeWith<msg::SendGift>("ann");
    answer.set_request_gift_id(id);
    become("eve");
    EXPECT_EQ(errorOf(answer), Error::INVALID_DATA);
    become("bob");
    EXPECT_EQ(giftFrom("bob", msg::Gift::REQUESTED), id);
    ask<msg::SendGiftReply>(answer);
    EXPECT_EQ(errorOf(lifeWith<msg::SendGift>("ann")), Error::TOO_SOON);
    EXPECT_EQ(errorOf(accepting(id)), Error::INVALID_DATA);

    become("ann");
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(ask<msg::AcceptGiftReply>(accepting(id)).player_info().lives(), lives + 1);
    }
}

// A friend is asked for a life, and given one, once in the time that the settings give the game, which offers the next
// by it, in any spelling that it takes; once a day where they give none that it takes (a day had been kept whatever
// the game was given, and a life that the game offered after an hour refused).
TEST_F(ServerFriends, AFriendIsAskedAndGivenOnceInTheTimeThatTheGameIsGiven) {
    constexpr int64_t HOUR = 60 * MINUTE;
    for (const auto& [settings, gap] : {std::pair(R"({"MinTimeBetweenGifts": 3600000})", HOUR),
                                        std::pair(R"({" MinTimeBetweenGifts ": "600000"})", 10 * MINUTE),
                                        std::pair(R"({"MinTimeBetweenGifts": -1})", DAY)}) {
        SCOPED_TRACE(settings);
        const ScratchFolder scratch;
        options.packagedFolder = scratch.packagedWithSettings(settings);
        restart();
        for (const char* name : {"bob", "eve", "ann"}) become(name);
        const auto both = [this] {
            return std::pair(errorOf(lifeWith<msg::RequestGift>("bob")), errorOf(lifeWith<msg::SendGift>("bob")));
        };
        EXPECT_EQ(both(), std::pair(NO_ERROR_REPLY, NO_ERROR_REPLY));
        now += gap - 1;
        EXPECT_EQ(both(), std::pair(static_cast<int>(Error::TOO_SOON), static_cast<int>(Error::TOO_SOON)));
        now += 2;
        EXPECT_EQ(both(), std::pair(NO_ERROR_REPLY, NO_ERROR_REPLY));
    }
}

// A batch answers each of its gifts and accepts, in order, as the request of its own would be answered: one that is
// refused has an empty answer, or only the wallet, and the others go ahead.
TEST_F(ServerFriends, ABatchAnswersEachOfItsGiftsAndAccepts) {
    reach(7);
    play(7, 0);
    const int lives = info().lives();
    become("bob");
    msg::BatchRequest gifts;
    for (const char* other : {"ann", "nobody", "eve", "ann"}) *gifts.add_send_gift() = lifeWith<msg::SendGift>(other);
    const auto given = ask<msg::BatchReply>(gifts);
    ASSERT_EQ(given.send_gift_size(), 4);
    std::vector<std::string> receivers;
    for (const msg::SendGiftReply& answer : given.send_gift()) receivers.push_back(answer.gift().player_to().user_id());
    EXPECT_EQ(receivers, (std::vector<std::string>{"ann", "", "eve", ""})) << "the second to ann is too soon";
    EXPECT_EQ(given.send_gift(0).gift().state(), msg::Gift::SENT);
    become("eve");
    EXPECT_NE(giftFrom("bob", msg::Gift::SENT), 0);

    become("ann");
    const int id = giftFrom("bob", msg::Gift::SENT);
    ASSERT_EQ(id, given.send_gift(0).gift().gift_id());
    msg::BatchRequest accepts;
    for (const int gift : {id, id + 100, id}) *accepts.add_accept_gift() = accepting(gift);
    const auto taken = ask<msg::BatchReply>(accepts);
    ASSERT_EQ(taken.accept_gift_size(), 3);
    for (const msg::AcceptGiftReply& answer : taken.accept_gift()) EXPECT_EQ(answer.player_info().lives(), lives + 1);
    EXPECT_EQ(info().lives(), lives + 1) << "the life once";
    EXPECT_EQ(giftFrom("bob", msg::Gift::SENT), 0);
}

TEST_F(ServerFriends, ALifeIsRefusedWhenFullOrAWeekOld) {
    for (const auto& [wait, error] : {std::pair{DAY, Error::FULL}, {7 * DAY, Error::GIFT_EXPIRED}}) {
        become("bob");
        ask<msg::SendGiftReply>(lifeWith<msg::SendGift>("ann"));
        become("ann");
        const int id = giftFrom("bob", msg::Gift::SENT);
        now += wait;
        EXPECT_EQ(errorOf(accepting(id)), error);
        EXPECT_EQ(giftFrom("bob", msg::Gift::SENT), 0);
    }
}

// A life given with the clock a year ahead holds back no gift today, and today's none on that day.
TEST_F(ServerFriends, ALifeGivenAheadOfNowHoldsBackNoGiftToday) {
    const int64_t today = now;
    const int64_t ahead = now + 365 * DAY;
    become("bob");
    now = ahead;
    ask<msg::SendGiftReply>(lifeWith<msg::SendGift>("ann"));
    now = today;
    EXPECT_EQ(errorOf(lifeWith<msg::SendGift>("ann")), NO_ERROR_REPLY);
    EXPECT_EQ(errorOf(lifeWith<msg::RequestGift>("ann")), NO_ERROR_REPLY);
    now = ahead;
    EXPECT_EQ(errorOf(lifeWith<msg::SendGift>("ann")), Error::TOO_SOON);
    EXPECT_EQ(errorOf(lifeWith<msg::RequestGift>("ann")), NO_ERROR_REPLY);
    now = today;
    EXPECT_EQ(errorOf(lifeWith<msg::RequestGift>("ann")), Error::TOO_SOON);
}

TEST_F(ServerFriends, OnlyTheAddresseeReadsAndDeletesAMessage) {
    msg::SendPlayerMessage message;
    message.set_message_header("Ann says");
    message.set_message_content("Fore!");
    message.mutable_push_message()->set_message_content("Fore!");
    *message.mutable_push_message()->add_recipients() = user("bob");
    ask<msg::SendPlayerMessageReply>(message);

    become("bob");
    msg::DeletePlayerToPlayerMessage deletion;
    deletion.set_notification_id(notificationWith("body", "Fore!"));
    ASSERT_GT(deletion.notification_id(), 1);
    become("eve");
    EXPECT_EQ(notificationWith("p2pID", "ann"), 0);
    send(deletion);
    become("bob");
    EXPECT_EQ(notificationWith("p2pID", "ann"), deletion.notification_id());
    send(deletion);
    EXPECT_EQ(notificationWith("p2pID", "ann"), 0);
}

TEST_F(ServerFriends, GophersHaveProgressAnswerRequestsAndGiveOnePresent) {
    msg::GetFriendProgress request;
    for (const char* id : {"gopher.daisy", "nobody"}) *request.add_friend_user_id() = user(id);
    ask<msg::RequestGiftReply>(lifeWith<msg::RequestGift>("gopher.daisy"));
    EXPECT_NE(giftFrom("gopher.daisy", msg::Gift::SENT), 0);
    EXPECT_NE(giftFrom("ann", msg::Gift::REQUESTED), 0);
    const auto reply = ask<msg::GetFriendProgressReply>(request);
    ASSERT_EQ(reply.friend_progress_size(), 1);
    EXPECT_GT(reply.friend_progress(0).holes_played_size(), 18);
    EXPECT_EQ(reply.friend_progress(0).time_to_next_request(), DAY);

    msg::ClaimPrize claim;
    claim.set_reason(msg::ClaimPrize::NOTIFICATION);
    claim.set_id(notificationWith("gift_type", 1));
    become("eve");
    EXPECT_TRUE(ask<msg::ClaimPrizeReply>(claim).prize().empty());
    become("ann");
    const double before = info().coins();
    send(claim);
    send(claim);
    EXPECT_EQ(info().coins(), before + 10);
    EXPECT_EQ(notificationWith("gift_type", 1), 0);
}

// A gopher whose account a damage left past what a session carries is set aside and made anew, and keeps a new player
// company all the same: its visit had come from the player of the id's lower bits.
TEST_F(ServerFriends, AGopherWhoseAccountIsSetAsideVisitsAsItself) {
    service->transact([](server::Call& call) {
        call.db.connection().exec("UPDATE accounts SET id = id + 4294967296 WHERE user LIKE 'gopher.%'");
    });
    become("fay");
    const auto gifts = ask<msg::GetGiftRequestsReply>(msg::GetGiftRequests());
    std::vector<std::string> from;
    for (const msg::Gift& gift : gifts.gifts()) {
        from.push_back(gift.player_from().user_id());
    }
    EXPECT_TRUE(std::ranges::any_of(from, [](const std::string& giver) { return giver.starts_with("gopher."); }));
    for (const std::string& giver : from) EXPECT_TRUE(giver == "fay" || giver.starts_with("gopher.")) << giver;
}

} // namespace
