// What a hole's settings come to for its stars, objective and cards.
#include "PlayerFixture.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/courses/ChallengeText.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "platform/Random.h"

using testing::ElementsAre;

namespace {

// Builds holes from snippets of JSON settings and checks what HoleDescriptor derives from them:
// star thresholds, objective texts, locked modes, the split of the draw pile, helper cards and
// powerup drops. The results also depend on shared state, namely the player's progress set by
// reachHole, the GameSettings switches and the plugged HoleInPlay, so a test sets these before it
// asks the descriptor. The same settings can give different results for different hole ids.
class HoleRulesTest : public PlayerFixture {
protected:
    // Takes the inside of a JSON object without its braces. The record is parsed into GameSettings
    // before the descriptor is made, and the id is set last, so it wins over one in the snippet.
    static Ref<HoleDescriptor> hole(int id, const std::string& settings) {
        Value record = Json::parseOrThrow("{" + settings + "}");
        record.set("id", id);
        GameSettings::parseHoleData(Value::Array(1, record));
        return make<HoleDescriptor>(1, id, 1, 0, 0);
    }
};

} // namespace

// Layout 0 has a base score of 6800, and a missing one counts 1000.
TEST_F(HoleRulesTest, MissingThresholdsComeFromTheLayouts) {
    // Two thresholds are one too few, so both are ignored. The layouts sum to 6800 + 1000 = 7800,
    // and the stars stand at 1, 2 and 5 times that.
    EXPECT_THAT(hole(3, R"("layouts": [0, 5000], "star_criteria": [1, 2])")->starCriteria(),
                ElementsAre(7800, 15600, 39000));
    // Here the multiples are a quarter, a half and the whole of 6800.
    EXPECT_THAT(hole(2, R"("layouts": [0])")->starCriteria(), ElementsAre(1700, 3400, 6800));

    const auto daily = hole(Daily::HOLE_ID, R"("layouts": [0], "challenge": "getScore", "challenge_param": 50)");
    EXPECT_THAT(daily->getChallengeParams(), ElementsAre(6800));
    EXPECT_THAT(daily->starCriteria(), ElementsAre());
}

TEST_F(HoleRulesTest, ObjectivesGetTheirNumbersAndTexts) {
    // With no parameter the score objective takes the first threshold, 9000. A parameter is a
    // percentage of the second: 80% of 12500 is 10000.
    const std::pair<const char*, const char*> cases[] = {
        {R"("challenge": "getScore")", "Score at least 9,000 points"},
        {R"("challenge": "getScore", "challenge_param": 80)", "Score at least 10,000 points"},
        {R"("challenge": "onlyHearts")", "Play 5 hearts in a row"},
        {R"("challenge": "sweeper", "challenge_param": 3)", "Get 3 STREAKS of 10 cards"},
        {R"("challenge": "juggle")", "Clear all cards away"},
    };
    for (const auto& [settings, text] : cases)
        EXPECT_EQ(
            hole(3, R"("star_criteria": [9000, 12500, 16000], )" + std::string(settings))->getChallengeDescription(),
            text);
    // "juggle" is an alias in the settings; the challenge built from it carries the type
    // "clearTab".
    EXPECT_EQ(hole(3, R"("challenge": "juggle")")->buildChallenge().type, "clearTab");
    EXPECT_EQ(ChallengeTypes::getDescription(ChallengeTypes::VAVE, {}), "Play fast to trigger Vave mode");

    // A key that the table lacks would be shown as it stands.
    for (const std::string_view type : ChallengeTypes::all()) {
        EXPECT_THAT(ChallengeTypes::getDescription(type, {4, 2}), testing::Not(testing::StartsWith("CHALLENGE_")))
            << type;
    }
}

TEST_F(HoleRulesTest, ModesAreLockedByThePlayersProgressUnlessAskedFor) {
    reachHole(5);
    const BoardCustomization early = hole(3, R"("challenge": "enterVave")")->customizeBoard();
    // The objective itself needs Vave, so that mode is open at hole 5 while Flawless stays locked.
    EXPECT_TRUE(early.lockFlawless && !early.lockVave && early.untimed);
    reachHole(9);
    EXPECT_FALSE(hole(3, R"("challenge": "streak")")->customizeBoard().lockFlawless);
}

TEST_F(HoleRulesTest, ThePileIsSplitWithItsRemainderFirst) {
    struct : HoleInPlay {
        int perkBuffBonusDrawCards() override { return 2; }
    } board;
    HoleInPlay::plug(board);
    const auto par3 = hole(3, R"("layouts": [1, 2, 3], "draw_pile_count": 29)");
    const auto split = [&] {
        return std::pair(par3->getNumCardsToAddToDrawPile(0), par3->getNumCardsToAddToDrawPile(2));
    };
    // The perk's 2 cards join the pile before the split: 29 + 2 = 31, all dealt to the first
    // layout.
    EXPECT_EQ(split(), std::pair(31, 0));
    GameSettings::DrawPileAllAtStart = false;
    // 31 over three layouts is 10 each with 1 left over, which goes to the first: 11, 10, 10.
    EXPECT_EQ(split(), std::pair(11, 10));
    EXPECT_EQ(hole(2, R"("draw_pile_count": 29)")->drawPileCount(), 0);
}

TEST_F(HoleRulesTest, LessonsAndModeObjectivesHoldHelpersBack) {
    const std::string settings = R"("challenge": "enterVave", "bonus_cards": [1, 6, 6, 3])";
    // An objective of entering Vave takes both 6s out and keeps the order of the rest.
    EXPECT_THAT(hole(3, settings)->getBonusCards().value(), ElementsAre(1, 3));
    EXPECT_FALSE(hole(2, settings)->getBonusCards());

    const auto shuffleLesson = hole(6, settings);
    // Hole 6 holds its helpers back only until the player has reached hole 7; the same descriptor
    // then answers differently.
    EXPECT_FALSE(shuffleLesson->getBonusCards() || shuffleLesson->shouldDisableTableauScripting());
    reachHole(7);
    EXPECT_TRUE(shuffleLesson->getBonusCards() && shuffleLesson->shouldDisableTableauScripting());
}

TEST_F(HoleRulesTest, PowerupsDropByTheirChancesAndWeights) {
    platform::Random::seed(1);
    const auto dropping =
        hole(3, R"("layouts": [1, 2], "powerup_drop": 100, "powerup_probs": [0, 1, 0, 0, 0, 3, 0, 0])");
    const auto roll = [&](bool perTableau) {
        std::map<int, int> drops;
        for (int game = 0; game < 1000; ++game) {
            const auto items = dropping->getDrawPilePowerups(perTableau);
            for (const int item : items.value()) ++drops[item];
        }
        return drops;
    };
    auto drops = roll(false);
    // Checked before the lookups below, since operator[] adds a missing key and would hide an
    // absent item.
    EXPECT_EQ(drops.size(), 2u);
    // The weights 1 and 3 share some 2200 drops as 550 and 1650.
    EXPECT_NEAR(drops[1010], 550, 70);
    EXPECT_NEAR(drops[1008], 1650, 100);

    struct : HoleInPlay {
        bool uses52CardRules() override { return true; }
    } board;
    HoleInPlay::plug(board);
    GameSettings::Setting52Card_DisablePowerupsFromList = true;
    drops = roll(true);
    EXPECT_EQ(drops[1008], 0);
    // Per tableau, one of the two layouts gives half of 550. The share of the disabled 1008 is
    // lost, not passed on to 1010, which would otherwise come to about 1100.
    EXPECT_NEAR(drops[1010], 275, 55);
}
