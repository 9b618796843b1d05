// Sticker collections: the sets that are on, what drops, and the rewards.
#include "server/features/Stickers.h"

#include <fmt/format.h>

#include "messages/JsonRecords.h"
#include "messages/proto/collections.pb.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/prizes.pb.h"
#include "server/Call.h"
#include "server/Kept.h"
#include "server/features/Accounts.h"
#include "server/features/Achievements.h"
#include "server/features/Boosts.h"
#include "server/features/Features.h"
#include "server/features/Results.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace server {
namespace {

using Action = msg::GiveCollectionItem;

constexpr int64_t DAY_MS = 24 * 60 * 60 * 1000;
// Each run of a set has an id of its own: the run's number times this, plus the set's.
constexpr int IDS_PER_RUN = 100;
constexpr int CURRENT = -1;
constexpr int TUTORIAL_ITEM = 2;
// The client has no name for this action, but shows its stickers like any others.
constexpr int OPEN_PACK = 17;
constexpr int MOST_TABLEAUX = 5;
constexpr const char* DRAWS = "stickers.draws";

int courseOf(int holeId) {
    return (holeId - 1) / HOLES_PER_COURSE + 1;
}

bool isQuestable(const msg::CollectionItem& item) {
    return item.daily() || item.tournament() || item.course() || item.min_hole();
}

bool isHiddenAt(const msg::CollectionItem& item, int holeId, int newestHole) {
    if (item.daily()) return kindOfHole(holeId) == HoleKind::Daily;
    if (item.tournament()) return kindOfHole(holeId) == HoleKind::Tournament;
    if (holeId < 1 || kindOfHole(holeId) != HoleKind::Progression) return false;
    const int course = courseOf(holeId);
    if (item.course() == CURRENT) return course == courseOf(newestHole - 1);
    if (item.course()) return course >= item.course() && course <= std::max(item.course(), item.max_course());
    if (item.min_hole() == CURRENT) return holeId >= newestHole - 1;
    return holeId >= item.min_hole() && holeId <= std::max(item.min_hole(), item.max_hole());
}

// One player's sets, for the length of a call.
class Album {
public:
    Album(Call& call, Player& player)
        : _call(call)
        , _player(player)
        , _rules(call.registry.readData("collections.json"))
        , _newestHole(currentHole(call, player.id)) {}

    const Value& rules() const { return _rules; }
    // From the hole at which the game opens the album, as the server's settings give it to the game.
    bool isUnlocked() const {
        return _newestHole >= _call.registry.settings().number("CollectionsUnlockHole", _rules["unlock_hole"].asInt());
    }

    std::vector<msg::CollectionSet> running() const {
        std::vector<msg::CollectionSet> sets;
        for (const Value& entry : _rules["sets"].items()) sets.push_back(describe(entry, _call.now / periodOf(entry)));
        return sets;
    }

    // Running or not.
    std::optional<msg::CollectionSet> find(int id) const {
        for (const Value& entry : _rules["sets"].items()) {
            if (entry["set"]["id"].asInt() == id % IDS_PER_RUN) return describe(entry, id / IDS_PER_RUN);
        }
        return std::nullopt;
    }

    // The dice are the player's own and counted, so that a scripted run can be replayed.
    msg::GiveCollectionItemReply draw(int action, int holeId) {
        const int64_t draws = _player.number(DRAWS).value_or(0);
        _player.setNumber(DRAWS, draws + 1);
        std::seed_seq seed{int64_t{_player.id}, draws};
        std::mt19937 dice(seed);

        std::vector<msg::CollectionItem> pool;
        for (const msg::CollectionSet& set : running()) {
            for (const msg::CollectionItem& item : set.items()) pool.insert(pool.end(), weightOf(item, holeId), item);
        }
        const double percent =
            _rules["drop_percent"][std::to_string(action)].asNumber() * boost(msg::PerkBuff::INCREASED_CHANCE_STICKEMS);
        // Each whole hundred is a sure sticker.
        const double drops = std::floor((percent + static_cast<double>(dice() % 100)) / 100);
        std::vector<msg::CollectionItem> won(static_cast<size_t>(drops * boost(msg::PerkBuff::EXTRA_STICKEMS)));
        for (msg::CollectionItem& item : won) item = pool.at(dice() % pool.size());
        return add(action, won);
    }

    msg::GiveCollectionItemReply add(int action, const std::vector<msg::CollectionItem>& items) {
        const int completedBefore = completions();
        for (const msg::CollectionItem& item : items) {
            _call.db.run(
                "INSERT INTO stickers VALUES (?, ?, ?, 1) ON CONFLICT DO UPDATE SET quantity = min(quantity + 1, ?)",
                _player.id, item.collection_id(), item.id(), static_cast<int64_t>(Meaning::QUANTITY.highest));
        }
        if (!items.empty()) {
            countDeed(_call, _player.id, Deed::Sticker, static_cast<int>(items.size()));
            if (const int sets = completions() - completedBefore; sets > 0)
                countDeed(_call, _player.id, Deed::FullSet, sets);
        }
        msg::GiveCollectionItemReply reply;
        reply.set_action(action);
        reply.mutable_items()->Assign(items.begin(), items.end());
        for (const msg::CollectionSet& set : running()) {
            if (std::ranges::count(items, set.id(), &msg::CollectionItem::collection_id))
                *reply.add_collections() = set;
        }
        return reply;
    }

    // The runs that have ended, of every set that the player holds each sticker of, as the album counts them: a row
    // of a set or of a sticker that the game does not have (a set that is none of the album's, a run before the
    // first or after the present one, a sticker beyond its set's), or whose count is beyond what it means, is set
    // aside, and counts towards nothing.
    std::vector<msg::CollectionSet> endedAndFull() const {
        struct Row {
            int64_t rowId;
            int collection;
            int64_t quantity;
            std::string kept;
            std::string fault;
        };
        std::vector<Row> rows;
        for (auto row =
                 _call.db.query("SELECT rowid, collection, item, quantity FROM stickers WHERE player = ?", _player.id);
             row.executeStep();) {
            const std::optional<int64_t> collection = wholeWithin(row.getColumn(1), {0, Meaning::INT_MOST});
            const std::optional<int64_t> item = wholeWithin(row.getColumn(2), {1, Meaning::INT_MOST});
            const std::optional<int64_t> quantity = wholeWithin(row.getColumn(3), Meaning::QUANTITY);
            const Value* entry = collection ? entryOf(*collection) : nullptr;
            std::string fault;
            if (!entry) {
                fault = "its set is none that the game has";
            } else if (!item || *item > std::ssize((*entry)["set"]["items"].items())) {
                fault = fmt::format("its sticker is none of set {}", collection.value_or(0));
            } else if (!quantity) {
                fault = outsideOf("quantity", textOf(row.getColumn(3)), Meaning::QUANTITY);
            }
            rows.push_back({row.getColumn(0).getInt64(), static_cast<int>(collection.value_or(0)), quantity.value_or(0),
                            fmt::format("collection={}, item={}, quantity={}", textOf(row.getColumn(1)),
                                        textOf(row.getColumn(2)), textOf(row.getColumn(3))),
                            std::move(fault)});
        }
        std::map<int, int> held;
        for (const Row& row : rows) {
            if (row.fault.empty()) {
                if (row.quantity > 0) ++held[row.collection];
                continue;
            }
            const int64_t rowId = row.rowId;
            setAside(_call, "stickers", rowId, _player.id, row.kept, fmt::format("a sticker of player {}", _player.id),
                     row.fault, [rowId](Call& in) { in.db.run("DELETE FROM stickers WHERE rowid = ?", rowId); });
        }
        std::vector<msg::CollectionSet> sets;
        for (const auto& [collection, stickers] : held) {
            const std::optional<msg::CollectionSet> set = find(collection);
            if (set && set->ends_in() <= 0 && stickers == set->items_size() &&
                set->completed() > set->claimed_reward()) {
                sets.push_back(*set);
            }
        }
        return sets;
    }

    void noteClaim(const msg::CollectionSet& set) {
        _call.db.run("UPDATE stickers SET quantity = quantity - 1 WHERE player = ? AND collection = ?", _player.id,
                     set.id());
        _player.setNumber(claimsOf(set.id()), set.claimed_reward() + 1);
    }

private:
    // A sticker held, as many as a count of items means: a count that a damage left beyond it is set aside and
    // removed, and the sticker is held no more.
    int stickersOf(int64_t collection, int item) const {
        auto row =
            _call.db.query("SELECT rowid, quantity FROM stickers WHERE player = ? AND collection = ? AND item = ?",
                           _player.id, collection, item);
        if (!row.executeStep()) return 0;
        const KeptRow kept = readRow(row.statement(), {{"quantity", Meaning::QUANTITY}});
        if (kept.sound()) return static_cast<int>(kept[0]);
        const int64_t rowId = row.getColumn(0).getInt64();
        setAside(_call, "stickers", rowId, _player.id,
                 fmt::format("collection={}, item={}, {}", collection, item, kept.kept),
                 fmt::format("a sticker of player {}", _player.id), kept.fault,
                 [rowId](Call& in) { in.db.run("DELETE FROM stickers WHERE rowid = ?", rowId); });
        return 0;
    }

    // Of the running sets, claimed or not.
    int completions() const {
        int count = 0;
        for (const msg::CollectionSet& set : running()) count += set.completed();
        return count;
    }

    // The set of a run's id, of a run from the first up to the present one; none for an id that names no such run.
    const Value* entryOf(int64_t collection) const {
        for (const Value& entry : _rules["sets"].items()) {
            if (entry["set"]["id"].asInt() == collection % IDS_PER_RUN &&
                collection / IDS_PER_RUN <= _call.now / periodOf(entry)) {
                return &entry;
            }
        }
        return nullptr;
    }

    static int64_t periodOf(const Value& entry) { return entry["days"].asInt() * DAY_MS; }
    static std::string claimsOf(int setId) { return "stickers.claims:" + std::to_string(setId); }

    msg::CollectionSet describe(const Value& entry, int64_t run) const {
        msg::CollectionSet set;
        msg::fromValue(entry["set"], set);
        set.set_id(static_cast<int>(run * IDS_PER_RUN + set.id()));
        set.set_ends_in(static_cast<double>((run + 1) * periodOf(entry) - _call.now));
        for (int index = 0; index < set.items_size(); ++index) {
            msg::CollectionItem& item = *set.mutable_items(index);
            item.set_id(index + 1);
            item.set_collection_id(set.id());
            item.set_quantity(stickersOf(set.id(), item.id()));
        }
        set.set_claimed_reward(static_cast<int>(_player.number(claimsOf(set.id())).value_or(0)));
        set.set_completed(set.claimed_reward() +
                          std::ranges::min_element(set.items(), {}, &msg::CollectionItem::quantity)->quantity());
        return set;
    }

    size_t weightOf(const msg::CollectionItem& item, int holeId) const {
        const char* kind = !isQuestable(item)                      ? "anywhere"
                           : isHiddenAt(item, holeId, _newestHole) ? "at_its_place"
                                                                   : "elsewhere";
        return _rules["weights"][kind].asUint();
    }

    double boost(int type) const { return buffFactor(_call, _player.id, type); }

    Call& _call;
    Player& _player;
    const Value& _rules;
    int _newestHole;
};

void pushDraw(Call& call, Player& player, int action, int holeId) {
    Album album(call, player);
    if (!album.isUnlocked()) return;
    const msg::GiveCollectionItemReply award = album.draw(action, holeId);
    if (!award.items().empty()) call.push(player.id, award);
}

// Every set is always on, so asking for all of them changes nothing. A run that has ended stays while it owes a reward.
msg::GetCollectionsReply getCollections(Call& call, const msg::GetCollections&) {
    const Album album(call, call.player());
    msg::GetCollectionsReply reply;
    if (!album.isUnlocked()) return reply;
    for (const msg::CollectionSet& set : album.running()) *reply.add_collections() = set;
    for (const msg::CollectionSet& set : album.endedAndFull()) *reply.add_collections() = set;
    return reply;
}

std::string reportsOf(int action) {
    return "stickers.reports:" + std::to_string(action);
}

// A game has only so many stars and tableaux, however often they are reported.
bool takeReport(Call& call, int action) {
    if (action < Action::EARN_HOLE_STAR_1 || action > Action::CLEAR_TABLEAU) return call.registry.options.debugCommands;
    const int64_t left = call.player().number(reportsOf(action)).value_or(0);
    if (left > 0) call.player().setNumber(reportsOf(action), left - 1);
    return left > 0;
}

void allowReports(Call& call, const Game& game) {
    if (game.offline || game.refused) return;
    for (int action = Action::EARN_HOLE_STAR_1; action <= Action::CLEAR_TABLEAU; ++action)
        call.player().setNumber(reportsOf(action), action == Action::CLEAR_TABLEAU ? MOST_TABLEAUX : 1);
}

msg::GiveCollectionItemReply giveCollectionItem(Call& call, const msg::GiveCollectionItem& request) {
    Album album(call, call.player());
    const int action = request.action();
    if (!album.isUnlocked()) return album.add(action, {});
    if (action != Action::TUTORIAL)
        return takeReport(call, action) ? album.draw(action, request.hole_id()) : album.add(action, {});

    // A repeat shows the set again, without a second sticker.
    const msg::CollectionSet first = album.running().front();
    if (call.player().firstTime("stickers.tutorial")) return album.add(action, {first.items(TUTORIAL_ITEM - 1)});
    msg::GiveCollectionItemReply reply = album.add(action, {});
    *reply.add_collections() = first;
    return reply;
}

void awardForGame(Call& call, const Game& game, const msg::GameEnd& end, msg::GameEndReply&) {
    if (game.offline || !end.met_objective()) return;
    if (game.kind() != HoleKind::Progression) return awardStickers(call, Action::POST_CHALLENGE_SCORE, game.holeId);
    if (end.stars() <= game.starsBefore) return;
    // The stars that the device won under another of its accounts brought their stickers there.
    const int starsBefore = starsOfDeviceBefore(call, game);
    if (end.stars() <= starsBefore) return;
    const bool endsCourse = starsBefore == 0 && game.holeId % HOLES_PER_COURSE == 0;
    awardStickers(call, endsCourse ? Action::UNLOCK_COURSE : Action::INCREMENT_STAR_TOTAL, game.holeId);
}

void claimReward(Call& call, const msg::ClaimPrize& claim, msg::ClaimPrizeReply& reply) {
    Album album(call, call.player());
    const auto set = album.find(claim.id());
    if (!set || set->completed() <= set->claimed_reward()) return;
    *reply.add_prize() =
        set->claimed_reward() == 0
            ? makePrize(set->reward_item_id(), set->reward_quantity(), msg::Prize::STICKEM)
            : makePrize(set->reward_item_id_recurring(), set->reward_item_quantity_recurring(), msg::Prize::STICKEM);
    album.noteClaim(*set);
}

bool openPacks(Call& call, Player& player, int itemId, int count) {
    if (itemId != ITEM_STICKER_PACK) return false;
    for (int pack = 0; pack < count; ++pack) pushDraw(call, player, OPEN_PACK, 0);
    return true;
}

} // namespace

void awardStickers(Call& call, int action, int holeId) {
    pushDraw(call, call.player(), action, holeId);
}

void awardStickersForPurchase(Call& call, int tokens, bool isBundle) {
    const Album album(call, call.player());
    const auto levelsUp = std::ranges::count_if(album.rules()["purchase_levels_from"].items(),
                                                [tokens](const Value& least) { return tokens >= least.asInt(); });
    awardStickers(call, isBundle ? Action::BUNDLE_PURCHASE : Action::PURCHASE_LEVEL_1 + static_cast<int>(levelsUp));
}

void addStickers(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS stickers (
            player INTEGER, collection INTEGER, item INTEGER, quantity INTEGER NOT NULL,
            PRIMARY KEY (player, collection, item)))");

    // The album as new: no stickers, no rewards claimed, the tutorial's sticker still to come.
    for (const char* reset : {"resetCollectables", "resetAccount"}) {
        registry.resets[reset].add([](Call& call) {
            call.db.run("DELETE FROM stickers WHERE player = ?", call.player().id);
            call.db.run("DELETE FROM facts WHERE player = ? AND substr(name, 1, 9) = 'stickers.'", call.player().id);
        });
    }
    registry.handle<msg::GetCollections>(getCollections);
    registry.handle<msg::GiveCollectionItem>(giveCollectionItem);
    registry.onGameStart.add(allowReports);
    registry.onGameEnd.add(awardForGame);
    registry.claims[msg::ClaimPrize::COLLECTION] = claimReward;
    registry.itemTakers.emplace_back(openPacks);
}

} // namespace server
