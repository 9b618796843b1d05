// The player's achievements, and the counting of what leads to them.
#include "pelmo/model/achievements/Achievements.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AchievementScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/achievements/AchievementEvent.h"
#include "pelmo/model/achievements/AchievementObjective.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/inbox/ClientNotifications.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/TimeMan.h"

#include <algorithm>
#include <map>

namespace Achievements {
namespace {

using Objective = AchievementObjective;
using Records = std::vector<Ref<PlayerAchievement>>;
// By objective: the one incomplete record that local progress goes to.
using Incomplete = std::map<const AchievementObjective*, Ref<PlayerAchievement>>;

// The most records requested from the server for a friend's profile.
constexpr int FRIEND_MAX = 5;
// Brags are reported until a completed brag record of this level is held.
constexpr int BRAG_TOP_LEVEL = 3;
// Completed rewards still to be claimed rise to the top and claimed ones sink below the
// unfinished. The bands stay apart while level and tier progress add less than these steps.
constexpr int SCORE_UNCLAIMED = 1000;
constexpr int SCORE_CLAIMED = -1000;
constexpr int SCORE_PER_LEVEL = 10;
// Set in the saved game data when the introduction for the VEDIVOR achievement is armed.
constexpr char TUTORIAL_FLAG[] = "vedivorTutorialFlag";

// Both members refer to the same record objects, so progress set through the incomplete map shows
// in the full list too. Replace or drop a record in both, or local counting goes to one that is no
// longer listed.
struct State {
    Records _achievements;
    Incomplete _incompleteAchievements;
};

State& state() {
    return immortal<State>();
}

// Drops the records that the game cannot name, so none of them reach the lists built from a reply.
Records recordsOf(const google::protobuf::RepeatedPtrField<msg::Achievement>& list) {
    Records records;
    for (const msg::Achievement& each : list) {
        auto record = make<PlayerAchievement>(each);
        if (record->named()) records.push_back(std::move(record));
    }
    return records;
}

// At level 2 with a tier progress of 0.5, an unfinished record scores 20.5, an unclaimed one
// 1020.5 and a claimed one -979.5.
double scoreOf(const PlayerAchievement& record) {
    const int base = !record.completed() ? 0 : record.hasClaimedReward() ? SCORE_CLAIMED : SCORE_UNCLAIMED;
    return base + record.level() * SCORE_PER_LEVEL + record.getTierProgress();
}

// Puts higher scores first and breaks ties by name; records equal in both keep their order.
void sortRecords(Records& records) {
    // Names are looked up once, since each lookup may log.
    std::vector<std::pair<double, std::string>> keys;
    // Keys are found by record address, because the sort moves the elements and their positions no
    // longer match.
    std::map<const PlayerAchievement*, size_t> index;
    for (const auto& record : records) {
        index[record.get()] = keys.size();
        keys.emplace_back(scoreOf(*record), record->name());
    }
    std::ranges::stable_sort(records, [&](const Ref<PlayerAchievement>& a, const Ref<PlayerAchievement>& b) {
        const auto& [scoreA, nameA] = keys[index[a.get()]];
        const auto& [scoreB, nameB] = keys[index[b.get()]];
        return scoreA != scoreB ? scoreA > scoreB : nameA < nameB;
    });
}

// The mailbox keeps one message for each incomplete achievement.
ClientNotifications::AchievementNote noteOf(const PlayerAchievement& record) {
    return {record.id(), record.name(), record.task(), record.completed()};
}

void tellMailbox(const Incomplete& incomplete) {
    std::vector<ClientNotifications::AchievementNote> notes;
    notes.reserve(incomplete.size());
    for (const auto& [objective, record] : incomplete) notes.push_back(noteOf(*record));
    ClientNotifications::onAchievementsUnlocked(notes);
}

void tellMailbox(const PlayerAchievement& record) {
    ClientNotifications::onAchievementUnlocked(noteOf(record));
}

// Copies names and levels into the player's own friend entry, so that it can be shown like a
// friend's. Does nothing while there is no such entry.
void fillSelfRecord() {
    const auto self = FriendsList::getSelfData();
    if (!self) return;
    self->Achievements.clear();
    for (const auto& record : achievements()) self->Achievements.push_back({record->name(), record->level()});
}

// A reply replaces everything held, local progress included. A failed request arrives as null and
// leaves the old records, but the strip and the player's own entry are still refreshed.
void onFullFetch(const msg::GetAchievementsReply* reply) {
    if (reply) {
        Records records = recordsOf(reply->achievements());
        Incomplete incomplete;
        for (const auto& record : records) {
            // If several unfinished records share an objective, the last in the server's order is
            // the one that local progress goes to.
            if (!record->completed() && record->objective()) incomplete[record->objective()] = record;
        }
        tellMailbox(incomplete);
        sortRecords(records);
        state()._achievements = std::move(records);
        state()._incompleteAchievements = std::move(incomplete);
    }
    // Must follow the replacement above, so that it works from the new records.
    TopBar::port().updateNotificationStrip();
    fillSelfRecord();
}

// The analytics event is sent even when showAchievementNotification decides to show nothing.
void announcePushed(const Ref<PlayerAchievement>& record) {
    const int tier = record->getTierCompleted();
    showAchievementNotification(record, tier);
    EventUtils::customEvent("achievement" + std::to_string(record->id()), tier, "1", "player_status", "achievement",
                            "acquired", EventUtils::buildGamePlayRollUp());
}

// Null for an objective without an unfinished record. A null objective also finds nothing, since
// null is never stored as a key, so failed lookups by name may be passed on.
Ref<PlayerAchievement> incompleteOf(const AchievementObjective* objective) {
    const auto found = state()._incompleteAchievements.find(objective);
    return found == state()._incompleteAchievements.end() ? nullptr : found->second;
}

// The current tier is announced before the change, so one change announces one tier.
void advance(const AchievementObjective* objective, int progress, bool setOnly) {
    const auto record = incompleteOf(objective);
    if (!record) return;
    const int reached = setOnly ? progress : record->progress() + progress;
    // Progress only rises. A streak of 5 after a best of 7 is ignored, and so is a delta of zero
    // or less.
    if (setOnly ? progress <= record->progress() : progress <= 0) return;
    // Read before setProgress, which may move the record on to its next tier. With progress 8,
    // target 10 and a delta of 3, the tier is announced and 11 is stored.
    const int target = record->getCurrentTierTarget();
    if (target > 0 && reached >= target) showAchievementNotification(record, record->getCurrentTier());
    record->setProgress(reached);
    // Once complete, the objective counts nothing more until the server supplies another
    // unfinished record. The local reference keeps this one alive through the erase.
    if (record->completed()) state()._incompleteAchievements.erase(objective);
}

void add(Objective::Value value, int delta = 1) {
    addAchievementProgress(Objective::fromValue(value), delta);
}

// Level 0 accepts a completed record of any level. Only records already fetched are looked at, so
// the answer is false before the first reply.
bool anyComplete(Objective::Value value, int level = 0) {
    return std::ranges::any_of(achievements(), [&](const Ref<PlayerAchievement>& record) {
        return record->completed() && record->objective() == Objective::fromValue(value) &&
               (level == 0 || record->level() == level);
    });
}

} // namespace

void listenToServer() {
    ServerGate::onPush<msg::Achievement>(&onAchievement);
}

const std::vector<Ref<PlayerAchievement>>& achievements() {
    return state()._achievements;
}

void init() {
    getAchievements();
}

// Both go together; otherwise progress would still reach records that are no longer listed.
void clear() {
    state()._achievements.clear();
    state()._incompleteAchievements.clear();
}

bool hasAchievements() {
    return !achievements().empty();
}

// Needs both a player who has come far enough and a stored account id, whereas notifications check
// the hole alone.
bool isAchievementsAvailable() {
    return PlayerItems::getCurrentHoleID() >= GameSettings::AchievementsUnlockHole &&
           LocalStorage::Data()["accountID"].asBool();
}

int getNumUnclaimedRewards() {
    return static_cast<int>(std::ranges::count_if(achievements(), [](const Ref<PlayerAchievement>& record) {
        return record->completed() && !record->hasClaimedReward();
    }));
}

// onComplete runs after the records are in place, and also when the request fails.
void getAchievements(const Callback<>& onComplete) {
    ServerGate::sendMessage(msg::GetAchievements(),
                            [done = onComplete.retained()](const ServerError*, const msg::GetAchievementsReply* reply) {
                                onFullFetch(reply);
                                done();
                            });
}

// Asks for completed records only. The friend is held weakly, so a pending request does not keep
// it alive, and onComplete runs even if it has gone.
void getFriendAchievements(const Ref<FriendData>& player, const Callback<>& onComplete) {
    msg::GetAchievements request;
    *request.mutable_user_id() = player->userid();
    request.set_completed(true);
    request.set_max(FRIEND_MAX);
    const WeakRef<FriendData> weak = player;
    ServerGate::sendMessage(
        request, [weak, done = onComplete.retained()](const ServerError*, const msg::GetAchievementsReply* reply) {
            if (const auto friendData = weak.lock()) {
                // Cleared before the reply is checked, so a failed request leaves the friend with
                // an empty list rather than an old one.
                friendData->Achievements.clear();
                if (reply) {
                    for (const auto& record : recordsOf(reply->achievements()))
                        friendData->Achievements.push_back({record->name(), record->level()});
                }
            }
            done();
        });
}

// Takes in one record from a push or an update's reply, keeping the incomplete map, the mailbox
// and the sorted list in step.
void addAchievement(const Ref<PlayerAchievement>& record) {
    // One that the game cannot name is not shown, nor announced.
    if (!record->named()) return;
    if (const AchievementObjective* objective = record->objective()) {
        if (record->completed()) {
            const auto held = incompleteOf(objective);
            // The ids are compared because the objective may already have moved on: a completed
            // record 7 must not remove an unfinished record 8 held for the same objective.
            if (held && held->id() == record->id()) state()._incompleteAchievements.erase(objective);
        } else {
            // Replaces whichever record was held for this objective, so later progress goes to the
            // new one.
            state()._incompleteAchievements[objective] = record;
            tellMailbox(*record);
        }
    }
    Records& records = state()._achievements;
    // A record with a known id takes the old one's place, so an id is not listed twice after
    // repeated pushes.
    const auto same = std::ranges::find_if(records, [&](const auto& each) { return each->id() == record->id(); });
    if (same != records.end()) {
        *same = record;
    } else {
        records.push_back(record);
    }
    sort();
}

// The record is stored at once, but its announcement waits for the game to resume if the stage is
// not active. The callback holds its own reference until then.
void onAchievement(const msg::Achievement& pushed) {
    const auto record = make<PlayerAchievement>(pushed);
    addAchievement(record);
    if (TolvanePelmo::isStageActive()) return announcePushed(record);
    TimeMan::callOnResume([record] { announcePushed(record); });
}

void sort() {
    sortRecords(state()._achievements);
}

void updateObjectives(const std::vector<msg::AchievementObjectiveMsg>& objectives) {
    AchievementObjective::updateObjectives(objectives);
}

// Sends an amount to add, not a total. Nothing changes locally until the reply brings the updated
// record, so a failed request leaves the held records as they were.
void updateAchievementOnServer(const AchievementObjective* objective, int progress) {
    if (!objective) return;
    msg::UpdateAchievement request;
    request.set_objective(objective->name());
    request.set_progress_add(progress);
    ServerGate::sendMessage(request, [](const ServerError*, const msg::GetAchievementsReply* reply) {
        if (reply && !reply->achievements().empty()) addAchievement(make<PlayerAchievement>(reply->achievements(0)));
    });
}

// Shows a tier at most once for a record and marks it seen only at the end. A tier held back
// because the player has not reached the unlock hole therefore stays unseen and can be shown
// later.
void showAchievementNotification(const Ref<PlayerAchievement>& record, int tier) {
    // Tiers count from 0, so a record with three targets accepts 0 to 2.
    if (tier < 0 || tier >= static_cast<int>(record->tierTargets().size())) return;
    if (PlayerItems::getCurrentHoleID() < GameSettings::AchievementsUnlockHole) return;
    if (record->hasClaimedReward() || record->hasSeenNotification(tier)) return;
    // This objective arms an introduction instead of the usual notification, and its flag is
    // written to storage first.
    if (record->objective() == Objective::fromValue(Objective::VEDIVOR)) {
        LocalStorage::GameData().set(TUTORIAL_FLAG, true);
        LocalStorage::update();
        AchievementScreens::port().armIntroduction(record, tier);
    } else {
        AchievementScreens::port().showNotification(record, tier);
        TolvanePelmo::Singleton().dispatchEvent(AchievementEvent(AchievementEvent::AchievementUpdateEvent));
    }
    record->setSeenNotification(tier);
}

// Takes an amount to add, while setAchievementProgress takes a total that counts only if it beats
// the stored one.
void addAchievementProgress(const AchievementObjective* objective, int progressDelta) {
    advance(objective, progressDelta, false);
}

void setAchievementProgress(const AchievementObjective* objective, int progress) {
    advance(objective, progress, true);
}

// ---- What play and the social features tell

void onUsePowerup(const msg::PremiumItem& item) {
    // The item's name must equal an objective's name exactly. Any other item gives null and counts
    // nothing.
    addAchievementProgress(Objective::fromName(item.name()), 1);
}

// One card can count three times: as a card, by its suit and by its ground.
void onClearCard(const ClearedCard& card) {
    add(Objective::CARD);
    // Card suits run club, spade, diamond, heart, unlike the enum, which has spade before club;
    // hence a table. Suit 3 reads index 2, DIAMOND, and suits outside 1 to 4 count no suit.
    static constexpr Objective::Value BY_SUIT[] = {Objective::CLUB, Objective::SPADE, Objective::DIAMOND,
                                                   Objective::HEART};
    if (card.suit >= 1 && card.suit <= 4) add(BY_SUIT[card.suit - 1]);
    // Only the first matching ground counts, so a card marked as both water and sand adds to WATER
    // alone.
    if (card.isWater) {
        add(Objective::WATER);
    } else if (card.isCrabgrass) {
        add(Objective::CRABGRASS);
    } else if (card.isSandTrap) {
        add(Objective::SAND);
    }
}

void onRoughRemoved(int delta) {
    add(Objective::ROUGH, delta);
}

// Set rather than added, so the record keeps the longest streak and not the sum of them all.
void onUpdateStreak(int streak) {
    setAchievementProgress(Objective::fromValue(Objective::STREAK), streak);
}

void onEnterVave() {
    add(Objective::VAVE);
}

void onEnterFlawless() {
    add(Objective::FLAWLESS);
}

void onEnterPelmo() {
    add(Objective::PELMO);
}

// A score of zero passes through without effect, since advance ignores it.
void onAddPoints(int points) {
    add(Objective::POINT, points);
}

void onEarnStars(int stars) {
    add(Objective::STAR, stars);
}

// Counted by the server, not locally. Reports stop once the level 3 record is complete, and until
// then each brag sends a message.
void onBrag() {
    if (!anyComplete(Objective::BRAG, BRAG_TOP_LEVEL))
        updateAchievementOnServer(Objective::fromValue(Objective::BRAG), 1);
}

// Unlike a brag, a completed record of any level ends the reports.
void onLike() {
    if (!anyComplete(Objective::LIKE)) updateAchievementOnServer(Objective::fromValue(Objective::LIKE), 1);
}

} // namespace Achievements
