// What the running perks give to the points of a play.
#include "pelmo/model/boosts/ScoringPerks.h"

#include "platform/App.h"
#include "support/Boosts.h"
#include "support/CoreFixture.h"
#include "zeph/TimeMan.h"

namespace {

class ScoringPerks : public CoreFixture {
protected:
    ScoringPerks() {
        TimeMan::init();
        // Ties the time that TimeMan keeps to the app's frames.
        platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    }

    // A null snapshot is allowed and leaves only the perks that act without one.
    static Scoring::Situation flawlessPlay(const PerkBuffMap* snapshot) {
        return {.modes = {.flawless = true}, .drive = 1, .perks = PerkBuffManager::scoringPerks(snapshot)};
    }
};

TEST_F(ScoringPerks, TheSnapshotScalesThePointsAndTheDrivePerkActsWithoutIt) {
    grantPerks({boost(1, R"("type": 3, "value": 1.5)"), boost(2, R"("type": 4, "value": 1.5)"),
                boost(3, R"("type": 14, "value": 1.5)")});
    // Taken while the three perks run, and used again below after they are withdrawn.
    const PerkBuffMap snapshot = PerkBuffManager::getBestActivePerksAndBuffsMap();
    // 100 + 25 x 1.5 is cut to 137, then doubled and raised by half.
    EXPECT_EQ(Scoring::getShotPoints(flawlessPlay(&snapshot)), 411);
    EXPECT_EQ(Scoring::getClearTableauPoints(flawlessPlay(&snapshot)), 1500);
    EXPECT_EQ(Scoring::getClearStackPoints(flawlessPlay(&snapshot), false), 400);
    // 100 + 25 x 1.5, cut to 137; with no flawless mode there is no doubling.
    EXPECT_EQ(Scoring::getShotPoints({.drive = 1, .perks = PerkBuffManager::scoringPerks(nullptr)}), 137)
        << "only the drive perk acts without a snapshot";

    // The old snapshot still names the perks, but none of them scales any more: 100 + 25 = 125,
    // doubled for the flawless play.
    grantPerks({});
    EXPECT_EQ(Scoring::getShotPoints(flawlessPlay(&snapshot)), 250)
        << "a perk that the server withdrew must not turn points negative";
}

} // namespace
