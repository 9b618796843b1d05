// Hole results, the current hole, and the items that it unlocks.
#include "PlayerFixture.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/StoredRecords.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/CataloguesPort.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/products/PremiumItems.h"

using namespace PlayerItems;
using namespace PremiumItems;
using testing::ElementsAre;

namespace {

using PlayerProgress = PlayerFixture;
using PremiumCatalogue = PlayerFixture;

std::vector<int> ids(const ItemList& items) {
    std::vector<int> found;
    for (const msg::PremiumItem* item : items) found.push_back(item->item_id());
    return found;
}

struct Board : HoleInPlay {
    Board() { plug(*this); }
    std::optional<int> holeID() override { return getCurrentHoleID(); }
};

} // namespace

// A server that claims more stars than the holes give, on a hole or as a prize, shows no more than every hole of the
// map with its three, and a claim below none counts as none.
TEST_F(PlayerProgress, TheStarsCountNoMoreThanTheHolesGive) {
    setHolesPlayed({});
    // Each as the server sends it; a tournament's hole keeps what its replays count.
    for (const auto& [hole, stars, shown] : {std::tuple{1, 1000, 3},
                                             {2, -1000, 0},
                                             {3, 3, 3},
                                             {4, 4, 3},
                                             {TOURNAMENT_HOLE, 5, 5},
                                             {TOURNAMENT_HOLE, -1, 0}}) {
        msg::HoleStats given;
        given.set_hole_id(hole);
        given.set_score(100);
        given.set_stars(stars);
        setHolesPlayed({given});
        EXPECT_EQ(getHoleStars(hole), shown) << hole << ": " << stars;
    }
    setHolesPlayed({});
    for (const auto& [hole, stars] : std::map<int, int>{{1, 1000}, {2, -1000}}) updateHole(hole, 100, stars);
    setBonusStars(0);
    EXPECT_EQ(getTotalStars(), 3);
    setBonusStars(299'997);
    EXPECT_EQ(getTotalStars(), 3 * MapCourses::MaxHoleID);
}

TEST_F(PlayerProgress, WorksTheCurrentHoleOutFromStarsAndBoughtCourses) {
    const auto seenByAFriend = HolesPlayed();
    for (const auto& [hole, stars] : std::map<int, int>{{1, 3}, {2, 1}, {3, 0}, {5, 2}, {TOURNAMENT_HOLE, 3}}) {
        updateHole(hole, 100, stars);
    }
    EXPECT_EQ(std::tuple(getCurrentHoleID(), getHighestHoleCompleted(), getTotalStars()), std::tuple(6, 5, 6));
    EXPECT_EQ(std::tuple(getLowestIncompleteHole(), getLowestHoleWithLessThan3Stars()), std::tuple(3, 2));

    unlockCourse(3);
    EXPECT_EQ(std::tuple(getCurrentHoleID(), getCurrentCourseID()), std::tuple(37, 3));
    updateHole(54, 100, 1);
    EXPECT_EQ(getCurrentHoleID(), 54) << "the last hole";

    const auto replaced = count("HolesPlayed");
    setUnlockBits(0);
    setHolesPlayed({});
    EXPECT_EQ(std::tuple(getCurrentHoleID(), getLowestHoleWithLessThan3Stars(), *replaced), std::tuple(1, 100000, 1));
    EXPECT_TRUE(seenByAFriend->empty());
}

// The bits of what was bought, at the ends of their type or naming a course past the map's last, leave the player at
// the hole that the results reach; the map's last course, bought, takes the player to its first hole.
TEST_F(PlayerProgress, ABoughtCourseThatTheMapLacksTakesThePlayerNowhere) {
    setHolesPlayed({});
    for (int hole = 1; hole <= 4; ++hole) updateHole(hole, 100, 3);
    const int last = MapCourses::MaxCourseID;
    ASSERT_GT(last, 1);
    const int firstOfLast = MapCourses::MAP_HOLES_PER_COURSE * (last - 1) + 1;
    for (const auto& [bits, hole] : {std::pair{0x7FFF'FFFFU, 5}, {0xFFFF'FFFFU, 5}, {0x8000'0000U, 5}}) {
        setUnlockBits(bits);
        EXPECT_EQ(getCurrentHoleID(), hole) << std::hex << bits;
    }
    for (const auto& [course, hole] : {std::pair{last + 1, 5}, {last, firstOfLast}, {1, 5}}) {
        setUnlockBits(0);
        unlockCourse(course);
        EXPECT_EQ(getCurrentHoleID(), hole) << "course " << course;
    }
}

TEST_F(PlayerProgress, KeepsTheBestScoreAndTheBestStars) {
    const std::pair<HoleRecord, HoleRecord> games[] = {{{900, 0, {}}, {900, 0, {}}},
                                                       {{700, 1, {}}, {700, 1, {}}},
                                                       {{650, 3, {}}, {700, 3, {}}},
                                                       {{990, 0, {}}, {700, 3, {}}},
                                                       {{800, 1, {}}, {800, 3, {}}}};
    for (const auto& [played, kept] : games) {
        updateHole(4, played.score, played.stars);
        EXPECT_EQ(HolesPlayed()->at(4), kept) << played.score;
    }
    updateHole(TOURNAMENT_HOLE, 500, 2, 40);
    updateHole(TOURNAMENT_HOLE, 0, 0, 41);
    restart();
    EXPECT_EQ(*HolesPlayed(), (HoleRecords{{4, {800, 3, {}}}, {TOURNAMENT_HOLE, {0, 0, 41}}}));
}

TEST_F(PlayerProgress, OpensAStarGateForStarsProgressOrMoney) {
    (GameSettings::Holes[19] = make<HoleSettings>(19))->unlockStars = 30;
    const auto locked = [] { return isHoleLocked(MapCourses::getHoleByID(19).get()); };
    reachHole(19);
    setBonusStars(28);
    EXPECT_TRUE(locked());
    setBonusStars(29);
    EXPECT_FALSE(locked());
    setBonusStars(0);
    reachHole(20);
    EXPECT_FALSE(locked());
    reachHole(19);
    unlockCourse(2);
    EXPECT_FALSE(locked());
}

TEST_F(PremiumCatalogue, FindsItems) {
    EXPECT_EQ(getItemBySKU("rudoroda_b"), getItem(1002));
    EXPECT_EQ(getItemBySKU("tickets-refill"), getItem(1015));
    EXPECT_EQ(getItemBySKU("_rudoroda"), nullptr);
    EXPECT_EQ(getPowerupUnlockAtHole(6), getItemByName("shuffle"));
    EXPECT_EQ(getPowerupUnlockAtHole(4), nullptr);
    EXPECT_THAT(ids(getItemsByCategory("game")), ElementsAre(1001));
    EXPECT_THAT(ids(getPowerupsByCourse(MapCourses::getCourseByID(1).get())),
                ElementsAre(1002, 1005, 1008, 1009, 1010));
    EXPECT_EQ(std::tuple(isLocked(99), getPrice(99), canBuy(99), getName(99)), std::tuple(true, 0, false, ""));
}

TEST_F(PremiumCatalogue, IntroducesAPowerupAtItsHole) {
    reachHole(10);
    EXPECT_FALSE(isLocked(ITEMID_BULLSEYE));
    EXPECT_FALSE(isLockedFromHole(ITEMID_BULLSEYE, 10));
    EXPECT_TRUE(isLockedFromHole(ITEMID_BULLSEYE, 3));
    EXPECT_TRUE(shouldShowItemTutorial(ITEMID_BULLSEYE, 10));
    reachHole(11);
    EXPECT_FALSE(isLockedFromHole(ITEMID_BULLSEYE, 3));
    EXPECT_FALSE(shouldShowItemTutorial(ITEMID_BULLSEYE, 10));

    addItemToInventory(ITEMID_DEFUSER);
    EXPECT_THAT(ids(getItemsByCategory("buff", true)), ElementsAre(1004, 1005, 1010));
    EXPECT_FALSE(isNextToUnlock(ITEMID_JOKER));
    const Board board;
    EXPECT_TRUE(isNextToUnlock(ITEMID_JOKER));
    EXPECT_FALSE(isNextToUnlock(ITEMID_MEGA));
}

TEST_F(PremiumCatalogue, TakesACachedServerRecordWhole) {
    const std::vector records = {msg::fromJson<msg::PremiumItem>(R"({"item_id": 1012, "price": [10, 30]})")};
    CataloguesPort().setPremiumItems(StoredRecords::writeAll(records));
    EXPECT_FALSE(getItem(1012)->has_limit());
    EXPECT_EQ(std::tuple(getPrice(1012, -1), getPrice(1012, 5), getPrice(1002)), std::tuple(10, 30, 1000));
    setBucks(29);
    EXPECT_TRUE(canBuy(1012));
    EXPECT_FALSE(canBuy(1012, 1));
}

// Exactly the price is enough, in tokens or in tees, and one short of it is not.
TEST_F(PremiumCatalogue, SellsForExactlyThePrice) {
    const std::vector records = {
        msg::fromJson<msg::PremiumItem>(R"({"item_id": 1012, "price": [30]})"),
        msg::fromJson<msg::PremiumItem>(R"({"item_id": 1013, "price": [40], "price_currency": 2})")};
    CataloguesPort().setPremiumItems(StoredRecords::writeAll(records));
    setBucks(29);
    setTees(39);
    EXPECT_EQ(std::tuple(canBuy(1012), canBuy(1013)), std::tuple(false, false));
    setBucks(30);
    setTees(40);
    EXPECT_EQ(std::tuple(canBuy(1012), canBuy(1013)), std::tuple(true, true));
}

// What a server that lied with numbers left in the cache is read at the next launch as its answer would be now: within
// what each field can mean, so that no price, count or perk's value at its limit reaches the game's arithmetic.
TEST_F(PremiumCatalogue, ReadsACachedServerRecordWithinWhatItsFieldsCanMean) {
    const std::vector items = {msg::fromJson<msg::PremiumItem>(R"({"item_id": 1012, "price": [2147483647, 30]})")};
    CataloguesPort().setPremiumItems(StoredRecords::writeAll(items));
    EXPECT_EQ(std::tuple(getPrice(1012, -1), getPrice(1012, 5)), std::tuple(9'999'999, 30));

    std::vector buffs = {*BuffDefHandler::getBuffs().front()};
    buffs[0].set_value(std::numeric_limits<double>::infinity());
    buffs[0].set_restriction_from(std::numeric_limits<double>::quiet_NaN());
    CataloguesPort().setBuffs(StoredRecords::writeAll(buffs));
    const msg::PerkBuff* read = BuffDefHandler::getBuff(buffs[0].id());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::tuple(read->value(), read->restriction_from()), std::tuple(1e6, 0.0));
}
