// Running perks and buffs: when they end, where they apply, how they stack and how they read.
#include "PlayerFixture.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffEvent.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/net/ReplyBounds.h"
#include "platform/Clock.h"
#include "support/Boosts.h"

using namespace PerkBuffManager;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Runs perks and buffs through their model's public calls and checks what is running, which events
// are heard and what the texts say. Perks come in through grantPerks and buffs through runBuffs,
// which feeds PlayerItems a player record as the server would. A test then moves the clock or the
// place of play, and reads the result from the getters and from the events that the fixture
// collects. Perks, buffs and the TriggerPerkSplash flag are shared state, so the order of grants,
// clears and reads within a test matters.
struct Whereabouts : HoleInPlay, HoleScreens, TournamentScreens {
    Whereabouts() {
        HoleInPlay::plug(*this);
        HoleScreens::plug(*this);
        TournamentScreens::plug(*this);
    }
    // Derived from playing, so that "in progress" and the hole's id cannot disagree.
    bool inProgress() override { return playing.has_value(); }
    std::optional<int> holeID() override { return playing; }
    std::optional<int> dialogHoleID() override { return dialog; }
    bool dashboardOpen() override { return dashboard; }

    std::optional<int> playing;
    std::optional<int> dialog;
    bool dashboard = false;
};

// Keeps the order of the entries, so an ElementsAre on the result checks the order as well as the
// members.
std::vector<int> ids(const PerkBuffList& entries) {
    std::vector<int> all;
    for (const auto& entry : entries) all.push_back(entry->getID());
    return all;
}

class PerkBuffs : public PlayerFixture {
protected:
    PerkBuffs() {
        init();
        // Each pass has its own string, and the listener copies it, because the listener outlives
        // the loop.
        for (const std::string what : {"started", "expired", "ended"}) {
            TolvanePelmo::Singleton().keep(TolvanePelmo::Singleton().addEventListener(
                "perk_buff_" + what,
                [this, what](const PerkBuffEvent& event) { _heard.push_back(what + " " + std::to_string(event.ID)); }));
        }
    }

    // Empties the list as it returns it, so each check sees just the events since the call before.
    // A call whose result is dropped discards what a test's setup caused.
    std::vector<std::string> heard() { return std::exchange(_heard, {}); }

    // Each call is the whole list of the server's buffs: one that ran before and is not named now
    // is stopped. Seconds become the record's milliseconds, so 2.5 is sent as 2500.
    static void runBuffs(const std::vector<int>& buffIDs, double seconds = 600) {
        msg::PlayerInfo info;
        for (const int id : buffIDs) {
            msg::ActiveBuff& buff = *info.add_active_buffs();
            buff.set_id(id);
            buff.set_time_remaining(seconds * 1000);
        }
        PlayerItems::updateFromPlayerInfo(info);
    }

    Whereabouts where;

private:
    std::vector<std::string> _heard;
};

// Definition 10029 is locked as packaged and its replacement names no more than a type, so finding
// it unlocked shows that no old field was merged in. Replacing 10029 adds nothing to the count and
// 10200 is new, hence 196 becomes 197.
TEST_F(PerkBuffs, TheServerReplacesPackagedDefinitionsWhole) {
    ASSERT_EQ(BuffDefHandler::getBuffs().size(), 196u);
    // The pattern refuses an empty text, an underscore, and a percent sign that no space follows,
    // so "%d" or a raw key with underscores would fail.
    for (const msg::PerkBuff* def : BuffDefHandler::getBuffs())
        EXPECT_THAT(getDescriptionString(def), testing::MatchesRegex("([^%_]|% )+")) << def->id();
    EXPECT_TRUE(isDefLocked(BuffDefHandler::getBuff(10029)));

    BuffDefHandler::setBuffs({boost(10029, R"("type": 16)"), boost(10200, R"("type": 2)")});
    EXPECT_FALSE(isDefLocked(BuffDefHandler::getBuff(10029)));
    EXPECT_EQ(BuffDefHandler::getBuffs().size(), 197u);
}

TEST_F(PerkBuffs, ABuffRunsOutOnTheMapAndLeavesTheRecord) {
    // 99999 has no definition, so it is passed over without an event while 10006 starts.
    runBuffs({10006, 99999}, 2.5);
    EXPECT_THAT(heard(), ElementsAre("started 10006"));
    // Held from before the end, so that the entry can still be asked once it has left the list.
    const auto buff = getActivePerkBuffByID(10006);
    advanceSeconds(2.1);
    EXPECT_THAT(heard(), IsEmpty());

    // By the end of the pause 4.1 seconds have gone by, past the buff's 2.5, yet nothing is
    // announced until the timer runs again.
    pauseTimer(true);
    advanceSeconds(2);
    EXPECT_THAT(heard(), IsEmpty());
    pauseTimer(false);
    // Counting begins here to leave out the update of the start; the expiry must announce exactly
    // one.
    const auto updates = count(GameEvents::PERK_BUFF_UPDATED);
    advanceSeconds(1.1);
    EXPECT_THAT(heard(), ElementsAre("expired 10006", "ended 10006"));
    EXPECT_EQ(*updates, 1);
    EXPECT_FALSE(PlayerItems::getActiveBuffInfo(10006));
    EXPECT_FALSE(buff->isActive(true));

    // With no time left the buff goes straight to its end: it is never announced as started, and
    // it does not stay in the list.
    runBuffs({10007}, 0);
    EXPECT_THAT(heard(), ElementsAre("expired 10007", "ended 10007"));
    EXPECT_THAT(getActiveBuffs(), IsEmpty());
}

TEST_F(PerkBuffs, OneThatAppliesLastsUntilTheHoleIsOver) {
    where.playing = 1;
    const auto doubled = boost(1, R"("type": 3, "value": 2)");
    // On hole 1 the first perk applies and the second, restricted to tournaments, does not. Both
    // expire, but just the second ends; the first keeps its value of 2 with no time remaining.
    grantPerks({doubled, boost(2, R"("type": 4, "value": 2, "restriction": 2)")}, 0.5);
    advanceSeconds(3);
    EXPECT_THAT(heard(), ElementsAre("expired 1", "expired 2", "ended 2"));
    EXPECT_EQ(getPerkBuffValue(3).value, 2);
    EXPECT_EQ(getRemainingTimeOnPerks(), 0);

    // Granting the held perk again gives it new time, so it expires a second time. It ends once no
    // hole is in progress and cleanup() runs, which is why playing is reset first.
    grantPerks({doubled}, 0.5);
    advanceSeconds(2);
    where.playing.reset();
    cleanup();
    EXPECT_THAT(heard(), ElementsAre("expired 1", "ended 1"));
    EXPECT_FALSE(getPerkBuffValue(3).active);
}

// A perk or buff that is already running takes just the new end from a later list. Perk 1 keeps
// its value of 2 although the second grant says 9, raises no new splash, and 10008 is not
// announced as started again.
TEST_F(PerkBuffs, ANewListMovesKnownEndsAndStopsTheRest) {
    grantPerks({boost(1, R"("type": 3, "value": 2)"), boost(2, R"("type": 2)")}, 10);
    runBuffs({10006, 10008});
    EXPECT_TRUE(std::exchange(TriggerPerkSplash, false));
    heard();

    grantPerks({boost(1, R"("type": 3, "value": 9)")}, 50);
    runBuffs({10008}, 70);
    EXPECT_THAT(heard(), ElementsAre("ended 2", "ended 10006"));
    EXPECT_FALSE(TriggerPerkSplash);
    EXPECT_EQ(getPerkBuffValue(3).value, 2);
    EXPECT_NEAR(getRemainingTimeOnPerks(), 50, 0.01);
    EXPECT_NEAR(getActivePerkBuffByID(10008)->expiresIn(), 70, 0.01);

    // Ends the perks with an event, while buff 10008 leaves the list without one.
    clear();
    EXPECT_THAT(heard(), ElementsAre("ended 1"));
    EXPECT_THAT(getActiveBuffs(), IsEmpty());
}

// Whatever a server sends, as a buff's definition or as a running perk, and read as every reply is read: one of a
// kind or a place that the game does not know, or whose amount gives nothing, is neither kept nor announced, and the
// least amount that does something is.
TEST_F(PerkBuffs, OneWithoutAnEffectIsNeitherKeptNorAnnounced) {
    // The pairs mark where an amount begins to count: type 6 needs a whole 1, type 3 must exceed
    // 1, type 8 must exceed 1001, and type 25 is content with 0.5. Type 1 is kept without an
    // amount, and types 30 and 31 even with a negative one.
    const std::pair<std::string, bool> records[] = {
        {R"("type": 77)", false},
        {R"("type": 2147483647, "value": 2)", false},
        {R"("type": 2, "restriction": -2147483648)", false},
        {R"("type": 2, "restriction": 6)", true},
        {R"("type": 6, "value": -1)", false},
        {R"("type": 6, "value": 0.5)", false},
        {R"("type": 6)", false},
        {R"("type": 6, "value": 1)", true},
        {R"("type": 15, "value": -1e308)", false},
        {R"("type": 3, "value": 1)", false},
        {R"("type": 3, "value": 0)", false},
        {R"("type": 17)", false},
        {R"("type": 3, "value": 1.01)", true},
        {R"("type": 7, "value": 2147483647)", false},
        {R"("type": 8, "value": 1001)", false},
        {R"("type": 8, "value": 1002)", true},
        {R"("type": 25, "value": -1)", false},
        {R"("type": 23, "value": 0)", false},
        {R"("type": 25, "value": 0.5)", true},
        {R"("type": 1)", true},
        {R"("type": 31, "value": -1)", true},
        {R"("type": 30, "value": -1)", true},
    };
    // Raised before each record, so the ids run from 10301 and no check can find a definition that
    // an earlier record left.
    int id = 10300;
    for (const auto& [members, kept] : records) {
        msg::PerkBuff record = boost(++id, members);
        ReplyBounds::apply(record);
        EXPECT_EQ(BuffDefHandler::hasEffect(record), kept) << members;

        BuffDefHandler::setBuffs({record});
        EXPECT_EQ(BuffDefHandler::isBuff(id), kept) << members;
        // 10012 is a packaged definition of type 6. A record without an effect must leave it
        // standing, and one with an effect must take its place.
        record.set_id(10012);
        BuffDefHandler::setBuffs({record});
        EXPECT_EQ(BuffDefHandler::getBuff(10012)->type(), kept ? record.type() : 6) << members;
        // A kept record has just replaced 10012, and the next pass expects to find type 6 there
        // again.
        BuffDefHandler::setBuffs({boost(10012, R"("type": 6, "value": 1, "restriction": 4)")});

        record.set_id(20005);
        // The flag stays up after a kept record, so it is lowered before each grant.
        TriggerPerkSplash = false;
        grantPerks({record});
        EXPECT_EQ(getActivePerks().size(), kept ? 1u : 0u) << members;
        EXPECT_EQ(TriggerPerkSplash, kept) << members;
        // The same perk id returns in the next pass, and a perk that still ran would keep its old
        // definition and raise no splash.
        clear();
        // A buff's id begins above every item's.
        record.set_id(BuffDefHandler::BUFF_MIN_ID - 1);
        BuffDefHandler::setBuffs({record});
        EXPECT_FALSE(BuffDefHandler::isBuff(BuffDefHandler::BUFF_MIN_ID - 1)) << members;
    }
    for (const msg::PerkBuff* def : BuffDefHandler::getBuffs())
        EXPECT_TRUE(BuffDefHandler::hasEffect(*def)) << def->id();
}

// A buff whose end a saved record or a server put decades ahead runs out within the year that its countdown can show.
TEST_F(PerkBuffs, EndsNoLaterThanAYearAhead) {
    // The LL makes the whole product 64 bits wide: a year is 31,536,000,000 milliseconds, more
    // than an int holds.
    constexpr int64_t YEAR = 365LL * 24 * 60 * MINUTE;
    // Ends sixty years, one year and one minute ahead read as 31,536,000, 31,536,000 and 60
    // seconds.
    for (const auto& [end, expected] :
         {std::pair{YEAR * 60, YEAR / 1000}, {YEAR, YEAR / 1000}, {MINUTE, MINUTE / 1000}}) {
        const auto buff = make<ActivePerkBuff>(10001, *BuffDefHandler::getBuff(10001), inMilliseconds(end));
        EXPECT_EQ(buff->expiresIn(), static_cast<double>(expected)) << end;
    }
}

// The refresh's period is five minutes. A life due in 20 is brought forward to 5, while one due in
// 2 stays where it is.
TEST_F(PerkBuffs, AFasterRefreshOnlyEverBringsTheNextLifeForward) {
    for (const auto& [due, expected] : {std::pair{20, 5}, {2, 2}}) {
        PlayerItems::setTimeNextLife(inMilliseconds(due * MINUTE));
        make<ActivePerkBuff>(10001, *BuffDefHandler::getBuff(10001), inMilliseconds(MINUTE))->start();
        EXPECT_EQ(PlayerItems::getTimeNextLife(), inMilliseconds(expected * MINUTE));
    }
}

// It runs until the second before its end, and has run out at its end.
TEST_F(PerkBuffs, RunsUpToItsEnd) {
    const auto buff = make<ActivePerkBuff>(10006, *BuffDefHandler::getBuff(10006), inMilliseconds(MINUTE));
    // After 59 seconds one is left, and at 60 none. The third step goes past the end: the time
    // stays at zero rather than turning negative, and the events are not sent again.
    for (const auto& [step, left] : {std::pair{MINUTE - 1000, 1}, {1000, 0}, {1000, 0}}) {
        platform::Clock::advance(step);
        EXPECT_EQ(std::pair(buff->update(), buff->expiresIn()), std::pair(left > 0, 1.0 * left));
    }
    EXPECT_THAT(heard(), ElementsAre("expired 10006", "ended 10006"));
}

// A life lost while a faster refresh runs comes after the refresh's period, and after the usual one once it has ended.
TEST_F(PerkBuffs, ALifeLostUnderAFasterRefreshComesAfterItsPeriod) {
    runBuffs({10001}, 120);
    // Lives are filled first, so that the one removed below is what starts the wait.
    PlayerItems::setLives(PlayerItems::getNumLivesCanEarn());
    advanceSeconds(1);
    EXPECT_THAT(heard(), ElementsAre("started 10001"));
    PlayerItems::removeLives(1);
    const Date due = inMilliseconds(5 * MINUTE);
    EXPECT_EQ(PlayerItems::getTimeNextLife(), due);
    // The due time is set when the life is lost and does not slide along while the buff runs: a
    // minute later four minutes are left.
    advanceSeconds(60);
    EXPECT_EQ(PlayerItems::getTimeNextLife(), due) << "a minute on";
    advanceSeconds(60);
    EXPECT_THAT(heard(), ElementsAre("expired 10001", "ended 10001"));
    // Fills the lives again, so that the next loss starts a fresh wait, now of the usual 30
    // minutes.
    PlayerItems::addLives(1);
    PlayerItems::removeLives(1);
    EXPECT_EQ(PlayerItems::getTimeNextLife(), inMilliseconds(30 * MINUTE));
}

TEST_F(PerkBuffs, RestrictionsFollowThePlaceOfPlay) {
    // Perk 1 is of type 1 and applies in every place below despite its restriction. Perk 7 stays
    // out until reachHole(2), although its min_hole is 1.
    grantPerks({boost(1, R"("type": 1, "restriction": 3)"), boost(2, R"("type": 2, "restriction": 2)"),
                boost(3, R"("type": 2, "restriction": 3)"), boost(4, R"("type": 2, "restriction": 4)"),
                boost(5, R"("type": 2, "restriction": 5, "restriction_from": 2, "restriction_to": 2)"),
                boost(6, R"("type": 2, "restriction": 6, "restriction_from": 10, "restriction_to": 20)"),
                boost(7, R"("type": 2, "min_hole": 1)")});
    // With no hole, dialog or dashboard there is no place to compare with, so the restricted perks
    // all count.
    EXPECT_THAT(ids(getActivePerks(true)), ElementsAre(1, 2, 3, 4, 5, 6));

    // Both ends of a range belong to it: perk 6 applies on 10 and on 20, but not on 9 or 21.
    // Course 2 begins at hole 19, so perk 5 applies on 20 and 21.
    const std::map<int, std::vector<int>> byHole = {
        {9, {1, 4}},     {10, {1, 4, 6}},           {20, {1, 4, 5, 6}},
        {21, {1, 4, 5}}, {TOURNAMENT_HOLE, {1, 2}}, {Daily::HOLE_ID, {1, 3}}};
    for (const auto& [hole, applying] : byHole) {
        where.playing = hole;
        EXPECT_EQ(ids(getActivePerks(true)), applying) << hole;
    }

    where.playing.reset();
    where.dialog = 19;
    // With no hole in play the dialog's hole decides, and 19 lies in course 2 and between 10 and
    // 20. The open dashboard then counts as the tournament, even though the dialog still names 19.
    reachHole(2);
    EXPECT_THAT(ids(getActivePerks(true)), ElementsAre(1, 4, 5, 6, 7));
    where.dashboard = true;
    EXPECT_THAT(ids(getActivePerks(true)), ElementsAre(1, 2, 7));
}

TEST_F(PerkBuffs, StackableOnesAddUpAndOfTheOthersTheBestCounts) {
    runBuffs({10002, 10007, 10009});
    grantPerks({boost(1, R"("type": 1, "value": 300)"), boost(2, R"("type": 3, "value": 1.5)"),
                boost(3, R"("type": 4, "value": 2)"), boost(4, R"("type": 6, "value": 3, "stackable": true)"),
                boost(5, R"("type": 6, "value": 5, "stackable": true)"), boost(6, R"("type": 7, "value": 1005)"),
                boost(7, R"("type": 7, "value": 1009, "stackable": true)"), boost(8, R"("type": 7, "value": 1002)")});
    PerkBuffMap best = getBestActivePerksAndBuffsMap();
    EXPECT_THAT(ids(best[1]), ElementsAre(1));
    EXPECT_THAT(ids(best[3]), ElementsAre(10007));
    // Among equals the buff counts; a better stackable entry is added to the best of the others.
    EXPECT_THAT(ids(best[4]), ElementsAre(10009));
    EXPECT_THAT(ids(best[7]), ElementsAre(6, 7));
    // The map and the query of one type agree on every type.
    for (const auto& [type, entries] : best) EXPECT_EQ(ids(entries), ids(getBestActivePerkBuffForType(type))) << type;
    // Stackable amounts are summed, 3 + 5 = 8, where the Max query takes the larger one alone.
    EXPECT_EQ(getPerkBuffValue(6).value, 8);
    EXPECT_EQ(getPerkBuffValueMax(6).value, 5);

    // A buff that runs is its own match, even though perk 1 is the best of its type. 10012 finds
    // none, although the stackable perks 4 and 5 share its type 6.
    EXPECT_EQ(getCurrentSimilarBuff(*BuffDefHandler::getBuff(10002))->getID(), 10002);
    EXPECT_EQ(getCurrentSimilarBuff(*BuffDefHandler::getBuff(10003))->getID(), 1);
    EXPECT_FALSE(getCurrentSimilarBuff(*BuffDefHandler::getBuff(10012)));
}

TEST_F(PerkBuffs, TheListShowsTheUsefulOnesFirst) {
    where.playing = 1;
    grantPerks({boost(1, R"("type": 2, "min_hole": 9)"), boost(2, R"("type": 2, "min_hole": 4)"),
                boost(3, R"("type": 2, "restriction": 3)"), boost(4, R"("type": 3, "value": 2)"),
                boost(5, R"("type": 3, "value": 3)")});
    // What applies on hole 1 comes first, the greater value leading (5, 4). Then comes the perk
    // restricted to another place (3), and last those that need a later hole, the nearest first
    // (2, 1).
    EXPECT_THAT(ids(sortList(getActivePerks())), ElementsAre(5, 4, 3, 2, 1));
}

TEST_F(PerkBuffs, TextsStateTheAmountAndThePlace) {
    // Type 1 counts seconds, so 90 reads as 1.5 minutes. Type 31 is a fraction: 0.07 must read as
    // 7 although 0.07 * 100 is not exact in a double, 1.5 is capped at 100%, and none at all means
    // half.
    const std::pair<const char*, const char*> descriptions[] = {
        {R"("type": 1, "value": 90)", "Lives refresh every 1.5 minutes!"},
        {R"("type": 1, "value": 1)", "Lives refresh instantly!"},
        {R"("type": 3, "value": 1.5)", "1.5x the points for clearing cards off the board!"},
        {R"("type": 31, "value": 0.07)", "Challenges with a numerical goal will decrease by 7%!"},
        {R"("type": 31, "value": 1.5)", "Challenges with a numerical goal will decrease by 100%!"},
        {R"("type": 31)", "Challenges with a numerical goal will decrease by half!"},
        {R"("type": 77)", ""}};
    for (const auto& [members, text] : descriptions) {
        const auto def = boost(1, members);
        EXPECT_EQ(getDescriptionString(&def), text);
    }
    // Each entry needs at least one member, since it is appended after a comma. Equal ends read as
    // a single hole and a missing start as 1, while a range of courses without its end falls back
    // to the map as a whole.
    const std::pair<std::string, const char*> restrictions[] = {
        {R"("value": 0)", "Everywhere"},
        {R"("restriction": 6, "restriction_from": 10, "restriction_to": 10)", "On hole 10 only"},
        {R"("restriction": 5, "restriction_from": 2, "restriction_to": 4)", "On courses 2 through 4 only"},
        {R"("restriction": 6, "restriction_to": 4)", "On holes 1 through 4 only"},
        {R"("restriction": 5, "restriction_from": 2)", "Applies to Map Holes only"}};
    for (const auto& [members, text] : restrictions) {
        const auto def = boost(1, R"("type": 2, )" + members);
        EXPECT_EQ(getRestrictionString(&def), text);
    }
}

TEST_F(PerkBuffs, ACountOfOneNamesOneThingInEveryLanguage) {
    // A count of one takes the singular noun, as "1 carta" beside "2 cartas", and the Italian
    // minute drops its number altogether. The French text has a no-break space before its
    // exclamation mark.
    const struct {
        const char* locale;
        const char* members;
        const char* text;
    } descriptions[] = {
        {"de-DE", R"("type": 6, "value": 1)", "Beginne jedes Loch mit 1 Karte mehr im Stapel (außer im Schnellspiel)!"},
        {"es-ES", R"("type": 6, "value": 1)",
         "¡Empieza cada hoyo con 1 carta más en el mazo (salvo en partida rápida)!"},
        {"es-ES", R"("type": 6, "value": 2)",
         "¡Empieza cada hoyo con 2 cartas más en el mazo (salvo en partida rápida)!"},
        {"en-US", R"("type": 20, "value": 1)", "Lucky Bounce will hit 1 more card!"},
        {"fr-FR", R"("type": 25, "value": 1)", "Le mode Vave dure 1 seconde de plus\u00a0!"},
        {"it-IT", R"("type": 13, "value": 1)", "La Super Serie regala 1 carta in più!"},
        {"it-IT", R"("type": 1, "value": 60)", "Una nuova vita ogni minuto!"},
        {"de-DE", R"("type": 21, "value": 1)", "Der Vovidozovaru räumt 1 Karte mehr ab!"},
    };
    for (const auto& [locale, members, text] : descriptions) {
        LocalizedStrings::init(locale);
        const auto def = boost(1, members);
        EXPECT_EQ(getDescriptionString(&def), text) << locale;
    }
    // The language is set for the whole process, so German would otherwise remain for the tests
    // that follow.
    LocalizedStrings::init("en-US");
}

// Keeps the introduction's callback instead of running it, so the test chooses when the
// introduction closes. Splashes are counted and their callback is never called.
struct RecordedScreens : BoostScreens {
    RecordedScreens() { plug(*this); }
    void showIntroduction(const Callback<>& onComplete) override { closeIntroduction = onComplete; }
    void queuePerkSplash(const Callback<>&) override { ++splashes; }

    Callback<> closeIntroduction;
    int splashes = 0;
};

TEST_F(PerkBuffs, TheFirstAwardWaitsForTheIntroduction) {
    RecordedScreens screens;
    int claims = 0;
    awardBuff(10117, 1, [&] { ++claims; });
    EXPECT_EQ(claims, 0);
    screens.closeIntroduction.callOnce();
    EXPECT_EQ(claims, 1);

    // The introduction is not awaited a second time, so this claim comes at once. The analytics
    // hold the two events of 10117 and nothing for 10001.
    awardBuff(10001, 1, [&] { ++claims; });
    EXPECT_EQ(claims, 2);
    EXPECT_THAT(analytics(),
                ElementsAre("10117 1 items/item_added/collectables", "10117 1 buff/buff_activation/instant"));
}

TEST_F(PerkBuffs, TheSplashWaitsForAPerkWithinReach) {
    RecordedScreens screens;
    grantPerks({boost(1, R"("type": 2, "min_hole": 8)")});
    reachHole(7);
    // Hole 7 is short of the perk's min_hole of 8, so the flag stays up for a later try. The final
    // count of one shows that this call queued nothing.
    showPerkSplash();
    EXPECT_TRUE(TriggerPerkSplash);
    reachHole(8);
    showPerkSplash();
    EXPECT_FALSE(TriggerPerkSplash);
    EXPECT_EQ(screens.splashes, 1);
}

TEST_F(PerkBuffs, AFailedRefreshKeepsThePerksAndStillCallsBack) {
    grantPerks({boost(1, R"("type": 2)")});
    bool done = false;
    // The callback writes to a local by reference, so the test waits for it before it ends.
    updateActivePerks([&] { done = true; });
    waitFor([&] { return done; });
    EXPECT_THAT(ids(getActivePerks()), ElementsAre(1));
}

} // namespace
