// Achievements: what each player has done towards the targets of assets/server/achievements.json, and the rewards.
#include "server/features/Achievements.h"

#include "base/Log.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/prizes.pb.h"
#include "messages/proto/store.pb.h"
#include "server/Call.h"
#include "server/Kept.h"
#include "server/features/Accounts.h"
#include "server/features/Features.h"
#include "server/features/Results.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <set>

namespace server {
namespace {

constexpr int MOST_FOR_A_FRIEND = 5;
// The game's card backs, in the order in which it offers them: a game names the one that it was played with by its
// place.
constexpr const char* CARD_BACKS_LAYOUT = "textures/cardbacks.xml";

enum class Counting { Add, Highest };

struct Definition {
    int id = 0;
    int objective = 0;
    int level = 0;
    std::vector<int> tiers;
    int rewardItem = 0;
    int rewardQuantity = 0;
};

std::vector<Definition> definitionsOf(const Registry& registry) {
    std::vector<Definition> list;
    const Value& data = registry.readData("achievements.json");
    for (const Value& entry : data["achievements"].items()) {
        Definition definition{.id = entry["id"].asInt(),
                              .objective = entry["objective"].asInt(),
                              .level = entry["level"].asInt(),
                              .tiers = {},
                              .rewardItem = entry["reward"].at(0).asInt(),
                              .rewardQuantity = entry["reward"].at(1).asInt()};
        for (const Value& target : entry["tiers"].items()) definition.tiers.push_back(target.asInt());
        // A reward of nothing could never be claimed.
        if (!definition.tiers.empty() && definition.rewardQuantity > 0) list.push_back(std::move(definition));
    }
    return list;
}

// As the game reads the layout: its pictures by name, each name once.
int cardBacksIn(const std::filesystem::path& layout) {
    pugi::xml_document document;
    if (!document.load_file(layout.c_str())) return 0;
    std::set<std::string> names;
    for (const pugi::xml_node& node : document.document_element().children("SubTexture"))
        names.insert(node.attribute("name").value());
    return static_cast<int>(names.size());
}

struct Row {
    int progress = 0;
    double completed = 0;
    bool claimed = false;
};

class Book {
public:
    Book(Call& call, int playerId)
        : _call(call)
        , _playerId(playerId)
        , _definitions(definitionsOf(call.registry)) {}

    msg::Achievement describe(const Definition& definition) const {
        const Row row = read(definition.id);
        msg::Achievement record;
        record.set_id(definition.id);
        record.set_progress(row.progress);
        record.set_time_completed(row.completed);
        record.set_has_claimed_reward(row.claimed);
        for (const int target : definition.tiers) record.add_tier_targets(target);
        record.set_level(definition.level);
        record.set_reward_item_id(definition.rewardItem);
        record.set_objective(definition.objective);
        record.set_reward_quantity(definition.rewardQuantity);
        return record;
    }

    const std::vector<Definition>& definitions() const { return _definitions; }

    const Definition* find(int id) const {
        const auto found = std::ranges::find(_definitions, id, &Definition::id);
        return found == _definitions.end() ? nullptr : &*found;
    }

    // Pushes each record that passes a tier, unless told not to. Answers the first record that changed, if any.
    std::optional<msg::Achievement> count(int objective, int amount, Counting counting = Counting::Add,
                                          bool tell = true) {
        std::optional<msg::Achievement> first;
        if (amount <= 0) return first;
        for (const Definition& definition : _definitions) {
            if (definition.objective != objective) continue;
            Row row = read(definition.id);
            if (row.completed > 0) continue;
            const int before = row.progress;
            row.progress = counting == Counting::Add ? sum(before, amount) : std::max(before, amount);
            if (row.progress == before) continue;
            if (row.progress >= definition.tiers.back()) {
                row.progress = definition.tiers.back();
                row.completed = static_cast<double>(_call.now);
            }
            write(definition.id, row);
            const msg::Achievement record = describe(definition);
            if (!first) first = record;
            if (tell && (tierOf(definition, row.progress) != tierOf(definition, before) || row.completed > 0))
                _call.push(_playerId, record);
        }
        return first;
    }

    // Sets aside each of the player's rows of an achievement that the list does not have, as a damage may leave one:
    // no request reads it, and none would count it.
    void setAsideUnknown() {
        std::vector<std::pair<int64_t, std::string>> unknown;
        for (auto row = _call.db.query("SELECT rowid, id, progress, completed, claimed FROM achievements "
                                       "WHERE player = ?",
                                       _playerId);
             row.executeStep();) {
            const std::optional<int64_t> id = wholeWithin(row.getColumn(1), {1, Meaning::INT_MOST});
            if (id && find(static_cast<int>(*id))) continue;
            unknown.emplace_back(row.getColumn(0).getInt64(),
                                 fmt::format("id={}, progress={}, completed={}, claimed={}", textOf(row.getColumn(1)),
                                             textOf(row.getColumn(2)), textOf(row.getColumn(3)),
                                             textOf(row.getColumn(4))));
        }
        for (const auto& [rowId, kept] : unknown) {
            setAside(_call, "achievements", rowId, _playerId, kept,
                     fmt::format("an achievement of player {}", _playerId),
                     "its id names no achievement that the game has",
                     [rowId](Call& in) { in.db.run("DELETE FROM achievements WHERE rowid = ?", rowId); });
        }
    }

    bool markClaimed(int id) {
        Row row = read(id);
        if (row.completed <= 0 || row.claimed) return false;
        row.claimed = true;
        write(id, row);
        return true;
    }

private:
    static int sum(int a, int b) {
        return a > std::numeric_limits<int>::max() - b ? std::numeric_limits<int>::max() : a + b;
    }

    // The number of targets reached.
    static long tierOf(const Definition& definition, int progress) {
        return std::ranges::count_if(definition.tiers, [progress](int target) { return progress >= target; });
    }

    Row read(int id) const {
        auto row = _call.db.query("SELECT progress, completed, claimed FROM achievements WHERE player = ? AND id = ?",
                                  _playerId, id);
        if (!row.executeStep()) return {};
        // Progress that a damage left beyond what it means is set aside, and the achievement starts again.
        const KeptRow kept = readRow(
            row.statement(), {{"progress", {0, Meaning::INT_MOST}}, {"completed", MOMENT}, {"claimed", {0, 1}}});
        if (kept.sound()) return {static_cast<int>(kept[0]), static_cast<double>(kept[1]), kept[2] != 0};
        setAside(_call, "achievements", id, _playerId, kept.kept,
                 fmt::format("achievement {} of player {}", id, _playerId), kept.fault,
                 [player = _playerId, id](Call& in) {
                     in.db.run("DELETE FROM achievements WHERE player = ? AND id = ?", player, id);
                 });
        return {};
    }

    void write(int id, const Row& row) {
        _call.db.run("REPLACE INTO achievements VALUES (?, ?, ?, ?, ?)", _playerId, id, row.progress, row.completed,
                     row.claimed);
    }

    Call& _call;
    int _playerId;
    std::vector<Definition> _definitions;
};

// The feature opens at a hole of the map; its own achievement says so.
void noteUnlock(Call& call, int playerId) {
    const double unlockHole = call.registry.settings().number(
        "AchievementsUnlockHole", call.registry.readData("achievements.json")["unlock_hole"].asInt());
    if (currentHole(call, playerId) >= unlockHole) Book(call, playerId).count(VEDIVOR, 1, Counting::Highest);
}

// Of each objective, the next one to do shows beside those done; harder ones come to light as easier ones complete.
msg::GetAchievementsReply getOwn(Call& call) {
    noteUnlock(call, call.player().id);
    Book book(call, call.player().id);
    book.setAsideUnknown();
    msg::GetAchievementsReply reply;
    std::set<int> underWay;
    for (const Definition& definition : book.definitions()) {
        const msg::Achievement record = book.describe(definition);
        if (record.time_completed() <= 0 && !underWay.insert(definition.objective).second) continue;
        *reply.add_achievements() = record;
    }
    return reply;
}

// Only completed ones, and only of a player whom the caller may name.
msg::GetAchievementsReply getOthers(Call& call, const msg::GetAchievements& request) {
    msg::GetAchievementsReply reply;
    const auto other = findPlayer(call, request.user_id().user_id());
    if (!other) return reply;
    Book book(call, *other);
    book.setAsideUnknown();
    const int most = std::clamp(request.has_max() ? request.max() : MOST_FOR_A_FRIEND, 0, MOST_FOR_A_FRIEND);
    for (const Definition& definition : book.definitions()) {
        if (reply.achievements_size() >= most) break;
        const msg::Achievement record = book.describe(definition);
        if (record.time_completed() > 0) *reply.add_achievements() = record;
    }
    return reply;
}

msg::GetAchievementsReply getAchievements(Call& call, const msg::GetAchievements& request) {
    if (request.has_user_id() && findPlayer(call, request.user_id().user_id()) != call.player().id)
        return getOthers(call, request);
    return getOwn(call);
}

// The client reports only what it alone sees; anything else would let it award itself.
msg::GetAchievementsReply updateAchievement(Call& call, const msg::UpdateAchievement& request) {
    msg::GetAchievementsReply reply;
    const auto reportable = std::ranges::find(REPORTABLE, request.objective(),
                                              [](const auto& each) { return std::string_view(each.first); });
    if (reportable == std::end(REPORTABLE) || request.progress_add() <= 0) return reply;
    // The game reports each brag or like by itself.
    if (request.progress_add() > 1) throw Refusal(msg::ErrorReply::CHEAT, "A report counts one deed.");
    Book book(call, call.player().id);
    if (const auto changed = book.count(reportable->second, request.progress_add()))
        *reply.add_achievements() = *changed;
    return reply;
}

int powerupObjective(const Catalog& catalog, int itemId) {
    for (const msg::PremiumItem& item : catalog.premiumItems) {
        if (item.item_id() != itemId) continue;
        for (const auto& [name, objective] : POWERUP_OBJECTIVES) {
            if (item.name() == name) return objective;
        }
    }
    return 0;
}

void countGame(Call& call, const Game& game, const msg::GameEnd& end, int cardBacks) {
    if (game.refused) return;
    const int playerId = call.player().id;
    Book book(call, playerId);
    const msg::GameStats& stats = end.stats();
    // Stars that the device held on the hole under any of its accounts have counted already.
    const int starsCounted = game.kind() != HoleKind::Progression ? 0
                             : end.stars() > game.starsBefore     ? starsOfDeviceBefore(call, game)
                                                                  : game.starsBefore;
    const std::pair<int, int> counts[] = {
        {CARD, stats.cards_cleared()},
        {SPADE, stats.spades_cleared()},
        {CLUB, stats.clubs_cleared()},
        {HEART, stats.hearts_cleared()},
        {DIAMOND, stats.diamonds_cleared()},
        {SAND, stats.sand_hazards_cleared()},
        {WATER, stats.water_hazards_cleared()},
        {ROUGH, stats.roughs_cleared()},
        {CRABGRASS, stats.crabgrass_cleared()},
        {HAZARD, stats.sand_hazards_cleared() + stats.water_hazards_cleared() + stats.roughs_cleared() +
                     stats.crabgrass_cleared()},
        {FLAWLESS, stats.flawless_entered()},
        {VAVE, stats.vave_entered()},
        {PELMO, stats.pelmo_entered()},
        {POINT, end.met_objective() ? end.score() : 0},
        {STAR, game.kind() == HoleKind::Progression ? end.stars() - starsCounted : 0},
        {TOURNAMENT, game.kind() == HoleKind::Tournament && end.met_objective() ? 1 : 0},
        {DAILY, game.kind() == HoleKind::Daily ? 1 : 0},
    };
    for (const auto& [objective, amount] : counts) book.count(objective, amount);
    book.count(STREAK, stats.highest_streak(), Counting::Highest);

    int powerups = 0;
    for (const msg::InventoryItem& used : stats.powerups_used()) {
        if (used.quantity() <= 0) continue;
        powerups += used.quantity();
        if (const int objective = powerupObjective(call.registry.catalog, used.item_id()))
            book.count(objective, used.quantity());
    }
    book.count(POWERUP, powerups);
    // A back that the game does not have was never played with.
    const bool isCardBack = stats.has_cardback() && stats.cardback() >= 0 && stats.cardback() < cardBacks;
    if (isCardBack && call.player().firstTime("achievements.cardback:" + std::to_string(stats.cardback())))
        book.count(CARDBACKS, 1);
    noteUnlock(call, playerId);
}

// Pays once: the second claim finds the reward taken, and the claim's own record names the prizes again.
void claimReward(Call& call, const msg::ClaimPrize& claim, msg::ClaimPrizeReply& reply) {
    Book book(call, call.player().id);
    const Definition* definition = book.find(claim.id());
    if (!definition || !book.markClaimed(claim.id())) return;
    *reply.add_prize() = makePrize(definition->rewardItem, definition->rewardQuantity, msg::Prize::VEDIVOR);
}

// Seen at sign-in: a player who has logged in with an account of the social service, and so is no guest. The list
// that the client fetches after every sign-in shows it; a push would only race the sign-in's own news.
void noteLogin(Call& call) {
    const int playerId = call.player().id;
    if (!identityOf(call, playerId).guest)
        Book(call, playerId).count(static_cast<int>(Deed::Authenticated), 1, Counting::Highest, false);
}

} // namespace

void countDeed(Call& call, int playerId, Deed deed, int amount) {
    Book(call, playerId).count(static_cast<int>(deed), amount);
}

void reachDeed(Call& call, int playerId, Deed deed, int count) {
    Book(call, playerId).count(static_cast<int>(deed), count, Counting::Highest);
}

void addAchievements(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS achievements (
            player INTEGER, id INTEGER, progress INTEGER NOT NULL, completed REAL NOT NULL, claimed INTEGER NOT NULL,
            PRIMARY KEY (player, id)))");

    registry.handle<msg::GetAchievements>(getAchievements);
    registry.resets["resetProgress"].add(
        [](Call& call) { call.db.run("DELETE FROM achievements WHERE player = ?", call.player().id); });
    registry.handle<msg::UpdateAchievement>(updateAchievement);
    const int cardBacks = cardBacksIn(registry.options.packagedFolder / CARD_BACKS_LAYOUT);
    if (cardBacks == 0)
        Log::warning(fmt::format("No card back counts towards its achievement: {} has none", CARD_BACKS_LAYOUT));
    registry.onGameEnd.add([cardBacks](Call& call, const Game& game, const msg::GameEnd& end, msg::GameEndReply&) {
        countGame(call, game, end, cardBacks);
    });
    registry.onSignIn.add(noteLogin);
    registry.claims[msg::ClaimPrize::ACHIEVEMENT] = claimReward;
}

} // namespace server
