// The numbers and texts that a server's answer brings, brought within what each field can mean before the game reads
// them.
//
// Each range is wide enough for every value that a working server sends, and narrow enough that what the game does
// with a number stays within its type: a level times ten, a player's stars summed over every hole (of which there are a
// hundred thousand at most), an item id less a thousand, a day plus one, a moment less the clock's time in whole
// seconds, a perk's value as a whole number.
#include "pelmo/net/ReplyBounds.h"

#include "base/Log.h"
#include "messages/Meanings.h"
#include "messages/proto/common.pb.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/BuffAmounts.h"
#include "pelmo/core/TextMeanings.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Reflection;

using Meaning::Range;

// Credentials, account ids and bit sets: compared or carried, never counted with.
constexpr Range ANY = {-2147483648.0, 2147483647.0};
// Ids of holes, items, events and seasons, and the codes of kinds and states.
constexpr Range ID = {-1e9, 1e9};
// Holes, which are counted from 1; -1 is none.
constexpr Range HOLE = {-1, 1e9};
// Counts that a player holds or earns: tokens, scores, points, progress, quantities, places among every player.
constexpr Range AMOUNT = {-1e8, 1e8};
// Small counts: stars of a hole, levels, days, views, lives, tickets, percentages, minutes of a perk.
constexpr Range FEW = {-1e5, 1e5};
// Moments in milliseconds since 1970, up to the year 2090: a moment less the clock's time stays within 2^31 seconds.
constexpr Range MOMENT = {0, 3.8e12};
// Spans of milliseconds from the reply, of about 60 years either way.
constexpr Range SPAN = {-1.9e12, 1.9e12};
// What a perk does: a factor, a share or a number of cards.
constexpr Range EFFECT = {-1e6, 1e6};

// What the top bar and the screens show of the player, each within what it can mean there.
// Tokens held, which the top bar shows in full.
constexpr Range TOKENS = Meaning::TOKENS;
// Confirmed lives may lie below 0 by the lives bought and not yet reported; the escrow never does.
constexpr Range LIVES = {-Meaning::LIVES.highest, Meaning::LIVES.highest};
constexpr Range LIVES_ESCROW = Meaning::LIVES;
// Daily challenges won in a row, and the place in the ladder of daily prizes: the day shown is one more.
constexpr Range DAYS_IN_A_ROW = Meaning::DAYS_IN_A_ROW;
// Stars of one hole, or of one tournament entry, which may have more; never fewer than none.
constexpr Range HOLE_STARS = {0, 1e3};
constexpr Range BONUS_STARS = Meaning::BONUS_STARS;
// Spins and tickets held, and those just granted.
constexpr Range HELD = Meaning::HELD;
// Counts that only grow, towards a target that is one of them.
constexpr Range TALLY = {0, AMOUNT.highest};
// Times something was done or may be done: videos watched, sets completed, requests left.
constexpr Range TIMES = {0, Meaning::FEW.highest};
// Which entry of a short list: none is -1.
constexpr Range ENTRY = {-1, Meaning::FEW.highest};
// A life that comes within the 24 days that its countdown holds; none pending is 0 or less.
constexpr Range NEXT_LIFE = {SPAN.lowest, Meaning::SHORT_MS.highest};
// A friend played last in the past, never ahead.
constexpr Range SINCE = {0, SPAN.highest};

// A field's range by its name, where the name means the same in every message that has it.
const std::unordered_map<std::string_view, Range>& rangesByName() {
    static const std::unordered_map<std::string_view, Range> ranges = {
        {"session_id", ANY},
        {"session_key", ANY},
        {"unlock_bits", ANY},
        {"config_id", ANY},
        {"accountid", ANY},
        {"claim_id", ANY},
        {"notification_id", ANY},

        {"id", ID},
        {"hole_id", HOLE},
        {"item_id", ID},
        {"item_ids", ID},
        {"tournament_id", ID},
        {"season_id", ID},
        {"gift_id", ID},
        {"event_id", ID},
        {"collection_id", ID},
        {"reward_item_id", ID},
        {"reward_item_id_recurring", ID},
        {"reward_itemid", ID},
        {"daily_completion_bonus_itemid", ID},
        {"bonus_item", ID},
        {"free_tournament_hole_id", HOLE},
        {"current_hole", HOLE},
        {"min_hole", HOLE},
        {"max_hole", HOLE},
        {"min_holeid", HOLE},
        {"restriction_from", ID},
        {"restriction_to", ID},
        {"course", ID},
        {"max_course", ID},
        {"tournament", ID},
        {"daily", ID},
        {"objective", ID},
        {"type", ID},
        {"reason", ID},
        {"state", ID},
        {"action", ID},
        {"error_code", ID},
        {"player_mode", ID},
        {"user_id_type", ID},
        {"name_type", ID},
        {"restriction", ID},
        {"price_currency", ID},
        {"segment", ID},
        {"store", ID},
        {"bundle", ID},
        {"bundle_segment_id", ID},
        {"bundle_segment_group", ID},
        {"purchaser", ID},
        {"hole", ID},
        {"variant", ID},
        {"sub_segment", ID},
        {"spin_icons", ID},
        {"icon_index", ID},
        {"season_icon_index", ID},
        {"tournament_segment", ID},
        {"cardback", ID},

        {"stars", HOLE_STARS},
        {"bonus_stars", BONUS_STARS},
        {"player_stars", HOLE_STARS},
        {"level", FEW},
        {"daily_reward_tally", DAYS_IN_A_ROW},
        {"daily_reward_index", DAYS_IN_A_ROW},
        {"tournament_prize_progress", FEW},
        {"tournament_medal_bonus", FEW},
        {"tournament_progression_bonus", FEW},
        {"top_score_index", ENTRY},
        {"neighbor_score_index", ENTRY},
        {"percentile", Meaning::PERCENT},
        {"chance_for_plus5", Meaning::PERCENT},
        {"rares_per_stickem_pack", FEW},
        {"reward_tier", Meaning::TIER},
        {"prize_tier", Meaning::TIER},
        {"views_total", TIMES},
        {"views_completed", TIMES},
        {"daily_views_required", TIMES},
        {"token_videos_today", TIMES},
        {"life_videos_today", TIMES},
        {"fail_videos_today", TIMES},
        {"videos", TIMES},
        {"num_gift_requests", TIMES},
        {"completed", TIMES},
        {"claimed_reward", TIMES},
        {"lives", LIVES},
        {"lives_escrow", LIVES_ESCROW},
        {"spins", HELD},
        {"tickets", HELD},
        {"granted_tickets", HELD},
        {"powerups_left", FEW},
        {"duration", Meaning::BOOST_MINUTES},

        {"score", Meaning::SCORE},
        {"scores", Meaning::SCORE},
        {"player_score", Meaning::SCORE},
        {"rank", Meaning::PLACE},
        {"player_rank", Meaning::PLACE},
        {"leaderboard_rank", Meaning::PLACE},
        {"num_scores", Meaning::PLACE},
        {"place", Meaning::PLACE},
        {"top", Meaning::PLACE},
        {"bottom", Meaning::PLACE},
        {"progress", TALLY},
        {"tier_targets", TALLY},
        {"season_points", Meaning::SCORE},
        {"season_points_earned", Meaning::SCORE},
        {"season_score_total", Meaning::SCORE},
        {"points_per_hole_won", Meaning::POINTS},
        {"points_for_tournee_win", Meaning::POINTS},

        {"quantity", Meaning::QUANTITY},
        {"reward_quantity", Meaning::PRIZE},
        {"reward_item_quantity_recurring", Meaning::PRIZE},
        {"daily_completion_bonus_quantity", Meaning::PRIZE},
        {"bonus_quantity", Meaning::PRIZE},

        {"time_completed", MOMENT},
        {"start_date", MOMENT},
        {"next_ticket", MOMENT},
        {"next_video", MOMENT},
        {"daily_last_time_played", MOMENT},
        {"last_token_video", MOMENT},
        {"last_life_video", MOMENT},
        {"last_fail_video", MOMENT},
        {"last_active", MOMENT},
        {"refresh_at", MOMENT},
        {"last_update", MOMENT},
        {"bundle_offer_expiration", MOMENT},
        {"server_time", Meaning::PRESENT},
        {"start_time", MOMENT},
        {"end_time", MOMENT},
        {"visible_until_time", MOMENT},
        {"prize_award_time", MOMENT},

        {"time_remaining", Meaning::TIME_LEFT},
        {"timedelta_to_next_life", NEXT_LIFE},
        {"time_since_played", SINCE},
        {"time_to_next_gift", Meaning::TIME_LEFT},
        {"time_to_next_request", Meaning::TIME_LEFT},
        {"ends_in", Meaning::TIME_LEFT},
        // A gift that has expired says how long ago.
        {"expires_in", SPAN},
        {"time_requested", SPAN},
        {"time_last_change", SPAN},
        {"daily_time_remaining", Meaning::TODAY_LEFT},

        {"value", EFFECT},

        {"coins", TOKENS},
        {"tokens_granted", TOKENS},
        {"new_tokens", TOKENS},
        {"price", TOKENS},
    };
    return ranges;
}

// Ranks of a season are its tiers, and its prize a buff; a place on a board counts every player. A product of the
// store counts what it holds as far as any product can.
const std::unordered_map<std::string_view, Range>& rangesByFullName() {
    static const std::unordered_map<std::string_view, Range> ranges = {
        {"msg.SeasonRank.rank", Meaning::TIER},
        {"msg.SeasonRank.prize", ID},
        {"msg.SeasonRankScoreData.rank", Meaning::TIER},
        // -1 is no score.
        {"msg.GetSeasonPlayerDataReply.score", Meaning::SCORE_OR_NONE},
        // A prize of any kind, narrowed by its kind below.
        {"msg.Prize.quantity", Meaning::PRIZE},
        {"msg.Gift.quantity", LIVES_ESCROW},
        {"msg.OtherStoreProduct.quantity", Meaning::PRODUCT_COUNT},
        {"msg.OtherStoreProduct.quantities", Meaning::PRODUCT_COUNT},
        {"msg.OtherStoreProduct.bonus_quantity", Meaning::PRODUCT_COUNT},
        {"msg.TeesStoreProduct.tees", Meaning::PRODUCT_COUNT},
    };
    return ranges;
}

// How many of its kind a prize of the wheel may bring. A kind that the game does not know keeps its number, so that
// the wheel gives nothing for it and can say which it was.
Range quantityOfKind(int kind) {
    switch (kind) {
    case msg::Prize::COINS:
    case msg::Prize::TEES: return TOKENS;
    case msg::Prize::SPINS:
    case msg::Prize::LIVES: return Meaning::LIVES;
    case msg::Prize::MULTIPLIER: return Meaning::WIN_FACTOR;
    default: return Meaning::QUANTITY;
    }
}

// A prize of the wheel, on a slot or as a spin's stop or win: a quantity that its kind can mean, any factor for a
// multiplier that a win of tokens can carry.
void boundWheelPrize(msg::Message& record) {
    auto* prize = google::protobuf::DynamicCastToGenerated<msg::Prize>(&record);
    if (!prize) return;
    const int quantity = quantityOfKind(prize->type()).bounded(prize->quantity());
    if (quantity != prize->quantity()) prize->set_quantity(quantity);
}

// A record whose meaning comes from the field that holds it, after the ranges of its own fields.
const std::unordered_map<std::string_view, void (*)(msg::Message&)>& recordRulesByField() {
    static const std::unordered_map<std::string_view, void (*)(msg::Message&)> rules = {
        {"msg.SpinWheel.spin_values", &boundWheelPrize},
        {"msg.SpinDescription.spin_sequence", &boundWheelPrize},
        {"msg.SpinDescription.spin_total", &boundWheelPrize},
    };
    return rules;
}

// ---- Texts

// A text field's length by its name, where the name means the same in every message that has it; then by its full
// name. A document of JSON that is longer than its meaning is none.
struct TextRule {
    TextMeaning::Length most;
    bool document = false;
};

const std::unordered_map<std::string_view, TextRule>& textsByName() {
    using namespace TextMeaning;
    static const std::unordered_map<std::string_view, TextRule> texts = {
        {"user_id", {CODE}},
        {"sku", {CODE}},
        {"date", {CODE}},
        {"tvludid", {CODE}},
        {"resolution", {CODE}},
        {"model", {CODE}},
        {"carrier", {CODE}},
        {"country", {CODE}},
        {"language", {CODE}},
        {"locale", {CODE}},
        {"platform", {CODE}},
        {"placement", {CODE}},
        {"placements", {CODE}},
        {"path_icon_progression", {CODE}},
        {"path_icon_tournament", {CODE}},
        {"image", {CODE}},
        {"stroke", {CODE}},
        {"arrow_color", {CODE}},
        {"objective", {CODE}},
        {"category", {CODE}},
        {"sale_placement", {CODE}},
        {"itunes_id", {CODE}},
        {"google_id", {CODE}},
        {"amazon_id", {CODE}},
        {"fb_id", {CODE}},
        {"fb_price", {CODE}},
        {"fb_idnum", {CODE}},
        {"bundle_offer_sku", {CODE}},
        {"ios_icon", {CODE}},
        {"ios_sound", {CODE}},
        {"fbuid", {CODE}},
        {"old_zeze_id", {CODE}},
        {"server", {CODE}},
        {"server_version", {CODE}},
        {"version", {CODE}},
        {"currency", {CODE}},
        {"app_version", {CODE}},
        {"product_id", {CODE}},
        {"localized_price", {CODE}},
        {"payment_id", {CODE}},
        {"user", {CODE}},
        {"command", {CODE}},
        {"arg1", {CODE}},

        {"name", {NAME}},
        {"wizzle_tag", {NAME}},
        {"email", {NAME}},

        {"sale_text", {TITLE}},
        {"message_header", {TITLE}},
        {"reason", {TITLE}},

        {"message", {LETTER}},
        {"message_content", {LETTER}},
        {"error_message", {LETTER}},
        {"error", {LETTER}},

        {"token", {CREDENTIAL}},
        {"auth_key", {CREDENTIAL}},
        {"auth_token", {CREDENTIAL}},
        {"access_token", {CREDENTIAL}},
        {"data", {CREDENTIAL}},
        {"signature", {CREDENTIAL}},
        {"receipt", {CREDENTIAL}},
        {"purchase_token", {CREDENTIAL}},

        {"message_data", {LETTER_DATA, true}},
        {"extra_data", {LETTER_DATA, true}},
        {"prefs", {PREFERENCES, true}},
        {"event_json", {EVENT, true}},
        {"daily", {EVENT, true}},
        {"game_settings", {SETTINGS, true}},
    };
    return texts;
}

std::optional<TextRule> textRuleOf(const FieldDescriptor& field) {
    if (const auto found = textsByName().find(field.name()); found != textsByName().end()) return found->second;
    return std::nullopt;
}

void boundText(msg::Message& message, const Reflection& reflection, const FieldDescriptor& field) {
    // A text that no line names is taken for a title.
    const TextRule rule = textRuleOf(field).value_or(TextRule{TextMeaning::TITLE});
    const int count = field.is_repeated() ? reflection.FieldSize(message, &field) : 1;
    std::string scratch;
    for (int index = 0; index < count; ++index) {
        const std::string& text = field.is_repeated()
                                      ? reflection.GetRepeatedStringReference(message, &field, index, &scratch)
                                      : reflection.GetStringReference(message, &field, &scratch);
        if (text.size() <= rule.most) continue;
        // What a document held is gone: said here, as what it is, rather than later as an empty text that no reader
        // can parse.
        if (rule.document) {
            Log::warning(fmt::format("Left out of {}: its {} of {} bytes is longer than such a document can be ({})",
                                     message.GetTypeName(), field.name(), text.size(), rule.most));
        }
        std::string bounded = rule.document ? "" : TextMeaning::within(text, rule.most);
        field.is_repeated() ? reflection.SetRepeatedString(&message, &field, index, std::move(bounded))
                            : reflection.SetString(&message, &field, std::move(bounded));
    }
}

Range rangeOf(const FieldDescriptor& field) {
    if (const auto found = rangesByFullName().find(field.full_name()); found != rangesByFullName().end())
        return found->second;
    if (const auto found = rangesByName().find(field.name()); found != rangesByName().end()) return found->second;
    return AMOUNT;
}

double bounded(double value, Range range) {
    if (std::isnan(value)) return std::clamp(0.0, range.lowest, range.highest);
    return std::clamp(value, range.lowest, range.highest);
}

// Each whole number is compared as a double, which holds every 32-bit one exactly.
template <class Integer>
Integer bounded(Integer value, Range range) {
    const double wanted = bounded(static_cast<double>(value), range);
    return wanted == static_cast<double>(value) ? value : static_cast<Integer>(wanted);
}

void boundField(msg::Message& message, const Reflection& reflection, const FieldDescriptor& field) {
    if (field.cpp_type() == FieldDescriptor::CPPTYPE_STRING) return boundText(message, reflection, field);
    const Range range = rangeOf(field);
    const bool repeated = field.is_repeated();
    const int count = repeated ? reflection.FieldSize(message, &field) : 1;
    for (int index = 0; index < count; ++index) {
        switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32: {
            const int32_t value =
                repeated ? reflection.GetRepeatedInt32(message, &field, index) : reflection.GetInt32(message, &field);
            const int32_t wanted = bounded(value, range);
            if (wanted == value) break;
            repeated ? reflection.SetRepeatedInt32(&message, &field, index, wanted)
                     : reflection.SetInt32(&message, &field, wanted);
            break;
        }
        case FieldDescriptor::CPPTYPE_INT64: {
            const int64_t value =
                repeated ? reflection.GetRepeatedInt64(message, &field, index) : reflection.GetInt64(message, &field);
            const int64_t wanted = range.lowest == ANY.lowest ? value : bounded(value, range);
            if (wanted == value) break;
            repeated ? reflection.SetRepeatedInt64(&message, &field, index, wanted)
                     : reflection.SetInt64(&message, &field, wanted);
            break;
        }
        case FieldDescriptor::CPPTYPE_DOUBLE: {
            const double value =
                repeated ? reflection.GetRepeatedDouble(message, &field, index) : reflection.GetDouble(message, &field);
            // A present that is no number is none, and the clock keeps its own.
            if (std::isnan(value) && !repeated && range.lowest == Meaning::PRESENT.lowest) {
                reflection.ClearField(&message, &field);
                break;
            }
            const double wanted = bounded(value, range);
            // A NaN is never equal to itself, so it is always replaced.
            if (wanted == value) break;
            repeated ? reflection.SetRepeatedDouble(&message, &field, index, wanted)
                     : reflection.SetDouble(&message, &field, wanted);
            break;
        }
        case FieldDescriptor::CPPTYPE_FLOAT: {
            const float value =
                repeated ? reflection.GetRepeatedFloat(message, &field, index) : reflection.GetFloat(message, &field);
            const auto wanted = static_cast<float>(bounded(static_cast<double>(value), range));
            if (wanted == value) break;
            repeated ? reflection.SetRepeatedFloat(&message, &field, index, wanted)
                     : reflection.SetFloat(&message, &field, wanted);
            break;
        }
        case FieldDescriptor::CPPTYPE_MESSAGE: {
            msg::Message& record = repeated ? *reflection.MutableRepeatedMessage(&message, &field, index)
                                            : *reflection.MutableMessage(&message, &field);
            ReplyBounds::apply(record);
            if (const auto rule = recordRulesByField().find(field.full_name()); rule != recordRulesByField().end())
                rule->second(record);
            break;
        }
        default: break;
        }
    }
}

// A prize brings what its kind can hold: lives and spins that the counters show, stars that the holes could give, items
// that the inventory keeps. Tokens keep the range of every prize; a multiplier is the prize wheel's own.
void boundByKind(msg::Prize& prize) {
    const auto range = [&]() -> std::optional<Range> {
        switch (prize.type()) {
        case msg::Prize::LIVES: return LIVES_ESCROW;
        case msg::Prize::SPINS: return HELD;
        case msg::Prize::STAR: return BONUS_STARS;
        case msg::Prize::ITEM: return Meaning::QUANTITY;
        default: return std::nullopt;
        }
    }();
    if (range) prize.set_quantity(bounded(prize.quantity(), *range));
}

// What a perk or a buff does, by its kind, within what every effect may: cards that a hole holds, a factor no larger
// than a score's multiplier, a share, a percentage, or the seconds that a life takes, one at least. Other kinds, such
// as an item's id, keep the range of every effect.
void boundByKind(msg::PerkBuff& perk) {
    using BuffAmounts::Counts;
    const auto range = [&]() -> std::optional<Range> {
        switch (BuffAmounts::countsOf(perk.type())) {
        case Counts::LifeSeconds: return Range{1, EFFECT.highest};
        case Counts::Factor: return Meaning::MULTIPLIER;
        case Counts::Cards: return Meaning::CARDS;
        case Counts::Percent: return Meaning::PERCENT;
        case Counts::Chance: return Meaning::CHANCE;
        case Counts::Nothing:
        case Counts::Seconds:
        case Counts::PowerUp: return std::nullopt;
        }
        return std::nullopt;
    }();
    if (range && perk.has_value()) perk.set_value(bounded(perk.value(), *range));
}

// Today's place in the ladder of daily prizes is one of its rungs, and no further up than the days won in a row have
// climbed, so that the first day that the ladder shows is never before the first.
void boundTogether(msg::PlayerInfo& info) {
    if (!info.has_daily_reward_index()) return;
    const int highest = std::min(info.daily_reward_tally(), std::max(info.daily_rewards_size() - 1, 0));
    info.set_daily_reward_index(std::min(info.daily_reward_index(), highest));
}

// A spin stops no more often than a spin can show in its time: its first stops, and its last, on the prize. They are
// cut before their numbers are bounded, so that a flood of stops costs no more than a few.
void boundStops(msg::SpinDescription& spin) {
    auto& stops = *spin.mutable_spin_sequence();
    if (stops.size() <= Meaning::MOST_SPIN_STOPS) return;
    stops.SwapElements(Meaning::MOST_SPIN_STOPS - 1, stops.size() - 1);
    stops.DeleteSubrange(Meaning::MOST_SPIN_STOPS, stops.size() - Meaning::MOST_SPIN_STOPS);
}

} // namespace

void ReplyBounds::apply(msg::Message& message) {
    if (auto* spin = google::protobuf::DynamicCastToGenerated<msg::SpinDescription>(&message)) boundStops(*spin);
    const Reflection& reflection = *message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection.ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) boundField(message, reflection, *field);
    if (auto* prize = google::protobuf::DynamicCastToGenerated<msg::Prize>(&message)) boundByKind(*prize);
    if (auto* perk = google::protobuf::DynamicCastToGenerated<msg::PerkBuff>(&message)) boundByKind(*perk);
    if (auto* info = google::protobuf::DynamicCastToGenerated<msg::PlayerInfo>(&message)) boundTogether(*info);
}
