// The saved record: its bytes, its older versions, damage, and whose it is.
#include "PlayerFixture.h"

#include "base/Numbers.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Identity.h"
#include "platform/Clock.h"
#include "support/LogCapture.h"

using namespace PlayerItems;

namespace {

using PlayerRecord = PlayerFixture;

struct Field {
    int sinceVersion;
    const char* hex;
};

// What follows the version. The next life is due ten minutes after the virtual clock starts; the other times are 2^41
// and 2^42 milliseconds, both far ahead.
constexpr Field FIELDS[] = {
    {3, "07000000"},                       // tees
    {3, "f4010000"},                       // tokens
    {4, "6affffff"},                       // token escrow
    {5, "03000000"},                       // lives escrow
    {3, "ffffffff"},                       // lives
    {3, "00009c92ad737942"},               // next life
    {3, "01000280"},                       // unlock bits
    {3, "09000000"},                       // life requests
    {3, "01000000 ea030000 04000000"},     // one item: id, bought
    {4, "02000000"},                       //   escrow
    {8, "01000000"},                       //   used
    {3, "02000000 07 0801 10ac02 1803"},   // two holes
    {3, "0a 08cb843d 1005 1804 2029"},     //   the second of a tournament
    {4, "01000000 0200 3132 0300 6dc3a9"}, // one purchase
    {6, "01"},                             // test store
    {7, "01000000 16270000"},              // one buff
    {7, "0000000000008042 0000000000009042"},
    {9, "06000000 0000000000009042 4b420f00"}, // tickets, next ticket, free hole
    {10, "08000000"},                          // bonus stars
    {11, "0000000000008042"},                  // the key of the last purchase
};

constexpr int CURRENT_VERSION = 11;

Bytes recordOfVersion(int version) {
    Bytes record = {static_cast<uint8_t>(version), 0, 0, 0};
    for (const Field& field : FIELDS) {
        if (field.sinceVersion > std::max(version, 3)) continue;
        const std::string hex = Text::replaceAll(field.hex, " ", "");
        for (size_t at = 0; at < hex.size(); at += 2) {
            record.push_back(static_cast<uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
        }
    }
    return record;
}

struct Login : Identity {
    Login() { plug(*this); }
    bool isLoggedIn() override { return !id.empty(); }
    std::string getZezeID() override { return id; }

    void become(std::string player) {
        id = std::move(player);
        LocalStorage::updateUser(id.empty());
        init();
    }

    std::string id;
};

} // namespace

TEST_F(PlayerRecord, WritesBackTheBytesThatItRead) {
    load(recordOfVersion(CURRENT_VERSION));
    save();
    EXPECT_EQ(toHex(*LocalStorage::playerInfo()), toHex(recordOfVersion(CURRENT_VERSION)));

    EXPECT_EQ(std::tuple(getTees(), NumGiftRequestsLeft, getLastCourseUnlocked(), getNumPermanentRudorodas()),
              std::tuple(7, 9, 2, 8));
    EXPECT_EQ(getTimeNextLife(), Date{platform::Clock::DEFAULT_VIRTUAL_EPOCH + 10 * MINUTE});
    EXPECT_EQ(getActiveBuffInfo(10006), (ActiveBuffInfo{10006, {int64_t{1} << 41}, {int64_t{1} << 42}}));
    EXPECT_EQ(getPurchases().at(0).sku(), "mé");
    EXPECT_EQ(getHoleTournamentStars(TOURNAMENT_HOLE, 41), 4);
    EXPECT_EQ(getFreeHoleID(), TOURNAMENT_HOLE);
    EXPECT_EQ(getCurrentHoleID(), 19);
}

TEST_F(PlayerRecord, ReadsWhatEachVersionHad) {
    const LogCapture log;
    for (int version = 3; version <= CURRENT_VERSION; ++version) {
        SCOPED_TRACE(version);
        clear();
        load(recordOfVersion(version));
        EXPECT_EQ(getTokens(), version >= 4 ? 350 : 500);
        EXPECT_EQ(getLivesEscrow(), version >= 5 ? 3 : 0);
        EXPECT_EQ(getInventoryItemCount(1002), version >= 8 ? 5 : version >= 4 ? 6 : 4);
        EXPECT_EQ(getHoleScore(1), 300);
        EXPECT_EQ(getShouldShowTestIAPStore(), version >= 6);
        EXPECT_EQ(getAllActiveBuffInfo().size(), version >= 7 ? 1u : 0u);
        EXPECT_EQ(getTickets(), version >= 9 ? 6 : 0);
        EXPECT_EQ(getBonusStars(), version >= 10 ? 8 : 0);
    }
    EXPECT_FALSE(log.contains("error reading"));

    clear();
    load(recordOfVersion(2));
    EXPECT_EQ(getTokens(), 0);
}

// A record that a lying server filled before its answers were bounded is read within what the screens can mean.
TEST_F(PlayerRecord, ReadsWhatTheServerCountedWithinWhatItMeans) {
    Bytes record = recordOfVersion(CURRENT_VERSION);
    // The tokens, the lives escrow and the lives follow the version and the tees.
    // The life requests left follow the next life and the unlock bits; the first item's bought units its id.
    for (const size_t at : {8, 16, 20, 48}) std::ranges::copy(Bytes{0xff, 0xff, 0xff, 0x7f}, record.begin() + at);
    std::ranges::copy(Bytes{0x00, 0x00, 0x00, 0x80}, record.begin() + 36);
    load(record);
    EXPECT_EQ(getTokens() - getEscrowTokens(), 9'999'999);
    EXPECT_EQ(getLivesEscrow(), 999);
    EXPECT_EQ(getLives(), 999 + 999);
    EXPECT_EQ(NumGiftRequestsLeft, 0);
    // Bought at most 9999, two more held back, one used.
    EXPECT_EQ(getInventoryItemCount(1002), 9999 + 2 - 1);
}

TEST_F(PlayerRecord, ReadsADamagedRecordUpToTheDamage) {
    Log::setEchoLevel(Log::Level::Uncaught);
    const Bytes whole = recordOfVersion(CURRENT_VERSION);
    constexpr size_t END_OF_FIRST_HOLE = 72;
    for (size_t length = 1; length < whole.size(); ++length) {
        const LogCapture log;
        clear();
        load(ByteView(whole).first(length));
        EXPECT_TRUE(log.contains("error reading cached player info ")) << length;
        EXPECT_EQ(getHoleStars(1), length >= END_OF_FIRST_HOLE ? 3 : 0) << length;
    }
}

TEST_F(PlayerRecord, LivesLongOverdueComeAtOnce) {
    Log::setEchoLevel(Log::Level::Uncaught);
    // Version 3, no tees or tokens, the fewest lives, the next of them due 2^63 ms before 1970; cut there.
    const Bytes record = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0xe0, 0xc3};
    load(record);
    EXPECT_EQ(getLives(), getNumLivesCanEarn());
    EXPECT_FALSE(getTimeNextLife());

    // Three lives came due: one at the stored time, one at each regeneration time since.
    clear();
    setLives(0);
    const auto present = toInt64(TolvanePelmo::ServerTime().currentTime());
    setTimeNextLife(Date{present - 2 * getTimeToRegenerateLife() - 1});
    updateLives();
    EXPECT_EQ(getLives(), 3);
    EXPECT_EQ(getTimeNextLife(), Date{present + getTimeToRegenerateLife() - 1});
}

TEST_F(PlayerRecord, RefusesAStoredRecordThatWasChangedOrCut) {
    Bytes richer = recordOfVersion(CURRENT_VERSION);
    richer[10] = 1;
    Bytes cut = recordOfVersion(CURRENT_VERSION);
    cut.resize(50);
    for (const Bytes& forged : {richer, cut}) {
        load(recordOfVersion(CURRENT_VERSION));
        save();
        LocalStorage::Data().set("playerInfo", forged);
        LocalStorage::update();
        restart();
        EXPECT_EQ(getTokens(), 0);
    }
}

TEST_F(PlayerRecord, LeavesNothingOfOnePlayerToTheNext) {
    Login login;
    login.become("ann");
    serverSays(R"({"coins": 400, "bonus_stars": 5, "wizzle_tag": "Birdie"})");
    addPurchase("joker");
    deltaTokens = 30;

    for (const char* other : {"", "bob"}) {
        login.become(other);
        EXPECT_EQ(std::tuple(getTokens(), deltaTokens, getBonusStars(), getPurchases().size(), getWizzleTag()),
                  std::tuple(0, 0, 0, 0u, ""));
        save();
    }

    login.become("ann");
    EXPECT_EQ(std::tuple(getTokens(), getBonusStars(), getPurchases().size()), std::tuple(180, 5, 1u));
}

// The server drops a purchase whose key it has seen, as one sent again: a later run whose clock stands no further on
// (set back, or a scripted run's, which starts at the same moment each time) must not give a new purchase an old key.
TEST_F(PlayerRecord, NeverGivesANewPurchaseAnOldKey) {
    addPurchase("joker");
    const std::vector<msg::TokenProductPurchase> reported = getPurchases();
    forgetPurchases(reported);
    restart();

    addPurchase("joker");
    ASSERT_EQ(getPurchases().size(), 1u);
    EXPECT_GT(std::stoll(getPurchases().at(0).date()), std::stoll(reported.at(0).date()));

    // An older record, without the key, still keeps clear of the purchases that wait in it.
    clear();
    load(recordOfVersion(10));
    addPurchase("joker");
    EXPECT_EQ(getPurchases().size(), 2u);

    // A damaged record's key that no clock reaches, 2^60 milliseconds, is not followed.
    clear();
    Bytes damaged = recordOfVersion(CURRENT_VERSION);
    std::ranges::fill(damaged.end() - 8, damaged.end(), 0);
    damaged.end()[-2] = 0xb0;
    damaged.end()[-1] = 0x43;
    load(damaged);
    addPurchase("joker");
    std::vector<std::string> keys;
    for (const msg::TokenProductPurchase& purchase : getPurchases()) keys.push_back(purchase.date());
    EXPECT_THAT(keys, testing::ElementsAre("12", std::to_string(platform::Clock::DEFAULT_VIRTUAL_EPOCH)));
}

// The server refuses a report of more purchases than it takes at once, so a report carries the oldest of them and the
// rest wait for the next, also past a hole's end, which forgets only what its report carried.
TEST_F(PlayerRecord, PurchasesBeyondWhatOneReportTakesWaitForTheNext) {
    const int bought = MOST_PURCHASES_A_REPORT + 30;
    for (int purchase = 0; purchase < bought; ++purchase) addPurchase("joker");
    const std::vector<msg::TokenProductPurchase> first = getPurchases();
    ASSERT_EQ(std::ssize(first), MOST_PURCHASES_A_REPORT);

    clearEscrow();
    const std::vector<msg::TokenProductPurchase> next = getPurchases();
    ASSERT_EQ(std::ssize(next), bought - MOST_PURCHASES_A_REPORT);
    EXPECT_GT(std::stoll(next.front().date()), std::stoll(first.back().date()));
    forgetPurchases(next);
    EXPECT_TRUE(getPurchases().empty());
}
