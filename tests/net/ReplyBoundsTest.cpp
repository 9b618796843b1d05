// The numbers that the server's answers bring, as the game's handlers get them.
#include "pelmo/net/ReplyBounds.h"
#include "messages/Codec.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/settings.pb.h"
#include "messages/proto/store.pb.h"
#include "net/ScriptedFixture.h"

#include <google/protobuf/descriptor.h>

#include <cmath>
#include <limits>

namespace {

using Numbers = ScriptedFixture;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr int32_t INT_LOW = std::numeric_limits<int32_t>::min();
constexpr int32_t INT_HIGH = std::numeric_limits<int32_t>::max();

// What a working server sends: the numbers at the far ends of what each field means.
msg::GetGameDataReply saneGameData() {
    msg::GetGameDataReply reply;
    msg::PlayerInfo& info = *reply.mutable_player_info();
    info.set_coins(9'999'999);
    info.set_tees(-5);
    info.set_spins(0);
    info.set_has_daily_spin(false);
    info.set_lives(-1);
    info.set_timedelta_to_next_life(-1);
    info.set_current_hole(1200);
    info.set_unlock_bits(INT_LOW | 3);
    info.set_next_ticket(1'749'038'400'000);
    msg::HoleStats& hole = *reply.mutable_player_progress()->add_holes_played();
    hole.set_hole_id(100'123);
    hole.set_score(1'234'567);
    hole.set_stars(7);
    hole.set_tournament_id(-1);
    msg::PlayerProgress& friendProgress = *reply.add_friend_progress();
    friendProgress.set_time_since_played(30.0 * 24 * 3600 * 1000);
    friendProgress.set_time_to_next_gift(0.5);
    reply.mutable_spin_wheel()->add_spin_icons(3);
    reply.mutable_free_spin_wheel()->add_spin_icons(24);
    for (const auto& [type, quantity] : {std::pair{msg::Prize::COINS, 7500},
                                         {msg::Prize::MULTIPLIER, 2},
                                         {msg::Prize::MULTIPLIER, 5},
                                         {msg::Prize::SPINS, 3}}) {
        msg::Prize& slot = *reply.mutable_spin_wheel()->add_spin_values();
        slot.set_type(type);
        slot.set_quantity(quantity);
    }
    return reply;
}

TEST(ReplyBounds, LeavesWhatAWorkingServerSendsAsItIs) {
    const msg::GetGameDataReply sane = saneGameData();
    msg::GetGameDataReply bounded = sane;
    ReplyBounds::apply(bounded);
    EXPECT_EQ(msg::encode(bounded), msg::encode(sane));
}

TEST(ReplyBounds, BringsEachNumberWithinWhatItsFieldMeans) {
    msg::GetGameDataReply reply = saneGameData();
    msg::PlayerInfo& info = *reply.mutable_player_info();
    info.set_coins(1e308);
    info.set_lives(INT_HIGH);
    info.set_timedelta_to_next_life(-INF);
    info.set_next_ticket(NaN);
    info.set_daily_last_time_played(INF);
    info.set_unlock_bits(INT_HIGH);
    msg::HoleStats& hole = *reply.mutable_player_progress()->mutable_holes_played(0);
    hole.set_hole_id(INT_LOW);
    hole.set_stars(INT_HIGH);
    reply.mutable_friend_progress(0)->set_time_since_played(NaN);
    msg::PremiumItem& item = *reply.add_premium_items();
    item.set_item_id(INT_LOW);
    item.add_price(INT_HIGH);
    item.add_price(12);
    ReplyBounds::apply(reply);

    EXPECT_EQ(info.coins(), 9'999'999);
    EXPECT_EQ(info.lives(), 999);
    EXPECT_EQ(info.timedelta_to_next_life(), -1.9e12);
    EXPECT_EQ(info.next_ticket(), 0);
    EXPECT_EQ(info.daily_last_time_played(), 3.8e12);
    // A set of bits is no number to bound.
    EXPECT_EQ(info.unlock_bits(), INT_HIGH);
    EXPECT_EQ(hole.hole_id(), -1);
    EXPECT_EQ(hole.stars(), 1000);
    EXPECT_EQ(reply.friend_progress(0).time_since_played(), 0);
    EXPECT_EQ(item.item_id(), -1'000'000'000);
    EXPECT_EQ(item.price(0), 100'000'000);
    EXPECT_EQ(item.price(1), 12);
}

// Sets or reads a number field of a record by its name, whole or not; a whole one is set only to an end of its type.
void setNumber(msg::Message& message, const std::string& name, double value) {
    const auto* field = message.GetDescriptor()->FindFieldByName(name);
    const auto* reflection = message.GetReflection();
    if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_DOUBLE) {
        reflection->SetDouble(&message, field, value);
    } else {
        // A whole field takes the end of its type that lies nearest.
        reflection->SetInt32(&message, field, value < 0 ? INT_LOW : INT_HIGH);
    }
}

double numberOf(const msg::Message& message, const std::string& name) {
    const auto* field = message.GetDescriptor()->FindFieldByName(name);
    const auto* reflection = message.GetReflection();
    return field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_DOUBLE
               ? reflection->GetDouble(message, field)
               : reflection->GetInt32(message, field);
}

// What the screens show of the player keeps to what it can mean there, from both ends of its type: tokens that the top
// bar shows whole, lives that prizes can bring, a day from the first, stars from none to what the holes give.
TEST(ReplyBounds, WhatTheScreensShowKeepsToWhatItMeans) {
    const struct {
        std::string name;
        double lowest;
        double highest;
    } fields[] = {
        {"coins", 0, 9'999'999},
        {"lives", -999, 999},
        {"daily_reward_tally", 0, 36'499},
        {"daily_reward_index", 0, 36'499},
        {"bonus_stars", 0, 299'997},
        {"spins", 0, 999},
        {"tickets", 0, 999},
        {"granted_tickets", 0, 999},
    };
    for (const auto& field : fields) {
        for (const double given : {double{INT_LOW}, double{INT_HIGH}, -INF, INF, -1e308, 1e308}) {
            msg::GetGameDataReply reply = saneGameData();
            setNumber(*reply.mutable_player_info(), field.name, given);
            ReplyBounds::apply(reply);
            EXPECT_EQ(numberOf(reply.player_info(), field.name), given < 0 ? field.lowest : field.highest)
                << field.name << " from " << given;
        }
    }
    msg::GetGameDataReply reply = saneGameData();
    reply.mutable_player_progress()->mutable_holes_played(0)->set_stars(INT_LOW);
    ReplyBounds::apply(reply);
    EXPECT_EQ(reply.player_progress().holes_played(0).stars(), 0);
}

// A prize of the wheel, on a slot or in a spin, is of a kind that the game knows, and brings what its kind can mean: a
// multiplier that the wheel shows, tokens that the top bar shows whole, spins that the button counts. A prize
// elsewhere keeps the bounds of any amount.
TEST(ReplyBounds, TheWheelsPrizesKeepToWhatTheWheelCanShow) {
    const struct {
        int type;
        int quantity;
        int boundedType;
        int boundedQuantity;
    } prizes[] = {
        {INT_LOW, 500, 0, 500},
        {INT_HIGH, INT_HIGH, 7, 9999},
        {-1, -1, 0, 0},
        {msg::Prize::MULTIPLIER, INT_HIGH, msg::Prize::MULTIPLIER, 5},
        {msg::Prize::MULTIPLIER, INT_LOW, msg::Prize::MULTIPLIER, 2},
        {msg::Prize::COINS, INT_HIGH, msg::Prize::COINS, 9'999'999},
        {msg::Prize::COINS, INT_LOW, msg::Prize::COINS, 0},
        {msg::Prize::SPINS, INT_HIGH, msg::Prize::SPINS, 999},
        {msg::Prize::ITEM, INT_HIGH, msg::Prize::ITEM, 9999},
    };
    for (const auto& given : prizes) {
        msg::Prize prize;
        prize.set_type(given.type);
        prize.set_quantity(given.quantity);
        msg::GetGameDataReply data = saneGameData();
        *data.mutable_free_spin_wheel()->add_spin_values() = prize;
        *data.mutable_player_info()->add_daily_rewards() = prize;
        msg::ClaimSpinReply spin;
        *spin.mutable_spin()->add_spin_sequence() = prize;
        *spin.mutable_spin()->mutable_spin_total() = prize;
        ReplyBounds::apply(data);
        ReplyBounds::apply(spin);

        for (const msg::Prize* bounded :
             {&data.free_spin_wheel().spin_values(0), &spin.spin().spin_sequence(0), &spin.spin().spin_total()}) {
            EXPECT_EQ(bounded->type(), given.boundedType) << given.type << " " << given.quantity;
            EXPECT_EQ(bounded->quantity(), given.boundedQuantity) << given.type << " " << given.quantity;
        }
        EXPECT_EQ(data.player_info().daily_rewards(0).quantity(),
                  std::clamp(given.quantity, -100'000'000, 100'000'000));
    }
}

// A product of the store counts what it holds no further than any product can, a wallet's tokens, from both ends of the
// type; a count below none stays below, for the store to leave its product out.
TEST(ReplyBounds, AProductHoldsNoMoreThanAnyProductCan) {
    msg::GetStoreProductsReply reply;
    msg::OtherStoreProduct& other = *reply.mutable_store_products()->add_other_products();
    msg::TeesStoreProduct& tees = *reply.mutable_store_products()->add_tees_products();
    const std::pair<msg::Message*, const char*> fields[] = {
        {&other, "quantity"}, {&other, "bonus_quantity"}, {&tees, "tees"}};
    for (const int32_t given : {INT_LOW, INT_HIGH}) {
        for (const auto& [record, name] : fields) setNumber(*record, name, given);
        other.clear_quantities();
        other.add_quantities(given);
        other.add_quantities(12);
        ReplyBounds::apply(reply);
        const double expected = given < 0 ? -9'999'999 : 9'999'999;
        for (const auto& [record, name] : fields) EXPECT_EQ(numberOf(*record, name), expected) << name << " " << given;
        EXPECT_EQ(other.quantities(0), expected);
        EXPECT_EQ(other.quantities(1), 12);
    }
}

// The one place where answers come in bounds the reply and every pushed message, and leaves a session as it came.
TEST_F(Numbers, ReplyAndPushesReachTheirHandlersBounded) {
    openSession(INT_HIGH, INT_LOW);
    msg::Achievement pushedRecord;
    ServerGate::onPush<msg::Achievement>([&](const msg::Achievement& message, int) { pushedRecord.CopyFrom(message); });
    const auto pushed = std::make_shared<msg::Achievement>();
    pushed->set_id(3);
    pushed->set_progress(INT_LOW);
    pushed->set_time_completed(NaN);
    pushed->set_level(INT_HIGH);
    msg::GetGameSettingsReply settings;
    settings.set_game_settings("{}");
    settings.set_server_time(INF);
    settings.set_daily_time_remaining(-1e308);
    settings.set_config_id(INT_LOW);
    server.script({ScriptedServer::reply(settings, {{41, pushed}})});

    const auto outcome = ask(msg::GetGameSettings());
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->server_time(), 3.8e12);
    EXPECT_EQ(outcome.reply->daily_time_remaining(), -1.9e12);
    EXPECT_EQ(outcome.reply->config_id(), INT_LOW);
    EXPECT_EQ(pushedRecord.id(), 3);
    EXPECT_EQ(pushedRecord.progress(), -100'000'000);
    EXPECT_EQ(pushedRecord.time_completed(), 0);
    EXPECT_EQ(pushedRecord.level(), 100'000);
    const auto posts = server.received();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].header.sessionId, static_cast<uint32_t>(INT_HIGH));
    EXPECT_EQ(posts[1].header.sessionKey, static_cast<uint32_t>(INT_LOW));
}

} // namespace
