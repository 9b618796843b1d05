// The dialogs that introduce a feature, shown over and over in the whole game, since they fly to its top bar.
#include "app/GameFixture.h"
#include "base/Json.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/JsonRecords.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/collections.pb.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/model/collections/PlayerCollection.h"
#include "pelmo/screens/achievements/NewFeatureAchievements.h"
#include "pelmo/screens/boosts/NewFeaturePerksBuffs.h"
#include "pelmo/screens/collections/NewFeatureCollections.h"
#include "pelmo/screens/daily/NewFeatureDaily.h"
#include "pelmo/screens/store/tokens/TokenAnnouncements.h"
#include "pelmo/screens/tournament/NewFeatureTournament.h"
#include "pelmo/topbar/NewFeatureCourseMenu.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "support/UiFixture.h"
#include "zeph/TimeMan.h"

#include <functional>
#include <map>

namespace {

// Each in a process of its own, so that what one leaves behind is not counted against another.
class FeatureIntroductions : public GameFixture, public testing::WithParamInterface<std::string> {
protected:
    FeatureIntroductions() { start(18); }
};

Ref<PlayerCollection> firstSet() {
    const Value rules = Json::parseOrThrow(*GameAssets::readPackagedText("server/collections.json"));
    msg::CollectionSet set;
    msg::fromValue(rules["sets"].at(0)["set"], set);
    for (int index = 0; index < set.items_size(); ++index) {
        set.mutable_items(index)->set_id(index + 1);
        set.mutable_items(index)->set_collection_id(set.id());
    }
    return PlayerCollection::fromCollectionSet(set);
}

void announceAchievement() {
    NewFeatureAchievements::setVedivorActivatedData(
        make<PlayerAchievement>(msg::fromJson<msg::Achievement>(
            R"({"id": 36, "objective": 36, "progress": 1, "time_completed": 1, "tier_targets": [1]})")),
        0);
}

const std::map<std::string, std::function<void()>> introductions{
    {"courses", [] { make<NewFeatureCourseMenu>()->show(); }},
    {"boosts", [] { make<NewFeaturePerksBuffs>()->show(); }},
    {"tournament", [] { make<NewFeatureTournament>(Callback<>())->show(); }},
    {"daily", [] { make<NewFeatureDaily>()->show(); }},
    {"tokens", [] { make<NewFeatureTokens>()->show(); }},
    {"offline_tokens", [] { make<OfflineTokensDialog>(7)->show(); }},
    {"achievements",
     [] {
         announceAchievement();
         make<NewFeatureAchievements>()->show();
     }},
    {"stickers",
     [] {
         const auto intro = make<NewFeatureCollections>();
         intro->show();
         intro->showPlayerCollection(firstSet());
     }},
};

TEST_P(FeatureIntroductions, AHundredShowingsLeaveNothingBehind) {
    const std::string& name = GetParam();
    const auto& show = introductions.at(name);
    // Every third one's button is pressed, so that its icon flies; some are closed on their way in, and some
    // while the icon or the tokens are on their way.
    const auto census = [&](int showings) {
        for (int i = 0; i < showings; ++i) {
            show();
            stepFrames(i % 10 == 0 ? 3 : 40);
            if (i % 3 == 0) tapElement("inst_button");
            stepFrames(i % 3 == 0 ? (i % 2 == 0 ? 20 : 400) : 1);
            DialogBase::closeAll();
            stepFrames(40);
        }
        advanceSeconds(8);
        EXPECT_TRUE(DialogBase::openDialogs().empty()) << name;
        EXPECT_EQ(BlurOverlays::popupCount(), 0) << name;
        EXPECT_EQ(BlurOverlays::useCount(), 0) << name;
        return std::tuple(RefCounted::liveCount(), TimeMan::pendingCount(), GlimTextureAtlas::boundAtlases().size());
    };
    // The first round also loads what all of them share.
    const auto before = census(20);
    EXPECT_EQ(census(100), before) << name;
}

INSTANTIATE_TEST_SUITE_P(Each, FeatureIntroductions,
                         testing::Values("courses", "boosts", "tournament", "daily", "tokens", "offline_tokens",
                                         "achievements", "stickers"));

} // namespace
