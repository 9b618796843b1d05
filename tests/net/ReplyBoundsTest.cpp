// The numbers that the server's answers bring, as the game's handlers get them.
#include "pelmo/net/ReplyBounds.h"
#include "messages/Codec.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/collections.pb.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/prizes.pb.h"
#include "messages/proto/protocol.pb.h"
#include "messages/proto/seasons.pb.h"
#include "messages/proto/settings.pb.h"
#include "messages/proto/store.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "net/ScriptedFixture.h"
#include "pelmo/core/TextMeanings.h"
#include "support/LogCapture.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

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
    EXPECT_EQ(item.price(0), 9'999'999);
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
        {"coins", 0, 9'999'999}, {"lives", -999, 999}, {"daily_reward_tally", 0, 23'892}, {"bonus_stars", 0, 299'997},
        {"spins", 0, 999},       {"tickets", 0, 999},  {"granted_tickets", 0, 999},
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

// A prize of the wheel, on a slot or in a spin, keeps its kind as it came, within the range of any kind, so that one
// that the game does not know gives nothing and is named as it came; it brings what its kind can mean: any factor from
// one to as many as a win holds tokens, tokens that the top bar shows whole, spins that the button counts. A prize
// elsewhere has the bounds of any prize.
TEST(ReplyBounds, TheWheelsPrizesKeepToWhatTheyMean) {
    const struct {
        int type;
        int quantity;
        int boundedType;
        int boundedQuantity;
    } prizes[] = {
        {INT_LOW, 500, -1'000'000'000, 500},
        {9, INT_HIGH, 9, 9999},
        {-1, -1, -1, 0},
        {msg::Prize::MULTIPLIER, 10, msg::Prize::MULTIPLIER, 10},
        {msg::Prize::MULTIPLIER, 9'999'999, msg::Prize::MULTIPLIER, 9'999'999},
        {msg::Prize::MULTIPLIER, 10'000'000, msg::Prize::MULTIPLIER, 9'999'999},
        {msg::Prize::MULTIPLIER, INT_HIGH, msg::Prize::MULTIPLIER, 9'999'999},
        {msg::Prize::MULTIPLIER, 1, msg::Prize::MULTIPLIER, 1},
        {msg::Prize::MULTIPLIER, 0, msg::Prize::MULTIPLIER, 1},
        {msg::Prize::MULTIPLIER, INT_LOW, msg::Prize::MULTIPLIER, 1},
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
        // Elsewhere the wheel's own rule does not hold: a prize there brings from none to what any prize can, and a
        // small amount as it came.
        const int elsewhere = data.player_info().daily_rewards(0).quantity();
        EXPECT_TRUE(elsewhere >= 0 && elsewhere <= 9'999'999) << given.type << " " << given.quantity;
        if (given.quantity >= 0 && given.quantity <= 500) {
            EXPECT_EQ(elsewhere, given.quantity) << given.type;
        }
    }
}

// A spin stops ten times at most, so that it has ended within a minute: the first stops and the last, the prize's.
TEST(ReplyBounds, ASpinStopsTenTimesAtMost) {
    for (const int sent : {0, 1, 10, 11, 1000}) {
        msg::ClaimSpinReply reply;
        for (int stop = 1; stop < sent; ++stop) {
            msg::Prize& multiplier = *reply.mutable_spin()->add_spin_sequence();
            multiplier.set_type(msg::Prize::MULTIPLIER);
            multiplier.set_quantity(stop);
        }
        msg::Prize& win = *reply.mutable_spin()->mutable_spin_total();
        win.set_type(msg::Prize::COINS);
        win.set_quantity(500);
        if (sent > 0) *reply.mutable_spin()->add_spin_sequence() = win;
        ReplyBounds::apply(reply);

        const auto& stops = reply.spin().spin_sequence();
        ASSERT_EQ(stops.size(), std::min(sent, 10)) << sent;
        for (int stop = 0; stop + 1 < stops.size(); ++stop) EXPECT_EQ(stops[stop].quantity(), stop + 1) << sent;
        if (sent > 0) {
            EXPECT_EQ(stops[stops.size() - 1].type(), msg::Prize::COINS) << sent;
        }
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

// Today's place in the ladder of daily prizes is one of its rungs, and no higher than the days won in a row, so that
// the ladder's first day is never before the first; a working server's place, that many days in a row less one
// around the ladder, is as it came.
TEST(ReplyBounds, TodaysPlaceInTheLadderIsOneOfItsRungsAndNoHigherThanTheDaysInARow) {
    const struct {
        int rungs;
        int tally;
        int32_t given;
        int32_t expected;
    } cases[] = {
        {7, 3, 2, 2},
        {7, 3, 3, 3},
        {7, 3, 4, 3},
        {7, 3, INT_HIGH, 3},
        {7, 3, INT_LOW, 0},
        {7, 100, 6, 6},
        {7, 100, 7, 6},
        {7, 100, INT_HIGH, 6},
        {7, 0, 1, 0},
        {0, 5, 2, 0},
        {7, 23'892, INT_HIGH, 6},
        {7, INT_LOW, INT_HIGH, 0},
    };
    for (const auto& each : cases) {
        msg::GetGameDataReply reply = saneGameData();
        msg::PlayerInfo& info = *reply.mutable_player_info();
        for (int rung = 0; rung < each.rungs; ++rung) info.add_daily_rewards()->set_type(msg::Prize::COINS);
        info.set_daily_reward_tally(each.tally);
        info.set_daily_reward_index(each.given);
        ReplyBounds::apply(reply);
        EXPECT_EQ(info.daily_reward_index(), each.expected)
            << each.rungs << " rungs, " << each.tally << " days in a row, from " << each.given;
    }
}

// Sets the first number of a field, repeated or not, whole or not, and reads it back.
void setFirst(msg::Message& message, const google::protobuf::FieldDescriptor& field, double value) {
    using google::protobuf::FieldDescriptor;
    const auto* reflection = message.GetReflection();
    const bool whole = field.cpp_type() == FieldDescriptor::CPPTYPE_INT32;
    // Only a whole field's number is made whole, and within its type: a double's ends would not convert.
    const auto asWhole =
        whole && !std::isnan(value) ? static_cast<int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX})) : 0;
    if (field.is_repeated()) {
        whole ? reflection->AddInt32(&message, &field, asWhole) : reflection->AddDouble(&message, &field, value);
    } else {
        whole ? reflection->SetInt32(&message, &field, asWhole) : reflection->SetDouble(&message, &field, value);
    }
}

double firstOf(const msg::Message& message, const google::protobuf::FieldDescriptor& field) {
    using google::protobuf::FieldDescriptor;
    const auto* reflection = message.GetReflection();
    if (field.cpp_type() == FieldDescriptor::CPPTYPE_INT32)
        return field.is_repeated() ? reflection->GetRepeatedInt32(message, &field, 0)
                                   : reflection->GetInt32(message, &field);
    return field.is_repeated() ? reflection->GetRepeatedDouble(message, &field, 0)
                               : reflection->GetDouble(message, &field);
}

// Every number that a screen shows or counts down from, as the reply brings it: each at the ends of what it can mean,
// a step beyond them, at the ends of its type and, for one that is not whole, NaN, the infinities and 1e308. Places and
// scores from none, prizes of each kind no more than that kind can hold, counts of times from none to a thousand, time
// left from none to a year.
TEST(ReplyBounds, EveryShownNumberKeepsToWhatItMeansAtBothEnds) {
    const struct {
        const msg::Message& record;
        std::string field;
        double lowest;
        double highest;
        // The kind, of a prize or a perk, that the number's meaning goes by; 0 is none.
        int kind = 0;
        // NaN leaves the field out.
        bool nanIsNone = false;
    } fields[] = {
        {msg::GetTournamentScoresReply::default_instance(), "player_rank", 0, 9'999'999},
        {msg::GetTournamentScoresReply::default_instance(), "player_score", 0, 1e8},
        {msg::GetTournamentScoresReply::default_instance(), "num_scores", 0, 9'999'999},
        {msg::GetTournamentScoresReply::default_instance(), "player_stars", 0, 1000},
        {msg::GetTournamentScoresReply::default_instance(), "percentile", 0, 100},
        {msg::GetTournamentScoresReply::default_instance(), "reward_tier", -1, 100},
        {msg::GetTournamentScoresReply::default_instance(), "top_score_index", -1, 1000},
        {msg::GetTournamentScoresReply::default_instance(), "neighbor_score_index", -1, 1000},
        {msg::TournamentScore::default_instance(), "rank", 0, 9'999'999},
        {msg::TournamentScore::default_instance(), "score", 0, 1e8},
        {msg::GetHighScoresReply::default_instance(), "scores", 0, 1e8},
        {msg::GetHighScoresReply::default_instance(), "player_rank", 0, 9'999'999},
        {msg::GetHighScoresReply::default_instance(), "player_score", 0, 1e8},
        {msg::HoleStats::default_instance(), "score", 0, 1e8},
        {msg::Prize::default_instance(), "leaderboard_rank", 0, 9'999'999},
        {msg::Prize::default_instance(), "quantity", 0, 9'999'999, msg::Prize::COINS},
        {msg::Prize::default_instance(), "quantity", 0, 999, msg::Prize::LIVES},
        {msg::Prize::default_instance(), "quantity", 0, 999, msg::Prize::SPINS},
        {msg::Prize::default_instance(), "quantity", 0, 299'997, msg::Prize::STAR},
        {msg::Prize::default_instance(), "quantity", 0, 9999, msg::Prize::ITEM},
        {msg::Achievement::default_instance(), "progress", 0, 1e8},
        {msg::Achievement::default_instance(), "tier_targets", 0, 1e8},
        {msg::Achievement::default_instance(), "reward_quantity", 0, 9'999'999},
        {msg::CollectionItem::default_instance(), "quantity", 0, 9999},
        {msg::CollectionSet::default_instance(), "completed", 0, 1000},
        {msg::CollectionSet::default_instance(), "claimed_reward", 0, 1000},
        {msg::CollectionSet::default_instance(), "ends_in", 0, 365 * 86'400'000.0},
        {msg::CollectionSet::default_instance(), "reward_quantity", 0, 9'999'999},
        {msg::CollectionSet::default_instance(), "reward_item_quantity_recurring", 0, 9'999'999},
        {msg::SeasonRank::default_instance(), "rank", -1, 100},
        {msg::SeasonRank::default_instance(), "top", 0, 9'999'999},
        {msg::SeasonRank::default_instance(), "bottom", 0, 9'999'999},
        {msg::SeasonRank::default_instance(), "quantity", 0, 9999},
        {msg::SeasonData::default_instance(), "points_per_hole_won", 0, 1e6},
        {msg::SeasonData::default_instance(), "points_for_tournee_win", 0, 1e6},
        {msg::SeasonScore::default_instance(), "place", 0, 9'999'999},
        {msg::SeasonScore::default_instance(), "score", 0, 1e8},
        {msg::SeasonRankScoreData::default_instance(), "rank", -1, 100},
        {msg::GetSeasonPlayerDataReply::default_instance(), "score", -1, 1e8},
        {msg::GetSeasonPlayerDataReply::default_instance(), "prize_tier", -1, 100},
        {msg::GameEndReply::default_instance(), "season_score_total", 0, 1e8},
        {msg::GameEndReply::default_instance(), "season_points_earned", 0, 1e8},
        {msg::SeasonPointsInfo::default_instance(), "season_points_earned", 0, 1e8},
        {msg::ClaimPrizeReply::default_instance(), "season_points", 0, 1e8},
        {msg::SyncOfflinePlayReply::default_instance(), "new_tokens", 0, 9'999'999},
        {msg::DailyVideo::default_instance(), "views_total", 0, 1000},
        {msg::DailyVideo::default_instance(), "views_completed", 0, 1000},
        {msg::DailyVideo::default_instance(), "daily_views_required", 0, 1000},
        {msg::DailyVideo::default_instance(), "reward_quantity", 0, 9'999'999},
        {msg::DailyVideoInfo::default_instance(), "chance_for_plus5", 0, 100},
        {msg::DailyVideoInfo::default_instance(), "daily_completion_bonus_quantity", 0, 9'999'999},
        {msg::GetRewardVideosReply::default_instance(), "videos", 0, 1000},
        {msg::PlayerInfo::default_instance(), "num_gift_requests", 0, 1000},
        {msg::PlayerInfo::default_instance(), "token_videos_today", 0, 1000},
        {msg::PlayerInfo::default_instance(), "life_videos_today", 0, 1000},
        {msg::PlayerInfo::default_instance(), "fail_videos_today", 0, 1000},
        {msg::PlayerInfo::default_instance(), "timedelta_to_next_life", -1.9e12, 24 * 86'400'000.0},
        {msg::InventoryItem::default_instance(), "quantity", 0, 9999},
        {msg::Gift::default_instance(), "quantity", 0, 999},
        {msg::RequestGiftReply::default_instance(), "num_gift_requests", 0, 1000},
        {msg::PerkBuff::default_instance(), "duration", 0, 30 * 24 * 60},
        {msg::PerkBuff::default_instance(), "value", 1, 1e6, msg::PerkBuff::LIVES_REFRESH},
        {msg::PerkBuff::default_instance(), "value", 0, 100, msg::PerkBuff::POINTS_PLAY_CARD},
        {msg::PerkBuff::default_instance(), "value", 0, 100, msg::PerkBuff::INCREASED_CHANCE_STICKEMS},
        {msg::PerkBuff::default_instance(), "value", 0, 104, msg::PerkBuff::STARTING_DRAW_TOTAL},
        {msg::PerkBuff::default_instance(), "value", 0, 104, msg::PerkBuff::CARDS_GONE_WILD},
        {msg::PerkBuff::default_instance(), "value", 0, 104, msg::PerkBuff::VOVIDOZOVARU_BONUS_CLEAR},
        {msg::PerkBuff::default_instance(), "value", -1e6, 1e6, msg::PerkBuff::START_BOARD_POWERUP},
        {msg::PerkBuff::default_instance(), "value", 0, 100, msg::PerkBuff::FLAWLESS_MODE_TRIGGER},
        {msg::PerkBuff::default_instance(), "value", 0, 1, msg::PerkBuff::REDUCE_HOLE_CHALLENGE_NUMERIC},
        {msg::ActivePerk::default_instance(), "time_remaining", 0, 365 * 86'400'000.0},
        {msg::ActiveBuff::default_instance(), "time_remaining", 0, 365 * 86'400'000.0},
        {msg::PlayerProgress::default_instance(), "time_since_played", 0, 1.9e12},
        {msg::PlayerProgress::default_instance(), "time_to_next_gift", 0, 365 * 86'400'000.0},
        {msg::PlayerProgress::default_instance(), "time_to_next_request", 0, 365 * 86'400'000.0},
        {msg::GetGameSettingsReply::default_instance(), "daily_time_remaining", 0, 86'400'000.0},
        {msg::GetGameSettingsReply::default_instance(), "server_time", 1'735'689'600'000, 3.8e12, 0, true},
        {msg::PremiumItem::default_instance(), "price", 0, 9'999'999},
        // A count below none is kept, for the store to leave its product out.
        {msg::OtherStoreProduct::default_instance(), "bonus_quantity", -9'999'999, 9'999'999},
    };
    for (const auto& each : fields) {
        const auto& field = *each.record.GetDescriptor()->FindFieldByName(each.field);
        const bool whole = field.cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_INT32;
        std::vector<double> given = {each.lowest - 1, each.lowest, each.highest, each.highest + 1};
        if (whole) {
            given.insert(given.end(), {double{INT_LOW}, double{INT_HIGH}});
        } else {
            given.insert(given.end(), {-INF, INF, -1e308, 1e308, NaN});
        }
        for (const double value : given) {
            std::unique_ptr<msg::Message> message(each.record.New());
            if (each.kind != 0) {
                const auto& type = *message->GetDescriptor()->FindFieldByName("type");
                message->GetReflection()->SetInt32(message.get(), &type, each.kind);
            }
            setFirst(*message, field, value);
            ReplyBounds::apply(*message);
            if (std::isnan(value) && each.nanIsNone) {
                EXPECT_FALSE(message->GetReflection()->HasField(*message, &field)) << each.field;
                continue;
            }
            const double expected = std::isnan(value) ? std::clamp(0.0, each.lowest, each.highest)
                                                      : std::clamp(value, each.lowest, each.highest);
            EXPECT_EQ(firstOf(*message, field), expected) << each.record.GetDescriptor()->name() << "." << each.field
                                                          << " of kind " << each.kind << " from " << value;
        }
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
    EXPECT_EQ(outcome.reply->daily_time_remaining(), 0);
    EXPECT_EQ(outcome.reply->config_id(), INT_LOW);
    EXPECT_EQ(pushedRecord.id(), 3);
    EXPECT_EQ(pushedRecord.progress(), 0);
    EXPECT_EQ(pushedRecord.time_completed(), 0);
    EXPECT_EQ(pushedRecord.level(), 100'000);
    const auto posts = server.received();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].header.sessionId, static_cast<uint32_t>(INT_HIGH));
    EXPECT_EQ(posts[1].header.sessionKey, static_cast<uint32_t>(INT_LOW));
}

// Every message that travels, and every record inside one.
std::vector<const google::protobuf::Descriptor*> everyRecord() {
    std::vector<const google::protobuf::Descriptor*> found;
    std::set<const google::protobuf::Descriptor*> seen;
    const std::function<void(const google::protobuf::Descriptor*)> visit = [&](const auto* type) {
        if (!seen.insert(type).second) return;
        found.push_back(type);
        for (int index = 0; index < type->field_count(); ++index) {
            if (const auto* inner = type->field(index)->message_type()) visit(inner);
        }
    };
    const auto* table = msg::Protocol::descriptor();
    for (int index = 0; index < table->field_count(); ++index) visit(table->field(index)->message_type());
    return found;
}

// Every text of every message at a mebibyte, each opening a placeholder that it never closes and with a character of
// two bytes across every bound, comes within what it means: a document of JSON that long is none, any other text is
// cut before the character that would cross its bound, and a document left out is said. A text within its length is
// as it came.
TEST(ReplyBounds, EveryTextOfEveryMessageKeepsToWhatItMeans) {
    const LogCapture log;
    using google::protobuf::FieldDescriptor;
    std::string mebibyte = "%";
    while (mebibyte.size() < (1 << 20)) mebibyte += "é";
    // Documents of JSON by their names; a few other texts by theirs.
    const std::map<std::string, size_t> documents = {
        {"message_data", TextMeaning::LETTER_DATA},
        {"extra_data", TextMeaning::LETTER_DATA},
        {"prefs", TextMeaning::PREFERENCES},
        {"event_json", TextMeaning::EVENT},
        {"daily", TextMeaning::EVENT},
        {"game_settings", TextMeaning::SETTINGS},
    };
    const std::map<std::string, size_t> meanings = {
        {"msg.SeasonData.name", TextMeaning::NAME},
        {"msg.PremiumItem.name", TextMeaning::NAME},
        {"msg.AchievementObjectiveMsg.name", TextMeaning::NAME},
        {"msg.PremiumItem.sale_text", TextMeaning::TITLE},
        {"msg.SendPlayerMessage.message_header", TextMeaning::TITLE},
        {"msg.ErrorReply.message", TextMeaning::LETTER},
        {"msg.CollectionItem.image", TextMeaning::CODE},
    };
    size_t texts = 0;
    std::set<std::string> met;
    for (const auto* type : everyRecord()) {
        std::unique_ptr<msg::Message> record(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
        const auto* reflection = record->GetReflection();
        for (int index = 0; index < type->field_count(); ++index) {
            const FieldDescriptor& field = *type->field(index);
            if (field.cpp_type() != FieldDescriptor::CPPTYPE_STRING) continue;
            field.is_repeated() ? reflection->AddString(record.get(), &field, mebibyte)
                                : reflection->SetString(record.get(), &field, mebibyte);
        }
        ReplyBounds::apply(*record);
        for (int index = 0; index < type->field_count(); ++index) {
            const FieldDescriptor& field = *type->field(index);
            if (field.cpp_type() != FieldDescriptor::CPPTYPE_STRING) continue;
            ++texts;
            const std::string text = field.is_repeated() ? reflection->GetRepeatedString(*record, &field, 0)
                                                         : reflection->GetString(*record, &field);
            // Sizes only: a failure must not print a mebibyte.
            if (const auto document = documents.find(field.name()); document != documents.end()) {
                const bool tooLong = mebibyte.size() > document->second;
                EXPECT_EQ(text.size(), tooLong ? 0 : mebibyte.size()) << field.full_name();
                EXPECT_EQ(log.contains(fmt::format("Left out of {}: its {} of {} bytes", type->full_name(),
                                                   field.name(), mebibyte.size())),
                          tooLong)
                    << field.full_name();
                continue;
            }
            EXPECT_LE(text.size(), TextMeaning::CREDENTIAL) << field.full_name();
            EXPECT_TRUE(text == mebibyte.substr(0, text.size())) << field.full_name();
            // Whole characters: the placeholder's sign and then é after é.
            EXPECT_EQ(text.size() % 2, 1u) << field.full_name();
            if (const auto meaning = meanings.find(field.full_name()); meaning != meanings.end()) {
                met.insert(meaning->first);
                EXPECT_EQ(text.size(), meaning->second - 1) << field.full_name();
            }
        }
        // What came within its length stays as it was.
        std::unique_ptr<msg::Message> again(record->New());
        again->CopyFrom(*record);
        ReplyBounds::apply(*again);
        EXPECT_TRUE(again->SerializePartialAsString() == record->SerializePartialAsString()) << type->full_name();
    }
    EXPECT_GT(texts, 80u);
    for (const auto& [name, length] : meanings) EXPECT_TRUE(met.contains(name)) << name;
}

} // namespace
