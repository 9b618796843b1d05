// What every answer holds, prizes, pushes, and requests that fail half-way.
#include <fmt/format.h>
#include <google/protobuf/unknown_field_set.h>

#include "base/Json.h"
#include "messages/Codec.h"
#include "messages/MessageIds.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/prizes.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/Notifications.h"
#include "server/features/Prizes.h"
#include "support/LogCapture.h"

using namespace testing;

using ServerRequests = ServerFixture;

TEST_F(ServerRequests, ANewPlayerGetsAllThatTheClientReliesOn) {
    const auto settings = ask<msg::GetGameSettingsReply>(msg::GetGameSettings());
    EXPECT_EQ(settings.server_time(), now);
    EXPECT_EQ(settings.buffs().buff_size(), 196);
    EXPECT_EQ(settings.premium_items_size(), 17);
    EXPECT_GE(settings.store_products().other_products_size(), 50);

    const msg::GetGameDataReply data = gameData();
    EXPECT_EQ(data.prefs(), "{}");
    EXPECT_TRUE(data.has_player_progress());
    EXPECT_EQ(data.spin_wheel().spin_values_size(), 10);
    EXPECT_EQ(data.free_spin_wheel().spin_values_size(), 24);
    EXPECT_EQ(data.player_info().tournament_prize_progress(), -1);
    EXPECT_EQ(play(1, 1).config_id(), settings.config_id());

    msg::SetPrefs prefs;
    prefs.set_prefs(R"({"cb":2})");
    send(prefs);
    EXPECT_EQ(gameData().prefs(), prefs.prefs());
}

TEST_F(ServerRequests, AClaimIsGrantedOnceAndAnsweredAlikeEveryTime) {
    msg::ClaimPrize claim = gameData().unclaimed_prizes(0);
    ASSERT_EQ(claim.reason(), msg::ClaimPrize::RATED);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto reply = ask<msg::ClaimPrizeReply>(claim);
        ASSERT_EQ(reply.prize_size(), 1);
        EXPECT_EQ(itemCount(reply.prize(0).item_id()), 1);
    }
    EXPECT_THAT(gameData().unclaimed_prizes(), IsEmpty());
    claim.set_id(5);
    EXPECT_THAT(ask<msg::ClaimPrizeReply>(claim).prize(), IsEmpty());
}

// A kept answer spoiled by a damage that the database did not see, whether its bytes still parse or not: the repeat of
// its request is answered, with the player as the server holds them now, and pays nothing again. An offer that cannot
// be read pays nothing and is no longer listed. The warning of each kind is logged once, however often it is repeated.
TEST_F(ServerRequests, ARepeatWhoseKeptAnswerIsDamagedIsAnsweredAndPaysNothingAgain) {
    reach(29);
    play(29, 1);
    msg::GetVideoReward view;
    view.set_placement("hubTokens");
    view.set_transaction_time(2);
    ASSERT_TRUE(ask<msg::GetVideoRewardReply>(view).has_prize());
    const msg::ClaimPrize claim = gameData().unclaimed_prizes(0);
    const int item = ask<msg::ClaimPrizeReply>(claim).prize(0).item_id();
    const double coins = info().coins();

    const auto damage = [&](const char* table, const char* column, const std::string& bytes) {
        service->transact([&](server::Call& call) {
            call.db.run(fmt::format("UPDATE {} SET {} = ? WHERE player = ?", table, column).c_str(),
                        server::Blob{bytes}, playerId());
        });
    };
    // Bytes that are no record at all, and an end whose running perk names no perk, which the encoder refuses.
    for (const std::string& bytes : {std::string("\xff\xff\xff\x07"), std::string("\x4a\x00", 2)}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        damage("games", "reply", bytes);
        const auto end = ask<msg::GameEndReply>(gameEnd(29, 1));
        EXPECT_THAT(end.tokens_granted(), IsEmpty());
        EXPECT_EQ(end.player_info().coins(), coins);

        damage("video_views", "reply", bytes);
        const auto viewed = ask<msg::GetVideoRewardReply>(view);
        EXPECT_FALSE(viewed.has_prize());
        EXPECT_EQ(viewed.updated_player_info().coins(), coins);

        damage("prizes", "award", bytes);
        EXPECT_THAT(ask<msg::ClaimPrizeReply>(claim).prize(), IsEmpty());
        EXPECT_EQ(std::tuple(info().coins(), itemCount(item)), std::tuple(coins, 1));
    }
    const LogCapture log;
    for (int repeat = 0; repeat < 100; ++repeat)
        ASSERT_THAT(ask<msg::GameEndReply>(gameEnd(29, 1)).tokens_granted(), IsEmpty());
    EXPECT_THAT(log.lines(Log::Level::Warning), IsEmpty()) << "told before";

    msg::ClaimPrizeReply offer;
    offer.set_reason(msg::ClaimPrize::NOTIFICATION);
    offer.set_id(7);
    msg::Prize& prize = *offer.add_prize();
    prize.set_type(msg::Prize::COINS);
    prize.set_quantity(100);
    service->transact([&](server::Call& call) { server::offerPrize(call, playerId(), offer); });
    damage("prizes", "award", "\xff\xff\xff\x07");
    msg::ClaimPrize offered;
    offered.set_reason(offer.reason());
    offered.set_id(offer.id());
    EXPECT_THAT(ask<msg::ClaimPrizeReply>(offered).prize(), IsEmpty());
    EXPECT_THAT(gameData().unclaimed_prizes(), IsEmpty());
    EXPECT_EQ(info().coins(), coins);
}

// Each text that the server keeps, as a damage that the database did not see may leave it: not JSON, empty, not UTF-8,
// or JSON of another shape. Whatever the text, the requests that read it are answered, and those that write beside it
// are served; a record that cannot be read is set aside with a warning, and pays nothing.
TEST_F(ServerRequests, ADamagedStoredTextFailsNoRequestAndPaysNothing) {
    const auto damage = [&](const std::string& sql, const std::string& text) {
        service->transact([&](server::Call& call) { call.db.run(sql.c_str(), server::Blob{text}, playerId()); });
    };
    const auto notices = [&] {
        std::vector<int> ids;
        const msg::GetGameDataReply data = gameData();
        for (const msg::Notification& notice : data.notifications()) ids.push_back(notice.id());
        return ids;
    };
    const auto prizeOf = [&](int amount) {
        int id = 0;
        service->transact([&](server::Call& call) {
            server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION,
                           Value::Object{{"gift_type", 1}, {"gift_amount", amount}});
            id = static_cast<int>(call.db.number("SELECT max(id) FROM notifications").value_or(0));
        });
        msg::ClaimPrize claim;
        claim.set_reason(msg::ClaimPrize::NOTIFICATION);
        claim.set_id(id);
        return claim;
    };
    const auto letterFrom = [&](const std::string& sender) {
        const msg::RequestHeader ann = header;
        signIn(credentials(sender));
        msg::SendPlayerMessage letter;
        letter.set_message_header("Hello");
        letter.set_message_content("Fore!");
        letter.mutable_push_message()->set_message_content("Fore!");
        msg::UserID& to = *letter.mutable_push_message()->add_recipients();
        to.set_user_id("ann");
        to.set_user_id_type(msg::UserID::ZEZEID);
        const bool sent = ask<msg::SendPlayerMessageReply>(letter).push_reply().success();
        header = ann;
        return sent;
    };
    signIn(credentials("bob"));
    signIn(credentials("ann"));

    struct Kind {
        const char* name;
        std::string damage; // An UPDATE of the player's row, the damaged text bound first.
        std::function<void()> beforehand;
        std::function<void()> check;
    };
    msg::ClaimPrize prize;
    size_t letters = 0;
    int64_t lastClaim = 0;
    const std::vector<Kind> kinds = {
        {"a prize in the mailbox", "UPDATE notifications SET data = ? WHERE player = ? AND data LIKE '%gift_type%'",
         [&] { prize = prizeOf(100); },
         [&] {
             // Claimed as the game offered it before the damage, and only then listed.
             const double coins = info().coins();
             for (int claim = 0; claim < 2; ++claim) EXPECT_THAT(ask<msg::ClaimPrizeReply>(prize).prize(), IsEmpty());
             EXPECT_EQ(info().coins(), coins);
             EXPECT_THAT(notices(), Not(Contains(prize.id())));
             const msg::ClaimPrize next = prizeOf(7);
             EXPECT_THAT(notices(), Contains(next.id()));
             EXPECT_THAT(ask<msg::ClaimPrizeReply>(next).prize(), SizeIs(1));
             EXPECT_EQ(info().coins(), coins + 7);
         }},
        // The letters of one friend are counted in SQL, which a text that is not JSON would stop.
        // The newest, written to before the mailbox is listed: the damaged one is counted neither there nor here.
        {"a letter in the mailbox",
         "UPDATE notifications SET data = ? WHERE id = (SELECT max(id) FROM notifications WHERE player = ? AND data "
         "LIKE '%p2pID%')",
         [&] {
             EXPECT_TRUE(letterFrom("bob"));
             letters = notices().size();
         },
         [&] {
             EXPECT_TRUE(letterFrom("bob"));
             const std::vector<int> listed = notices();
             EXPECT_EQ(listed.size(), letters);
             // Read, so that a week of them does not wait.
             for (const int id : listed) {
                 msg::DeletePlayerToPlayerMessage read;
                 read.set_notification_id(id);
                 send(read);
             }
         }},
        {"the last spin", "UPDATE facts SET value = ? WHERE player = ? AND name = 'wheel.last'",
         [&] {
             service->transact([&](server::Call& call) { call.player(playerId()).spins = 1; });
             msg::ClaimSpin spin;
             spin.set_claim_id(++lastClaim);
             ASSERT_TRUE(ask<msg::ClaimSpinReply>(spin).has_spin());
         },
         [&] {
             const double coins = info().coins();
             msg::ClaimSpin repeat;
             repeat.set_claim_id(lastClaim);
             EXPECT_FALSE(ask<msg::ClaimSpinReply>(repeat).has_spin());
             EXPECT_EQ(info().coins(), coins);
         }},
        {"the preferences", "UPDATE facts SET value = ? WHERE player = ? AND name = 'prefs'",
         [&] {
             msg::SetPrefs prefs;
             prefs.set_prefs(R"({"cb":1})");
             send(prefs);
         },
         [&] {
             gameData();
             msg::SetPrefs prefs;
             prefs.set_prefs(R"({"cb":2})");
             send(prefs);
             EXPECT_EQ(gameData().prefs(), prefs.prefs());
         }},
        // Kept as it was encoded, and sent behind every answer until the game clears it.
        {"a waiting push", "UPDATE pushes SET message = ? WHERE player = ?",
         [&] {
             service->transact([&](server::Call& call) {
                 server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION,
                                Value::Object{{"header", "1"}});
             });
         },
         [&] {
             info();
             service->transact([&](server::Call& call) {
                 server::notify(call, playerId(), msg::Notification::SYSTEM_NOTIFICATION,
                                Value::Object{{"header", "2"}});
             });
             info();
             ASSERT_THAT(pushes, Not(IsEmpty()));
             EXPECT_EQ(Json::parseOrThrow(static_cast<const msg::Notification&>(*pushes.back().message).message_data()),
                       (Value::Object{{"header", "2"}}));
         }},
        {"the unconfirmed uses", "UPDATE facts SET value = ? WHERE player = ? AND name = 'spending.unconfirmed'",
         [&] { gameData(); }, [&] { gameData(); }},
        {"the name", "UPDATE users SET name = ? WHERE id = (SELECT user FROM accounts WHERE id = ?)", [] {},
         [&] {
             for (const char* request : {"users", "friends"}) {
                 EXPECT_EQ(service->social(request, R"({"ids":["ann"],"id":"bob","secret":"bob-secret"})", from).status,
                           200)
                     << request;
             }
             const ::Value renamed =
                 social("register", {{"id", "ann"}, {"secret", "ann-secret"}, {"name", "Ann Again"}});
             EXPECT_EQ(renamed["user"]["displayName"].asString(), "Ann Again");
             EXPECT_TRUE(letterFrom("bob"));
         }},
    };
    for (const Kind& kind : kinds) {
        for (const std::string& text : {std::string("{not json"), std::string(), std::string("\xff\xfe{}"),
                                        std::string("[1]"), std::string("\x0a\x00", 2)}) {
            SCOPED_TRACE(std::string(kind.name) + ": " + testing::PrintToString(text));
            kind.beforehand();
            damage(kind.damage, text);
            kind.check();
        }
    }
    // Each damaged prize and letter once, and the pushes, kept for whoever looks into the damage.
    service->transact([](server::Call& call) {
        const auto count = [&call](const char* what, const char* source) {
            return call.db
                .number(fmt::format("SELECT {} FROM damaged_records WHERE id > 0 AND source = ?", what).c_str(), source)
                .value_or(0);
        };
        EXPECT_GE(count("count(*)", "notifications"), 10);
        EXPECT_EQ(count("count(*)", "notifications"), count("count(DISTINCT source_id)", "notifications"));
        EXPECT_GT(count("count(*)", "pushes"), 0);
    });
}

TEST_F(ServerRequests, TheLoginRewardIsPaidOnceAndNeverToAGuest) {
    const auto isRewarded = [this] {
        return ask<msg::GetAuthenticationIncentiveReply>(msg::GetAuthenticationIncentive()).has_incentive();
    };
    EXPECT_TRUE(isRewarded());
    EXPECT_TRUE(isRewarded());
    now += DAY;
    EXPECT_FALSE(isRewarded());
    EXPECT_EQ(info().coins(), 250);
    signIn(credentials("guest", true));
    EXPECT_FALSE(isRewarded());
}

// A reply may be lost on its way, so a push rides behind every answer that can carry one until the player clears it,
// and that outlasts a restart. Only its owner sees it, and only its owner clears it.
TEST_F(ServerRequests, APushRepeatsUntilItsOwnerClearsIt) {
    const ScratchFolder folder;
    options.dataFolder = folder.path / "server";
    restart();
    signIn(credentials("ann"));
    clearPushes = false;
    const msg::RequestHeader ann = header;
    service->transact([&](server::Call& call) { call.push(playerId(), msg::Keepalive()); });
    send(gameEnd(1, 9));
    send(msg::ClearNotification());
    EXPECT_THAT(lastPushes, IsEmpty()) << "an error or an empty answer carried it";
    info();
    ASSERT_THAT(lastPushes, SizeIs(1));
    const int id = lastPushes[0];
    info();
    restart();
    info();
    EXPECT_THAT(lastPushes, ElementsAre(id));
    EXPECT_THAT(pushes, SizeIs(1));

    msg::ClearNotification clear;
    clear.set_notification_id(id);
    signIn(credentials("bob"));
    info();
    EXPECT_THAT(lastPushes, IsEmpty());
    send(clear);
    header = ann;
    info();
    EXPECT_THAT(lastPushes, ElementsAre(id)) << "another player cleared it";
    send(clear);
    info();
    EXPECT_THAT(lastPushes, IsEmpty());
}

// A player whose client never clears its pushes has a hundred behind every answer: each goes out in the bytes that it
// was kept in, copied, none of them read into a record and written again for each answer.
TEST_F(ServerRequests, WaitingPushesGoOutAsTheyWereKept) {
    // A notification's fields in an order that writing the record would not give: 3, 1, 2.
    const auto kept = [](int number) {
        const std::string data = "{\"n\":" + std::to_string(1000 + number) + "}";
        return std::string{'\x1a', static_cast<char>(data.size())} + data + "\x08\x07\x10\x64";
    };
    service->transact([&](server::Call& call) {
        for (int number = 0; number < 150; ++number) {
            call.db.insert("INSERT INTO pushes (player, type, message) VALUES (?, ?, ?)", playerId(),
                           msg::idOf(msg::Notification()), server::Blob{kept(number)});
        }
    });
    ++header.messageNumber;
    const std::string body = service->post(msg::encodeRequest(header, msg::GetPlayerInfo()), from).body;
    int copied = 0;
    for (int number = 0; number < 150; ++number) copied += body.find(kept(number)) != std::string::npos;
    EXPECT_EQ(copied, 100) << "pushes rebuilt for the answer: " << 100 - copied;

    clearPushes = false;
    info();
    ASSERT_THAT(lastPushes, SizeIs(100));
    const auto& first = dynamic_cast<const msg::Notification&>(*pushes.front().message);
    EXPECT_EQ(first.message_data(), R"({"n":1000})");
    EXPECT_EQ(first.type(), 100);
}

TEST_F(ServerRequests, AFailedRequestChangesNothing) {
    options.extraFeature = [](server::Registry& registry) {
        registry.handle<msg::Keepalive>([](server::Call& call, const msg::Keepalive& request) {
            call.player().give(1005, 1);
            call.player().give(server::ITEM_TOKENS, 1);
            if (request.readonly()) throw server::Refusal(msg::ErrorReply::LOCKED, "Locked");
            throw std::runtime_error("Broken");
        });
    };
    restart();
    signIn(credentials("ann"));
    const std::string before = info().DebugString();

    msg::Keepalive request;
    EXPECT_EQ(errorOf(request), msg::ErrorReply::SERVER_ERROR);
    request.set_readonly(true);
    EXPECT_EQ(errorOf(request), msg::ErrorReply::LOCKED);
    EXPECT_EQ(errorOf(msg::GameStartReply()), msg::ErrorReply::INVALID_DATA);
    EXPECT_EQ(info().DebugString(), before);
}

TEST_F(ServerRequests, KeepsAnErrorReportOnceWithoutASession) {
    header = {};
    msg::ErrorReport report;
    report.set_error("It's broken");
    send(report);
    send(report);
    service->transact([](server::Call& call) { EXPECT_EQ(call.db.number("SELECT count(*) FROM error_reports"), 1); });
}

// Each list that a request carries is as long as the game ever makes it, and a longer one is refused before any of
// it is acted on.
TEST_F(ServerRequests, ListsLongerThanTheGameSendsAreRefused) {
    give(1005, 5);
    const auto friends = [](auto& list, int count) {
        for (int index = 0; index < count; ++index) {
            msg::UserID& id = *list.Add();
            id.set_user_id("friend" + std::to_string(index));
            id.set_user_id_type(msg::UserID::ZEZEID);
        }
    };
    const auto gameDataWith = [](int uses, int purchases) {
        msg::GetGameData request;
        for (int use = 0; use < uses; ++use) request.add_items_used(1005);
        for (int purchase = 0; purchase < purchases; ++purchase) {
            msg::TokenProductPurchase& bought = *request.add_purchases();
            bought.set_sku("shuffle");
            bought.set_date(std::to_string(purchase));
        }
        return request;
    };
    msg::GetGameData gameDataFriends;
    friends(*gameDataFriends.mutable_friend_user_id(), 201);
    msg::GetFriendProgress progress;
    friends(*progress.mutable_friend_user_id(), 201);
    msg::GetGiftRequests identities;
    friends(*identities.mutable_user_id(), 3);
    msg::BatchRequest batch;
    for (int gift = 0; gift < 201; ++gift) {
        msg::RequestGift& asked = *batch.add_request_gift();
        asked.set_type(msg::Gift::LIVES);
        asked.mutable_player_to()->set_user_id("friend");
        asked.mutable_player_to()->set_user_id_type(msg::UserID::ZEZEID);
    }

    const std::pair<const char*, std::shared_ptr<const msg::Message>> tooLong[] = {
        {"uses", std::make_shared<msg::GetGameData>(gameDataWith(1001, 0))},
        {"purchases", std::make_shared<msg::GetGameData>(gameDataWith(0, 101))},
        {"friends in the game data", std::make_shared<msg::GetGameData>(gameDataFriends)},
        {"friends", std::make_shared<msg::GetFriendProgress>(progress)},
        {"own identities", std::make_shared<msg::GetGiftRequests>(identities)},
        {"gifts", std::make_shared<msg::BatchRequest>(batch)},
    };
    for (const auto& [name, request] : tooLong) EXPECT_EQ(errorOf(*request), msg::ErrorReply::INVALID_DATA) << name;
    EXPECT_EQ(itemCount(1005), 5) << "nothing of a refused report is used";

    // At the bounds, each is taken.
    EXPECT_EQ(errorOf(gameDataWith(1000, 100)), NO_ERROR_REPLY);
    EXPECT_EQ(itemCount(1005), 0);
    progress.mutable_friend_user_id()->RemoveLast();
    EXPECT_EQ(errorOf(progress), NO_ERROR_REPLY);
    identities.mutable_user_id()->RemoveLast();
    EXPECT_EQ(errorOf(identities), NO_ERROR_REPLY);

    // The game asks about the progress of as many friends as its settings let it, in any spelling that it takes: as
    // many are answered, and one more refused (300 had been refused beside 1,000 friends, as at the game's own 200).
    int players = 0;
    for (const auto& [settings, most] :
         {std::pair(R"({"MaxFriends": 300})", 300), std::pair(R"({" MaxFriends": "50"})", 50),
          std::pair(R"({"MaxFriends": 1001})", 200)}) {
        SCOPED_TRACE(settings);
        const ScratchFolder scratch;
        options.packagedFolder = scratch.packagedWithSettings(settings);
        restart();
        signIn(credentials(fmt::format("player{}", ++players)));
        msg::GetFriendProgress asked;
        friends(*asked.mutable_friend_user_id(), most);
        EXPECT_EQ(errorOf(asked), NO_ERROR_REPLY);
        friends(*asked.mutable_friend_user_id(), 1);
        EXPECT_EQ(errorOf(asked), msg::ErrorReply::INVALID_DATA);
    }
}

namespace {

// A purchase that names only `field`. The game's encoder refuses to write one, so it goes among the report's unknown
// fields under the number of its purchases, which the server reads as one of them.
void addPurchaseWithOnly(msg::Message& report, const std::string& field) {
    msg::TokenProductPurchase purchase;
    purchase.GetReflection()->SetString(&purchase, purchase.GetDescriptor()->FindFieldByName(field), "1");
    const int purchases = report.GetDescriptor()->FindFieldByName("purchases")->number();
    report.GetReflection()->MutableUnknownFields(&report)->AddLengthDelimited(purchases,
                                                                              purchase.SerializePartialAsString());
}

} // namespace

// A report that lacks a field that every one has is bad data, whatever the handler does with it: it cannot be written
// again, to be compared or kept. A sync skips such a game and credits the others.
TEST_F(ServerRequests, AReportWithoutARequiredFieldIsRefusedAsBadData) {
    for (const char* field : {"date", "sku"}) {
        msg::GameStart start = gameStart(1);
        addPurchaseWithOnly(start, field);
        EXPECT_EQ(errorOf(start), msg::ErrorReply::INVALID_DATA) << "a start whose purchase has only its " << field;
        msg::GameEnd end = gameEnd(1, 3);
        addPurchaseWithOnly(end, field);
        EXPECT_EQ(errorOf(end), msg::ErrorReply::INVALID_DATA) << "an end whose purchase has only its " << field;
        msg::GetGameData data;
        addPurchaseWithOnly(data, field);
        EXPECT_EQ(errorOf(data), msg::ErrorReply::INVALID_DATA) << "game data whose purchase has only its " << field;

        msg::SyncOfflinePlay sync;
        for (const int hole : {1, 2}) {
            auto& session = *sync.add_offline_games();
            *session.mutable_start() = gameStart(hole);
            *session.mutable_end() = gameEnd(hole, 3);
            session.set_timestamp(static_cast<double>(now - (3 - hole) * MINUTE));
        }
        addPurchaseWithOnly(*sync.mutable_offline_games(1)->mutable_start(), field);
        const auto reply = std::dynamic_pointer_cast<msg::SyncOfflinePlayReply>(send(sync));
        ASSERT_TRUE(reply) << "a sync with such a game: ";
        EXPECT_THAT(reply->player_progress().holes_played(), ElementsAre(Property(&msg::HoleStats::hole_id, 1)))
            << "a sync whose second game's purchase has only its " << field;
        now += DAY;
    }
}

namespace {

using RecordField = google::protobuf::FieldDescriptor;

// Every required field that is not set set, at every depth: a number or flag to 1, a text to "1".
void fillRequired(msg::Message& message) {
    const auto& reflection = *message.GetReflection();
    const msg::MessageType& type = *message.GetDescriptor();
    for (int index = 0; index < type.field_count(); ++index) {
        const RecordField& field = *type.field(index);
        if (!field.is_required() || (reflection.HasField(message, &field) && !field.message_type())) continue;
        switch (field.cpp_type()) {
        case RecordField::CPPTYPE_INT32: reflection.SetInt32(&message, &field, 1); break;
        case RecordField::CPPTYPE_DOUBLE: reflection.SetDouble(&message, &field, 1); break;
        case RecordField::CPPTYPE_BOOL: reflection.SetBool(&message, &field, true); break;
        case RecordField::CPPTYPE_STRING: reflection.SetString(&message, &field, "1"); break;
        case RecordField::CPPTYPE_MESSAGE: fillRequired(*reflection.MutableMessage(&message, &field)); break;
        default: FAIL() << "a required field of another kind: " << field.full_name();
        }
    }
}

} // namespace

// A request that lacks a required number or flag was not written by the game, which writes every one: it is bad data,
// as one that lacks a text or record is, and not read as if it were 0. Each field of each request is left out in turn,
// as a writer that leaves out what is not set would; the refusal names it.
TEST_F(ServerRequests, ARequestWithoutARequiredNumberIsRefusedAsBadData) {
    // The frame as such a writer makes it.
    const auto sendPartial = [this](const msg::Message& request) {
        ++header.messageNumber;
        std::string frame = msg::encodeRequest(header, request);
        frame.resize(frame.size() - msg::encode(request).size());
        frame += request.SerializePartialAsString();
        return msg::ReplyReader(service->post(frame, from).body).readReply();
    };
    const auto refusalOf = [&](const msg::Message& request) -> std::string {
        const msg::MessagePtr reply = sendPartial(request);
        const auto* error = dynamic_cast<const msg::ErrorReply*>(reply.get());
        if (!error) return "";
        return std::to_string(error->error_code()) + " " + error->message();
    };
    int swept = 0;
    for (const int id : msg::allMessageIds()) {
        const msg::MessagePtr prototype = msg::createMessage(id);
        bool answered = false;
        service->transact([&](server::Call& call) { answered = call.registry.handlerOf(*prototype) != nullptr; });
        if (!answered) continue;
        const msg::MessageType& type = *prototype->GetDescriptor();
        for (int index = 0; index < type.field_count(); ++index) {
            const RecordField& field = *type.field(index);
            if (!field.is_required() || field.cpp_type() == RecordField::CPPTYPE_STRING ||
                field.cpp_type() == RecordField::CPPTYPE_MESSAGE)
                continue;
            const msg::MessagePtr request = msg::createMessage(id);
            fillRequired(*request);
            request->GetReflection()->ClearField(request.get(), &field);
            EXPECT_EQ(refusalOf(*request),
                      fmt::format("{} {}.{} is not set.", static_cast<int>(msg::ErrorReply::INVALID_DATA), type.name(),
                                  field.json_name()));
            ++swept;
        }
    }
    EXPECT_GE(swept, 10) << "ClaimPrize's reason, GetHighScores' hole, ActivateBuff's buff and more";

    // Within a record, and within a list.
    msg::GameEnd end = gameEnd(1, 3);
    fillRequired(*end.mutable_stats());
    fillRequired(end);
    end.mutable_stats()->clear_cards_cleared();
    EXPECT_THAT(refusalOf(end), HasSubstr("GameStats.cardsCleared is not set."));
    msg::BatchRequest batch;
    fillRequired(*batch.add_request_gift());
    batch.mutable_request_gift(0)->clear_type();
    EXPECT_THAT(refusalOf(batch), HasSubstr("RequestGift.type is not set."));
    EXPECT_THAT(refusalOf(msg::GameEnd()), HasSubstr("GameEnd.holeId is not set.")) << "an empty end is no cheat";

    // A sync skips such a game, and credits the others.
    msg::SyncOfflinePlay sync;
    for (const int hole : {1, 2}) {
        auto& session = *sync.add_offline_games();
        *session.mutable_start() = gameStart(hole);
        *session.mutable_end() = gameEnd(hole, 3);
        session.set_timestamp(static_cast<double>(now - (3 - hole) * MINUTE));
        fillRequired(session);
    }
    sync.mutable_offline_games(1)->mutable_end()->clear_drive();
    const auto synced = std::dynamic_pointer_cast<msg::SyncOfflinePlayReply>(sendPartial(sync));
    ASSERT_TRUE(synced);
    EXPECT_THAT(synced->player_progress().holes_played(), ElementsAre(Property(&msg::HoleStats::hole_id, 1)));
}
