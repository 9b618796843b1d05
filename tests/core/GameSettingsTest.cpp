// Server overrides and hole settings.
#include "pelmo/core/GameSettings.h"

#include "base/Json.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Analytics.h"
#include "pelmo/core/ports/Downloads.h"
#include "pelmo/core/ports/HoleRules.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

using namespace GameSettings;
using testing::ElementsAre;

namespace {

struct FakeRules : HoleRules {
    FakeRules() { plug(*this); }
    bool hasLayout(int id) override { return layouts.contains(id); }
    bool shouldDynamicallyTuneHole(int) override { return eased; }

    std::set<int> layouts;
    bool eased = false;
};

class GameSettingsTest : public CoreFixture {
protected:
    GameSettingsTest() { Holes.clear(); }

    LogCapture log;
    FakeRules rules;
};

TEST_F(GameSettingsTest, OverridesTakeTheTypeOfTheirSetting) {
    applySettings(R"({"MaxLivesGenerated": "7.9", " Max\\Friends ": 12, "CardPoints": "many", "HoleStars": "",
        "AllowTournaments": "TRUE", "SpinEnabled": 1, "Version": 3, "VaveTint": "0xFF000000", "DrawPileCount": null,
        "StarScoreMultipliers": "1,2.5, 4,", "PowerupDropProbs": {"1": 0.9, "7": 1}, "PowerupDropOverride": [10, 5],
        "TokenStorePopular.1.popularIndex": "4", "TestIAPSkus": "a,b", "NoSuchSetting": 1,
        "FbOpenGraph": {"objects": [{"name": "life"}, {"name": "life", "id": "77"}]}})");
    EXPECT_EQ(MaxLivesGenerated, 7);
    EXPECT_EQ(MaxFriends, 12);
    EXPECT_EQ(CardPoints, 0);
    EXPECT_EQ(RuleSettings::CardPoints, 0) << "the rules read the value that the server set";
    EXPECT_EQ(HoleStars, 3);
    EXPECT_EQ(DrawPileCount, 30);
    EXPECT_FALSE(AllowTournaments);
    EXPECT_TRUE(SpinEnabled);
    EXPECT_EQ(VaveTint, 0xFF000000);
    EXPECT_THAT(StarScoreMultipliers, ElementsAre(1, 2.5, 4, 0));
    EXPECT_THAT(PowerupDropProbs, ElementsAre(1, 0.9, 0.5));
    EXPECT_THAT(PowerupDropOverride.value(), ElementsAre(10, 5));
    EXPECT_EQ(TokenStorePopular.at(1)["popularIndex"], Value(4));
    EXPECT_THAT(TestIAPSkus, ElementsAre("a", "b"));
    EXPECT_EQ(getFbOgIdObject(FBOG_LIFE), "77");
    EXPECT_EQ(getUrlWithVersion("a.zip"), "a.zip?version=3");
    EXPECT_EQ(getUrlWithVersion("a.zip?version=1"), "a.zip?version=1");
    EXPECT_FALSE(log.contains("exception setting"));
}

TEST_F(GameSettingsTest, ARefusedKeyIsLoggedAndTheRestStillApply) {
    for (const std::string key :
         {"FBOG_LIFE", "OnlineCheckURL", "PowerupDropOverride", "Nothing.here", "Holes.5.bonusCards"}) {
        MaxFriends = 0;
        applyVars(Value::Object{{key, "1,2"}, {"MaxFriends", 9}});
        EXPECT_TRUE(log.contains("exception setting " + key)) << key;
        EXPECT_EQ(MaxFriends, 9);
    }
    EXPECT_FALSE(PowerupDropOverride);
    EXPECT_EQ(OnlineCheckURL(), AssetsURL + "netcheck");
}

TEST_F(GameSettingsTest, TestGroupsAreReportedNotApplied) {
    struct : Analytics {
        void customEvent(const std::string& name, int, const std::string&, const std::string&, const std::string&,
                         const std::string&, const Value& details) override {
            events.push_back(name + Json::write(details));
        }
        std::vector<std::string> events;
    } analytics;
    Analytics::plug(analytics);
    applySettings(R"({"kontagent_speed": "B", "kontagent_price": "none"})");
    EXPECT_THAT(analytics.events, ElementsAre(R"(test_group_vave{"experiment":"speed","experiment_group":"B"})"));
}

TEST_F(GameSettingsTest, StartUpReplaysTheCacheThenTheDownloadedHoles) {
    struct : Downloads {
        void getData(const std::string& name, Callback<const Bytes*> onData) override {
            const Bytes file = toBytes(R"({"holes": [{"id": 5000, "challenge": "streak"}]})");
            onData(name == "new.json" ? &file : nullptr);
        }
    } downloads;
    Downloads::plug(downloads);
    LocalStorage::setGameSettings(*Json::parse(R"({"HoleDataFile": "new.json", "DrawPileCount": 22,
        "holes": [{"id": 5000, "challenge": "sweeper"}]})"));
    LocalStorage::update();
    restartCore();
    EXPECT_EQ(findHole(5000)->challenge, "streak");
    EXPECT_EQ(findHole(5000)->drawPileCount, 22);

    readHoleData(viewAsBytes("{\"holes\": ["));
    EXPECT_TRUE(log.contains("error parsing hole data"));
    EXPECT_EQ(findHole(5000)->challenge, "streak");
}

TEST_F(GameSettingsTest, HolesAreParsedThenOverriddenByPath) {
    applySettings(R"({"Holes.19.layouts": [10, 11], "Holes.900.challenge": "streak", "holes": [
        {"id": 19, "layouts": [1], "unlock_stars": 0, "powerup_drop": 50}, {"tutorial": "sandHazards"},
        {"id": 55, "tutorial": "flawless"}]})");
    EXPECT_THAT(findHole(19)->layouts, ElementsAre(10, 11));
    EXPECT_THAT(findHole(19)->powerupDrop.value(), ElementsAre(50, 35, 25));
    EXPECT_FALSE(findHole(20)->powerupDrop);
    EXPECT_EQ(findHole(19)->unlockStars, 40);
    EXPECT_EQ(findHole(20)->unlockStars, 0);
    EXPECT_EQ(findHole(55)->unlockStars, 110);
    EXPECT_EQ(findHole(900)->challenge, "streak");
    EXPECT_EQ(ShowHazardTutorialAtHoles[1], 20);
    EXPECT_EQ(FlawlessTutorialHole, 55);
}

TEST_F(GameSettingsTest, ModifyingAHoleKeepsItsGameAndResetsItsExtras) {
    applySettings(R"({"holes": [{"id": 4, "layouts": [1, 2], "challenge": "streak", "draw_pile_count": 12,
        "bonus_cards": [8], "powerup_drop": 100, "tutorial": "Joker"}]})");
    const Ref<HoleSettings> hole = findHole(4);
    EXPECT_THAT(hole->bonusCards(), ElementsAre(8));

    modifyHoles(*Json::parse(R"({"4": {"star_criteria": [1, 2, 3]}, "1000011": {"layouts": [3]}})"));
    EXPECT_THAT(hole->layouts, ElementsAre(1, 2));
    EXPECT_EQ(hole->challenge, "streak");
    EXPECT_THAT(hole->starCriteria, ElementsAre(1, 2, 3));
    EXPECT_EQ(hole->drawPileCount, 30);
    EXPECT_THAT(hole->bonusCards(), ElementsAre(1, 2, 3));
    EXPECT_EQ(getPowerupDropModifierForHole(4), 0);
    EXPECT_EQ(hole->tutorial, "");
    EXPECT_THAT(findHole(1000011)->layouts, ElementsAre(3));
}

TEST_F(GameSettingsTest, TheHelperPoolFollowsUnlocksAndEasing) {
    LuckyBounceUnlocksAtHole = 55;
    EXPECT_THAT(HoleSettings(2).bonusCards(), ElementsAre());
    EXPECT_THAT(HoleSettings(60).bonusCards(), ElementsAre(1, 2, 3, 5));
    rules.eased = true;
    ConditionalTuningCritterCardWeighting = {0, 2, -1, 1};
    EXPECT_THAT(HoleSettings(60).bonusCards(), ElementsAre(2, 2, 5));
}

TEST_F(GameSettingsTest, VerifyingLeavesOnlyLayoutsThatLoad) {
    rules.layouts = {7};
    applySettings(R"({"holes": [{"id": 1, "layouts": [3, 7, 4]}, {"id": 2, "layouts": [3]}]})");
    for (const int id : {1, 2, 3}) {
        verifyHoleData(id);
        EXPECT_THAT(findHole(id)->layouts, ElementsAre(7)) << id;
        EXPECT_EQ(findHole(id)->challenge, "clearTab");
        EXPECT_EQ(findHole(id)->drawPileCount, 30);
    }
    EXPECT_TRUE(log.contains("invalid layout 4 for hole 1"));

    TolvanePelmo::Environment = "qa1";
    verifyHoleData(4);
    TolvanePelmo::Environment = "prod";
    rules.layouts.clear();
    verifyHoleData(5);
    for (const int id : {4, 5}) EXPECT_THAT(findHole(id)->layouts, ElementsAre(PLACEHOLDER_LAYOUT)) << id;
}

} // namespace
