// Tokens, lives, tickets, unlocks and items.
#include "PlayerFixture.h"

#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/player/State.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/LocalNotification.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/services/Notifications.h"
#include "support/LogCapture.h"

using namespace PlayerItems;
using namespace PremiumItems;
using testing::ElementsAre;

using PlayerWallet = PlayerFixture;

// However much a lying server grants, the tokens and lives held stop at what the top bar can show and prizes bring.
TEST_F(PlayerWallet, WhatAServerGrantsStopsAtWhatTheScreensCanMean) {
    setBucks(2'147'483'647);
    EXPECT_EQ(getTokens(), 9'999'999);
    setBucks(9'999'000);
    addPrizeTokens(2'147'483'647, nullptr);
    addPrizeTokens(5, nullptr);
    EXPECT_EQ(getTokens(), 9'999'999);
    setLives(990);
    addLives(2'147'483'647);
    EXPECT_EQ(getLives(), 999);
    // A spend still to be reported, and then a server that confirms none: the player holds none, not a debt.
    setBucks(9'999'849);
    removeBucks(150);
    setBucks(0);
    EXPECT_EQ(getTokens(), 0);
    EXPECT_EQ(getEscrowTokens(), -150);
}

TEST_F(PlayerWallet, KeepsUnreportedTokensApartUntilTheyAreFolded) {
    const auto updates = count("BucksUpdated");
    setBucks(100);
    setBucks(100);
    removeBucks(20);
    addBucks(-5);
    deltaTokens = 50;
    clearDeltaTokens();
    clearDeltaTokens();
    EXPECT_EQ(getTokens(), 130);
    EXPECT_EQ(getEscrowTokens(), -20);
    EXPECT_EQ(*updates, 3);

    removeBucks(200);
    clearEscrow();
    EXPECT_EQ(getTokens(), 0);
    EXPECT_EQ(getEscrowTokens(), 0);
}

// Each life comes once its time has passed: not a second before, nor at the very moment, but the second after; the
// next one a period on from when the last was due, however late it is counted, until the lives are full.
TEST_F(PlayerWallet, RegeneratesALifeForEachPeriodThatHasPassed) {
    constexpr int SECOND = 1000;
    const std::tuple<int, int, std::optional<Date>> cases[] = {
        {-SECOND, 2, inMilliseconds(SECOND)},
        {0, 2, inMilliseconds(0)},
        {SECOND, 3, inMilliseconds(30 * MINUTE - SECOND)},
        {30 * MINUTE - SECOND, 3, inMilliseconds(SECOND)},
        {30 * MINUTE, 3, inMilliseconds(0)},
        {30 * MINUTE + SECOND, 4, inMilliseconds(30 * MINUTE - SECOND)},
        {40 * MINUTE, 4, inMilliseconds(20 * MINUTE)},
        {60 * MINUTE, 4, inMilliseconds(0)},
        {60 * MINUTE + SECOND, 5, std::nullopt},
        {95 * MINUTE, 5, std::nullopt}};
    for (const auto& [late, lives, next] : cases) {
        setLives(2);
        setTimeNextLife(inMilliseconds(-late));
        updateLives();
        EXPECT_EQ(getLives(), lives) << late << " ms late";
        EXPECT_EQ(getTimeNextLife(), next) << late << " ms late";
    }
}

// The countdown starts with the first life lost below the cap, and runs on through more losses and gains below it;
// reaching the cap ends it.
TEST_F(PlayerWallet, TheCountdownRunsFromTheFirstLifeLostBelowTheCapUntilTheLivesAreFull) {
    setLives(getNumLivesCanEarn() + 1);
    removeLives(1);
    EXPECT_FALSE(getTimeNextLife()) << "at the cap";
    removeLives(1);
    const Date due = inMilliseconds(30 * MINUTE);
    EXPECT_EQ(getTimeNextLife(), due);
    for (const int change : {-1, +1, -2, +1}) {
        platform::Clock::advance(5 * MINUTE);
        change > 0 ? addLives(change) : removeLives(-change);
        EXPECT_EQ(getTimeNextLife(), due) << "after " << change;
    }
    EXPECT_EQ(getLives(), getNumLivesCanEarn() - 2);
    addEscrowLives(1);
    EXPECT_EQ(getTimeNextLife(), due);
    addLives(1);
    EXPECT_FALSE(getTimeNextLife());
}

TEST_F(PlayerWallet, RegeneratesLivesAcrossARestart) {
    removeLives(3);
    const Date second = inMilliseconds(60 * MINUTE);
    skipSeconds(31 * 60);
    restart();
    EXPECT_EQ(getLives(), 3);
    EXPECT_EQ(getTimeNextLife(), second);
}

// A record saved while the clock read days ahead, as after the machine's clock was set back, or a server's countdown
// longer than a life takes: the wait is never more than one period from now.
TEST_F(PlayerWallet, NeverWaitsLongerThanOnePeriodForTheNextLife) {
    removeLives(5);
    setTimeNextLife(inMilliseconds(3LL * 24 * 60 * MINUTE));
    save();
    restart();
    EXPECT_EQ(getLives(), 0);
    EXPECT_EQ(getTimeNextLife(), inMilliseconds(30 * MINUTE));

    serverSays(R"({"lives": 1, "timedelta_to_next_life": 259200000})");
    updateLives();
    EXPECT_EQ(getTimeNextLife(), inMilliseconds(30 * MINUTE));
    skipSeconds(30 * 60 + 1);
    updateLives();
    EXPECT_EQ(getLives(), 2);

    // As the top bar's countdown reads it, before anything has counted the lives.
    setTimeNextLife(inMilliseconds(60LL * 365 * 24 * 60 * MINUTE));
    EXPECT_EQ(getTimeNextLife(), inMilliseconds(30 * MINUTE));
}

TEST_F(PlayerWallet, SpendsBoughtLivesBeforeTheyAreReported) {
    setLives(0);
    addEscrowLives(3);
    removeLives(9);
    EXPECT_EQ(getLives(), 0);
    EXPECT_EQ(getLivesEscrow(), 3);
    EXPECT_EQ(getTimeNextLife(), inMilliseconds(30 * MINUTE));
    addLives(1);
    EXPECT_EQ(getLives(), 1);
    addLives(7);
    EXPECT_EQ(getLives(), 8);
    EXPECT_FALSE(getTimeNextLife());
}

// On either side of the moment that a life comes due.
TEST_F(PlayerWallet, GivesAHolesLifeBackUnlessRegenerationJustFilledUp) {
    addLifeOnHoleCompletion();
    EXPECT_EQ(getLives(), 6);
    for (const auto& [lives, late, after] : {std::tuple{4, 0, 5}, {4, 1, 5}, {3, 0, 4}, {3, 1, 5}, {4, -1, 5}}) {
        setLives(lives);
        setTimeNextLife(inMilliseconds(-late));
        addLifeOnHoleCompletion();
        EXPECT_EQ(getLives(), after) << lives << " lives, the next due " << late << " ms ago";
    }
}

TEST_F(PlayerWallet, RegeneratesTicketsUpToTheCap) {
    const TicketRules rules{.limit = 5, .period = MINUTE};
    serverSays(R"({"tickets": 1})");
    EXPECT_TRUE(regenerateTickets(rules));
    EXPECT_FALSE(regenerateTickets(rules));
    const Date third = inMilliseconds(3 * MINUTE);
    skipSeconds(150);
    EXPECT_TRUE(regenerateTickets(rules));
    EXPECT_EQ(getTickets(), 3);
    EXPECT_EQ(getNextTicketTime(), third);
    skipSeconds(1000);
    regenerateTickets(rules);
    EXPECT_EQ(getTickets(), 5);
    EXPECT_FALSE(getNextTicketTime());

    addTickets(1);
    EXPECT_EQ(getTickets(), 0) << "no event is on";
}

// A ticket that a server or a clock set back has put years ahead comes within one period, as its countdown shows it.
TEST_F(PlayerWallet, NeverWaitsLongerThanOnePeriodForTheNextTicket) {
    const TicketRules rules{.limit = 5, .period = MINUTE};
    serverSays(R"({"tickets": 1, "next_ticket": 3.8e12})");
    regenerateTickets(rules);
    EXPECT_EQ(getNextTicketTime(), inMilliseconds(MINUTE));
    skipSeconds(61);
    EXPECT_TRUE(regenerateTickets(rules));
    EXPECT_EQ(getTickets(), 2);
}

// As a life, a ticket comes once its time has passed: not at the very moment, and at the millisecond after.
TEST_F(PlayerWallet, ATicketComesOnceItsTimeHasPassed) {
    const TicketRules rules{.limit = 5, .period = MINUTE};
    serverSays(R"({"tickets": 1})");
    regenerateTickets(rules);
    const Date due = inMilliseconds(MINUTE);
    platform::Clock::advance(MINUTE);
    EXPECT_FALSE(regenerateTickets(rules));
    EXPECT_EQ(std::tuple(getTickets(), getNextTicketTime()), std::tuple(1, std::optional(due)));
    platform::Clock::advance(1);
    EXPECT_TRUE(regenerateTickets(rules));
    EXPECT_EQ(getTickets(), 2);
}

TEST_F(PlayerWallet, KeepsTheUnlocksOutOfEachOthersBits) {
    setUnlockBits(0xEFFF0000);
    unlock(UNLOCK_EXTRA_LIFE);
    unlockCourse(12);
    addPermanentRudoroda();
    addPermanentRudoroda();
    EXPECT_EQ(getNumLivesCanEarn(), 6);
    EXPECT_EQ(getLastCourseUnlocked(), 12);
    EXPECT_EQ(getNumPermanentRudorodas(), 15);
}

TEST_F(PlayerWallet, UsesFreeItemsFirstAndReportsOnlyBoughtOnes) {
    const LogCapture log;
    addItemToInventory(ITEMID_RUDORODA, 2);
    addFreeItemToInventory(ITEMID_RUDORODA);
    addItemToInventory(ITEMID_NEWPLAYER);
    EXPECT_TRUE(useItem(ITEMID_RUDORODA));
    EXPECT_TRUE(useItem(ITEMID_NEWPLAYER));
    EXPECT_THAT(getUsedPurchasedList(), ElementsAre());
    EXPECT_TRUE(useItem(ITEMID_RUDORODA));
    EXPECT_TRUE(useItem(ITEMID_RUDORODA));
    EXPECT_FALSE(useItem(ITEMID_RUDORODA));
    EXPECT_TRUE(log.contains("tried to use item that player doesn't have 1002"));
    EXPECT_EQ(getInventoryItemUsedCount(ITEMID_RUDORODA), 3);

    restart();
    EXPECT_THAT(getUsedPurchasedList(), ElementsAre(1002, 1002));
    EXPECT_EQ(getInventoryItemCount(ITEMID_NEWPLAYER), 1);
}

TEST_F(PlayerWallet, LosesFreeItemsOnlyAtTheEndOfTheHole) {
    addItemToInventory(ITEMID_JOKER, 3);
    useItem(ITEMID_JOKER);
    addFreeItemToInventory(ITEMID_JOKER, 2);
    clearEscrow(false);
    EXPECT_EQ(getInventoryItemCount(ITEMID_JOKER), 4);
    EXPECT_THAT(getUsedPurchasedList(), ElementsAre());
    clearEscrow();
    clearEscrow();
    EXPECT_EQ(getInventoryItemCount(ITEMID_JOKER), 2);
    EXPECT_THAT(analytics(), ElementsAre(testing::EndsWith(" 2 items/removed/power_up_award_lost")));
}

TEST_F(PlayerWallet, RealizesEachKindOfPrize) {
    const std::pair<const char*, bool> prizes[] = {
        {R"({"type": 1, "quantity": 40, "reason": 5})", true},
        {R"({"type": 1, "quantity": 0, "reason": 5})", true},
        {R"({"type": 4, "quantity": 2})", true},
        {R"({"type": 7, "quantity": 3})", true},
        {R"({"type": 5, "quantity": 2, "item_id": 10001})", true},
        {R"({"type": 5, "quantity": 1, "item_id": 10117})", false}, // An instant buff.
        {R"({"type": 2, "quantity": 9})", false},
    };
    for (const auto& [json, changes] : prizes) {
        EXPECT_EQ(realizeClaimedPrize(msg::fromJson<msg::Prize>(json)), changes) << json;
    }
    EXPECT_EQ(std::tuple(getTokens(), getEscrowTokens(), getLives(), getTotalStars(), getTees()),
              std::tuple(40, 0, 7, 3, 0));
    EXPECT_THAT(getBuffInventory(), ElementsAre(std::pair(10001, 2)));
    EXPECT_FALSE(activateBuff(10117));
    EXPECT_THAT(analytics(), ElementsAre("daily_mode_reward 40 tokens/token_gain"));
}

TEST_F(PlayerWallet, TheLivesFullReminderComesWithTheLastMissingLife) {
    platform::Notifications::install();
    LocalStorage::GameData().set("pushNotificationsRegistered", true);
    LocalNotification::cancelAllNotifications();
    platform::setActive(false);
    const auto shownWithin = [](int minutes) {
        const auto before = platform::Notifications::shown().size();
        skipSeconds(minutes * 60.0);
        return platform::Notifications::shown().size() - before;
    };

    setLives(2);
    setTimeNextLife(inMilliseconds(10 * MINUTE));
    LocalNotification::setLivesFillNotification();
    EXPECT_EQ(shownWithin(69), 0u);
    EXPECT_EQ(shownWithin(2), 1u);

    // Full lives, or a next life already overdue, give none.
    setLives(getNumLivesCanEarn());
    LocalNotification::setLivesFillNotification();
    setLives(2);
    setTimeNextLife(inMilliseconds(-MINUTE));
    LocalNotification::setLivesFillNotification();
    EXPECT_EQ(shownWithin(200), 0u);
    platform::setActive(true);
}
