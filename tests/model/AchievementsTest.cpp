// Achievement records, their tiers and names, and the tracker that advances them from play and announces each tier
// once.
#include "PlayerFixture.h"

#include "messages/proto/achievements.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/AchievementScreens.h"
#include "pelmo/model/achievements/AchievementObjective.h"
#include "pelmo/model/achievements/Achievements.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/model/courses/MapCourses.h"
#include "platform/Files.h"
#include "server/ScratchFolder.h"
#include "server/features/Achievements.h"
#include "support/SignedInFixture.h"

#include "base/Json.h"

#include <fmt/format.h>
#include <set>

using testing::ElementsAre;
using testing::Pair;

namespace {

using Objective = AchievementObjective;

// What the tracker asks of the screens.
class ScreensSpy : public AchievementScreens {
public:
    // Keeps the calls in their order, so that the tests can check what was announced as well as
    // how often.
    void showNotification(const Ref<PlayerAchievement>& record, int tier) override {
        shown.emplace_back(record->id(), tier);
    }
    void armIntroduction(const Ref<PlayerAchievement>& record, int tier) override {
        armed.emplace_back(record->id(), tier);
    }

    // Pairs of achievement id and tier, with tiers counted from 0.
    std::vector<std::pair<int, int>> shown;
    std::vector<std::pair<int, int>> armed;
};

msg::Achievement recordOf(std::string_view json) {
    return msg::fromJson<msg::Achievement>(json);
}

// The record is under way, with targets 10, 50 and 100, unless the arguments say otherwise. What
// is passed as more is pasted in behind the level, so it has to begin with a comma and hold whole
// JSON members.
Ref<PlayerAchievement> achievement(int id, int objective, int progress, std::string_view more = "") {
    return make<PlayerAchievement>(recordOf(fmt::format(
        R"({{"id": {}, "objective": {}, "progress": {}, "time_completed": 0, "tier_targets": [10, 50, 100],
             "level": 1{}}})",
        id, objective, progress, more)));
}

class AchievementTracking : public PlayerFixture {
protected:
    // The spy is a member and is already built when the body plugs it in. The player is brought to
    // the unlock hole because before it progress counts but nothing is announced.
    AchievementTracking() {
        AchievementScreens::plug(_screens);
        reachHole(GameSettings::AchievementsUnlockHole);
    }

    // What is stored per achievement id is one more than the tier announced: after tier 0 it reads
    // 1.
    static int seenOf(int id) { return LocalStorage::Data()["AchievementSeen"][std::to_string(id)].asInt(); }

    ScreensSpy _screens;
};

using AchievementRecord = AchievementTracking;

} // namespace

TEST_F(AchievementRecord, TiersFollowTheTargetsAndTheLastCompletes) {
    struct Case {
        int progress, tier, target, completedTier;
        double tierProgress;
    };
    // Reaching a target exactly ends its tier, so 10 is already in tier 1. The share is counted
    // from zero and not from the target before: 10 of 50 gives 0.2. While a record is under way,
    // the completed tier is one below the current one, and -1 means none yet.
    for (const Case& expected : {Case{9, 0, 10, -1, 0.9}, Case{10, 1, 50, 0, 0.2}, Case{50, 2, 100, 1, 0.5}}) {
        const auto record = achievement(1, Objective::CARD, expected.progress);
        EXPECT_EQ(record->getCurrentTier(), expected.tier) << expected.progress;
        EXPECT_EQ(record->getCurrentTierTarget(), expected.target) << expected.progress;
        EXPECT_EQ(record->getTierCompleted(), expected.completedTier) << expected.progress;
        EXPECT_DOUBLE_EQ(record->getTierProgress(), expected.tierProgress) << expected.progress;
    }
    const auto record = achievement(1, Objective::CARD, 60);
    // Passing the last target through setProgress completes the record and holds its progress at
    // that target, 150 becoming 100. Building a record with a high progress does not, as the 500
    // further down shows.
    record->setProgress(150);
    EXPECT_TRUE(record->completed());
    EXPECT_EQ(record->progress(), 100);
    EXPECT_EQ(record->getTierCompleted(), 2);
    EXPECT_EQ(record->getTierProgress(), 1);
    // A completed record has a colour of its own; its level 1 would give 0x0000CC.
    EXPECT_EQ(record->getRibbonColor(), 0xFFCC33u);

    // Complete by the server's time alone, whatever the progress.
    EXPECT_FALSE(achievement(1, Objective::CARD, 500)->completed());
    EXPECT_TRUE(make<PlayerAchievement>(recordOf(R"({"id": 1, "progress": 0, "time_completed": 5})"))->completed());
}

TEST_F(AchievementRecord, MissingOrZeroTargetsNeitherCrashNorComplete) {
    const auto none =
        make<PlayerAchievement>(recordOf(R"({"id": 4, "objective": 3, "progress": 7, "time_completed": 0})"));
    EXPECT_EQ(none->getCurrentTier(), 0);
    EXPECT_EQ(none->getCurrentTierTarget(), 0);
    EXPECT_EQ(none->getTarget(), 0);
    EXPECT_EQ(none->getTierProgress(), 0);
    // Without targets there is no last one to reach, so progress is neither capped nor able to
    // complete the record.
    none->setProgress(1000);
    EXPECT_FALSE(none->completed());
    EXPECT_EQ(none->progress(), 1000);

    const auto zero = make<PlayerAchievement>(
        recordOf(R"({"id": 5, "objective": 3, "progress": 0, "time_completed": 0, "tier_targets": [0, 0]})"));
    // Zero targets would make the share 0 / 0, which is not a number; it has to come out as 0.
    EXPECT_EQ(zero->getTierProgress(), 0);
    EXPECT_FALSE(zero->completed());
}

TEST_F(AchievementRecord, NamesAndTasksComeFromTheirKeys) {
    // The name is looked up by the achievement's id and the task by its objective. Both are 3
    // here; the table check further down keeps the two apart.
    EXPECT_EQ(achievement(3, Objective::CARD, 0)->name(), "Card Shark");
    EXPECT_EQ(achievement(3, Objective::CARD, 0)->task(), "Clear 10 Cards");
    const auto single = make<PlayerAchievement>(
        recordOf(R"({"id": 3, "objective": 3, "progress": 0, "time_completed": 0, "tier_targets": [1, 2]})"));
    // The wording follows the target of the current tier. Progress 1 ends the tier of 1 card and
    // moves on to that of 2, which turns the task to the plural.
    EXPECT_EQ(single->task(), "Clear 1 Card");
    single->setProgress(1);
    EXPECT_EQ(single->task(), "Clear 2 Cards");
    // Not every task has a wording for one.
    EXPECT_EQ(make<PlayerAchievement>(recordOf(R"({"id": 34, "objective": 34, "progress": 0, "time_completed": 0,
                                                   "tier_targets": [1]})"))
                  ->task(),
              "Like us on Facebook");

    // Objectives of this kind carry their course in the name: the number behind the underscore is
    // the course id. They have to be registered through updateObjectives before a record can refer
    // to them by 500 or 501.
    msg::AchievementObjectiveMsg courses[2];
    courses[0].set_id(500);
    courses[0].set_name("courseholes_3");
    courses[1].set_id(501);
    courses[1].set_name("courseholes_9");
    Objective::updateObjectives({courses[0], courses[1]});
    EXPECT_EQ(achievement(7, 500, 0)->name(), "Finished Course 3");
    EXPECT_EQ(achievement(7, 500, 0)->task(), "Complete 10 Holes in " + MapCourses::getCourseByID(3)->name());
    // A course that the map does not have is named by its number, and the achievement is not listed.
    EXPECT_EQ(achievement(7, 501, 0)->task(), "Complete 10 Holes in 9");
    EXPECT_FALSE(achievement(7, 501, 0)->named());
}

TEST_F(AchievementRecord, RibbonsAreClampedToTheFiveLevels) {
    // Level 0 takes the colour of the first level and 7 that of the fifth. The records are left
    // incomplete, since completion would replace the colour.
    for (const auto& [level, colour] : {std::pair{0, 0x0000CCu}, {3, 0xAA33CCu}, {7, 0xFF33FFu}}) {
        const auto levelled = make<PlayerAchievement>(
            recordOf(fmt::format(R"({{"id": 1, "progress": 0, "time_completed": 0, "level": {}}})", level)));
        EXPECT_EQ(levelled->getRibbonColor(), colour) << level;
    }
}

TEST_F(AchievementRecord, ObjectivesKeepTheirNamesAndMatchExactly) {
    // Objective 3 is already known as "card", and an update that calls it "cards" must not rename
    // it, or lookups by the old name would fail. Number 215 is new and is added under the name it
    // comes with.
    msg::AchievementObjectiveMsg renamed;
    renamed.set_id(3);
    renamed.set_name("cards");
    msg::AchievementObjectiveMsg added;
    added.set_id(215);
    added.set_name("tournamentwins");
    Objective::updateObjectives({renamed, added});
    EXPECT_EQ(Objective::fromValue(3)->name(), "card");
    EXPECT_EQ(Objective::fromValue(215)->name(), "tournamentwins");
    EXPECT_EQ(Objective::fromName("joker"), Objective::fromValue(5));
    // A name that differs in case finds nothing and gives null, with no fallback to the nearest
    // match.
    EXPECT_EQ(Objective::fromName("Joker"), nullptr);
}

// The game and its server number the objectives apart: each number that the server counts by is the game's
// objective of the same name, and every packaged achievement has its name (by its id) and its task (by its
// objective) in the tables.
TEST_F(AchievementRecord, TheGameAndTheServerNumberEachObjectiveAlike) {
    // Each row ties one name to the number on either side. Nothing else makes the two sets of
    // constants agree, so an objective that the server starts to count needs a row here as well,
    // unless one of its own tables below lists it.
    const struct {
        const char* name;
        int server;
        int game;
    } counted[] = {
        {"star", server::STAR, Objective::STAR},
        {"point", server::POINT, Objective::POINT},
        {"card", server::CARD, Objective::CARD},
        {"powerup", server::POWERUP, Objective::POWERUP},
        {"spade", server::SPADE, Objective::SPADE},
        {"club", server::CLUB, Objective::CLUB},
        {"heart", server::HEART, Objective::HEART},
        {"diamond", server::DIAMOND, Objective::DIAMOND},
        {"hazard", server::HAZARD, Objective::HAZARD},
        {"rough", server::ROUGH, Objective::ROUGH},
        {"sand", server::SAND, Objective::SAND},
        {"water", server::WATER, Objective::WATER},
        {"crabgrass", server::CRABGRASS, Objective::CRABGRASS},
        {"streak", server::STREAK, Objective::STREAK},
        {"flawless", server::FLAWLESS, Objective::FLAWLESS},
        {"vave", server::VAVE, Objective::VAVE},
        {"pelmo", server::PELMO, Objective::PELMO},
        {"tournament", server::TOURNAMENT, Objective::TOURNAMENT},
        {"daily", server::DAILY, Objective::DAILY},
        {"brag", server::BRAG, Objective::BRAG},
        {"like", server::LIKE, Objective::LIKE},
        {"vedivor", server::VEDIVOR, Objective::VEDIVOR},
        {"cardbacks", server::CARDBACKS, Objective::CARDBACKS},
        {"friend", static_cast<int>(server::Deed::Friends), Objective::FRIEND},
        {"sendlife", static_cast<int>(server::Deed::LifeGiven), Objective::SENDLIFE},
        {"getlife", static_cast<int>(server::Deed::LifeReceived), Objective::GETLIFE},
        {"auth", static_cast<int>(server::Deed::Authenticated), Objective::AUTH},
        {"stickums", static_cast<int>(server::Deed::Sticker), Objective::STICKUMS},
        {"stickumsets", static_cast<int>(server::Deed::FullSet), Objective::STICKUMSETS},
    };
    for (const auto& [name, serverNumber, gameNumber] : counted) {
        SCOPED_TRACE(name);
        EXPECT_EQ(serverNumber, gameNumber);
        // Asserted before the pointer is used. A failure ends the whole test, so the later rows go
        // unchecked until it is mended.
        ASSERT_NE(Objective::fromName(name), nullptr);
        EXPECT_EQ(Objective::fromName(name)->value(), serverNumber);
    }
    using Named = std::span<const std::pair<const char*, int>>;
    // The server's own tables are viewed through spans, so that tables of different length pass
    // through the same loop.
    for (const Named named : {Named(server::REPORTABLE), Named(server::POWERUP_OBJECTIVES)}) {
        for (const auto& [name, number] : named) {
            SCOPED_TRACE(name);
            ASSERT_NE(Objective::fromName(name), nullptr);
            EXPECT_EQ(Objective::fromName(name)->value(), number);
        }
    }

    const Value packaged = Json::parseOrThrow(
        platform::Files::readText(platform::Files::packagedDir() / "server" / "achievements.json").value());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GT(packaged["achievements"].size(), 0u);
    for (const Value& each : packaged["achievements"].items()) {
        const int id = each["id"].asInt();
        const int objective = each["objective"].asInt();
        SCOPED_TRACE(id);
        EXPECT_NE(Objective::fromValue(objective), nullptr) << "objective " << objective;
        // The keys are put together from numbers, so a missing text shows up when it is looked up
        // and not when the code is built.
        EXPECT_TRUE(L.has("ACHNAME" + std::to_string(id)));
        EXPECT_TRUE(L.has("ACHDESC" + std::to_string(objective))) << "objective " << objective;
    }
}

TEST_F(AchievementTracking, PlayAnnouncesTheCurrentTierOnceAndCompletesAtTheLast) {
    // One card short of the first target, 10, while the roughs stand two short of their second,
    // 50.
    const auto cards = achievement(3, Objective::CARD, 9);
    const auto roughs = achievement(18, Objective::ROUGH, 48);
    Achievements::addAchievement(cards);
    Achievements::addAchievement(roughs);
    // Counted from here, so that adding the two achievements does not enter the number.
    const auto updates = count(GameEvents::ACHIEVEMENT_UPDATED);

    Achievements::onClearCard({.suit = 2});
    // The tier announced is the one just finished, 0, while the record itself has already moved on
    // to tier 1.
    EXPECT_THAT(_screens.shown, ElementsAre(Pair(3, 0)));
    EXPECT_EQ(cards->progress(), 10);
    EXPECT_EQ(cards->getCurrentTier(), 1);
    EXPECT_EQ(seenOf(3), 1);
    EXPECT_EQ(*updates, 1);

    // One change announces one tier, however many it passes.
    Achievements::onRoughRemoved(5);
    // Zero and negative amounts are ignored: progress stays at 48 + 5 = 53.
    Achievements::onRoughRemoved(0);
    Achievements::onRoughRemoved(-3);
    EXPECT_THAT(_screens.shown, ElementsAre(Pair(3, 0), Pair(18, 1)));
    EXPECT_EQ(roughs->progress(), 53);

    // Setting progress on the record goes around the tracker, so passing 50 announces nothing, and
    // tier 1 is missing from the list below. The first card then reaches 100 and announces tier 2;
    // the second finds the record complete and changes nothing.
    cards->setProgress(99);
    Achievements::onClearCard({});
    Achievements::onClearCard({});
    EXPECT_TRUE(cards->completed());
    EXPECT_EQ(cards->progress(), 100);
    EXPECT_THAT(_screens.shown, ElementsAre(Pair(3, 0), Pair(18, 1), Pair(3, 2)));

    // The server's record of a tier that play announced is not announced again, even after a restart.
    restart();
    // A new object with the same id. What was seen is kept in local storage by id, not in the
    // record, which is why it outlasts both the restart and the replacement.
    const auto confirmed = make<PlayerAchievement>(recordOf(
        R"({"id": 3, "objective": 3, "progress": 100, "time_completed": 1, "tier_targets": [10, 50, 100], "level": 1})"));
    Achievements::showAchievementNotification(confirmed, confirmed->getTierCompleted());
    EXPECT_EQ(_screens.shown.size(), 3u);
    // Having seen tier 2 covers the lower tiers too. For the roughs tier 1 was the last one
    // announced, so tier 2 is still unseen.
    EXPECT_TRUE(confirmed->hasSeenNotification(0));
    EXPECT_FALSE(achievement(18, Objective::ROUGH, 0)->hasSeenNotification(2));
}

TEST_F(AchievementTracking, NothingIsAnnouncedBeforeTheUnlockHoleOrForAClaimedReward) {
    const auto streak = achievement(22, Objective::STREAK, 4);
    Achievements::addAchievement(streak);
    // The fixture has already reached the unlock hole; this steps back to the one before it.
    reachHole(GameSettings::AchievementsUnlockHole - 1);
    Achievements::onUpdateStreak(12);
    // A streak replaces the progress and is not added to it: 4 becomes 12, not 16.
    EXPECT_EQ(streak->progress(), 12);
    EXPECT_TRUE(_screens.shown.empty());
    // The tier passed here is not marked as seen either, although nothing was shown for it.
    EXPECT_FALSE(LocalStorage::Data()["AchievementSeen"].isSet());

    reachHole(GameSettings::AchievementsUnlockHole);
    // The same streak again and then a shorter one bring no progress, so unlocking does not make
    // up for the tier passed before.
    Achievements::onUpdateStreak(12);
    Achievements::onUpdateStreak(3);
    EXPECT_TRUE(_screens.shown.empty());

    // One short of the first target. The step to 10 is counted, but a reward already claimed keeps
    // the tier from being announced.
    const auto claimed = achievement(23, Objective::FLAWLESS, 9, R"(, "has_claimed_reward": true)");
    Achievements::addAchievement(claimed);
    Achievements::onEnterFlawless();
    EXPECT_EQ(claimed->progress(), 10);
    EXPECT_TRUE(_screens.shown.empty());
}

TEST_F(AchievementTracking, TheFeaturesOwnAchievementArmsTheIntroductionInstead) {
    constexpr char OWN[] =
        R"({"id": 36, "objective": 36, "progress": 1, "time_completed": 1, "tier_targets": [1], "level": 1})";
    // This record comes in already completed, its single target of 1 reached, so tier 0 is the one
    // to act on.
    Achievements::onAchievement(recordOf(OWN));
    EXPECT_TRUE(_screens.shown.empty());
    EXPECT_THAT(_screens.armed, ElementsAre(Pair(36, 0)));
    // The introduction is armed in two places, with the screens and as a flag in the game's data.
    // The tier also counts as seen, so the same record coming in again has nothing left to
    // announce.
    EXPECT_TRUE(LocalStorage::GameData()["vedivorTutorialFlag"].asBool());
    EXPECT_EQ(seenOf(36), 1);
    // Completed and without a claim, so its reward is still waiting.
    EXPECT_EQ(Achievements::getNumUnclaimedRewards(), 1);
    EXPECT_TRUE(make<PlayerAchievement>(recordOf(OWN))->hasSeenNotification(0));
}

// One that the game has no words for, an id or an objective of a newer server's or a damaged one, is neither listed nor
// announced, where it would show its keys; the others are.
TEST_F(AchievementTracking, OneWithoutWordsIsNeitherListedNorAnnounced) {
    // At the unlock hole, so that an empty list of announcements is owed to the missing words and
    // not to the lock.
    reachHole(GameSettings::AchievementsUnlockHole);
    // An unknown id with a known objective, a known id with an unknown objective, and neither
    // known, with negative numbers. Either lack is enough to leave the record out.
    for (const char* unnamed : {R"({"id": 1000000000, "objective": 3, "progress": 1, "time_completed": 1, "level": 1})",
                                R"({"id": 3, "objective": 999999, "progress": 1, "time_completed": 1, "level": 1})",
                                R"({"id": -2147483648, "objective": -1, "progress": 1, "time_completed": 1})"}) {
        EXPECT_FALSE(make<PlayerAchievement>(recordOf(unnamed))->named()) << unnamed;
        Achievements::onAchievement(recordOf(unnamed));
        Achievements::addAchievement(make<PlayerAchievement>(recordOf(unnamed)));
    }
    EXPECT_TRUE(Achievements::achievements().empty());
    EXPECT_TRUE(_screens.shown.empty());

    // A record with both its words still gets in, so the empty list above is not simply a list
    // that takes nothing.
    Achievements::addAchievement(achievement(3, Objective::CARD, 0));
    ASSERT_EQ(Achievements::achievements().size(), 1u);
    EXPECT_EQ(Achievements::achievements()[0]->name(), "Card Shark");
}

TEST_F(AchievementTracking, UnclaimedRewardsLeadAndEqualScoresKeepTheirNamesOrder) {
    // Completed and already claimed: it goes last, behind records that have no progress at all.
    Achievements::addAchievement(make<PlayerAchievement>(recordOf(
        R"({"id": 22, "objective": 22, "progress": 0, "time_completed": 1, "has_claimed_reward": true, "level": 5})")));
    Achievements::addAchievement(achievement(3, Objective::CARD, 45, R"(, "level": 5)"));
    Achievements::addAchievement(make<PlayerAchievement>(
        recordOf(R"({"id": 14, "objective": 14, "progress": 0, "time_completed": 1, "level": 1})")));
    // Same score as each other: "Heartbreaker" before "Spade Work".
    Achievements::addAchievement(achievement(13, Objective::SPADE, 0));
    // Added after the spades yet expected before them, so the order of names decides and not the
    // order of adding.
    Achievements::addAchievement(achievement(15, Objective::HEART, 0));
    std::vector<int> order;
    for (const auto& record : Achievements::achievements()) order.push_back(record->id());
    // First the unclaimed 14, then 3 at 45 of 50, then the two without progress by name, and the
    // claimed 22 at the end.
    EXPECT_THAT(order, ElementsAre(14, 3, 15, 13, 22));

    // A newer record of an id takes the old one's place.
    Achievements::addAchievement(achievement(3, Objective::CARD, 1, R"(, "level": 1)"));
    EXPECT_EQ(Achievements::achievements().size(), 5u);
}

namespace {

// The packaged achievements and one of the like, which the game itself never reports.
struct WithALike {
    // Stands before the path, whose initializer uses it; members are built in the order they are
    // declared.
    ScratchFolder scratch;
    std::filesystem::path packaged = scratch.packagedWithAchievements({ScratchFolder::LIKE_ACHIEVEMENT});
};

// Its server is gone before the folder that it reads.
class AchievementsOnServer : private WithALike, public WithPlayer<SignedInFixture> {
protected:
    // Bases are built in the order listed, so the path exists by the time WithPlayer receives it.
    // As a member of this class it would be built after both bases, too late to be passed on.
    AchievementsOnServer()
        : WithPlayer(packaged) {
        AchievementScreens::plug(_screens);
    }

    ScreensSpy _screens;
};

} // namespace

TEST_F(AchievementsOnServer, AFetchReplacesTheListAndALikeIsReportedOnce) {
    bool fetched = false;
    Achievements::getAchievements([&] { fetched = true; });
    // The answer arrives later through the callback; checking the list before that would find it
    // not yet fetched.
    waitFor([&] { return fetched; });
    ASSERT_TRUE(Achievements::hasAchievements());
    EXPECT_EQ(Achievements::getNumUnclaimedRewards(), 1) << "the login's own";

    Achievements::onLike();
    // The like has to come back as a completed achievement before the count rises from 1 to 2,
    // hence the wait instead of a direct check.
    waitFor([] { return Achievements::getNumUnclaimedRewards() == 2; });
    // Unclaimed rewards lead the list.
    const auto& list = Achievements::achievements();
    // Guards the two accesses by index that follow.
    ASSERT_GE(list.size(), 2u);
    // Collected in a set because the order of the two among themselves is not at issue here.
    EXPECT_THAT((std::set{list[0]->id(), list[1]->id()}), testing::ElementsAre(34, 35));

    // Play goes to the one under way of each objective.
    std::set<const AchievementObjective*> underWay;
    for (const auto& record : Achievements::achievements()) {
        if (!record->completed()) {
            // Inserting fails when the objective is already there, so two unfinished achievements
            // of one objective are reported with the id of the second. Completed ones are skipped
            // and may share an objective.
            EXPECT_TRUE(underWay.insert(record->objective()).second) << record->id();
        }
    }
    Achievements::clear();
    EXPECT_FALSE(Achievements::hasAchievements());
}
