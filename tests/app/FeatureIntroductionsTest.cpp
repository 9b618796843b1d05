// The dialogs that introduce a feature, and some plain pop-ups, shown over and over in the whole game, since the
// introductions fly to its top bar.
#include "app/GameFixture.h"
#include "base/Json.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/JsonRecords.h"
#include "messages/proto/achievements.pb.h"
#include "messages/proto/collections.pb.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/model/collections/PlayerCollection.h"
#include "pelmo/screens/account/NewNotificationsDialog.h"
#include "pelmo/screens/account/SettingsAboutDialog.h"
#include "pelmo/screens/achievements/AchievementInfoPopUp.h"
#include "pelmo/screens/achievements/NewFeatureAchievements.h"
#include "pelmo/screens/boosts/NewFeaturePerksBuffs.h"
#include "pelmo/screens/collections/CollectionsInfoPopUp.h"
#include "pelmo/screens/collections/NewFeatureCollections.h"
#include "pelmo/screens/daily/NewDailyRulesPopup.h"
#include "pelmo/screens/daily/NewFeatureDaily.h"
#include "pelmo/screens/hole/NewRatingDialog.h"
#include "pelmo/screens/store/tokens/TokenAnnouncements.h"
#include "pelmo/screens/tournament/NewFeatureTournament.h"
#include "pelmo/screens/tournament/NewTournamentChallengeFailPopup.h"
#include "pelmo/screens/tournament/NewTournamentComingDialog.h"
#include "pelmo/screens/tournament/NewTournamentLeaderboard.h"
#include "pelmo/screens/tournament/NewTournamentLiveDialog.h"
#include "pelmo/screens/tournament/NewTournamentRulesPopup.h"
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

// What opens a dialog, and whether it has a button that sends its icon off.
struct Showing {
    std::function<void()> show;
    bool flies = true;
};

const std::map<std::string, Showing> introductions{
    {"courses", {[] { make<NewFeatureCourseMenu>()->show(); }}},
    {"boosts", {[] { make<NewFeaturePerksBuffs>()->show(); }}},
    {"tournament", {[] { make<NewFeatureTournament>(Callback<>())->show(); }}},
    {"daily", {[] { make<NewFeatureDaily>()->show(); }}},
    {"tokens", {[] { make<NewFeatureTokens>()->show(); }}},
    {"offline_tokens", {[] { make<OfflineTokensDialog>(7)->show(); }}},
    {"achievements", {[] {
         announceAchievement();
         make<NewFeatureAchievements>()->show();
     }}},
    {"stickers", {[] {
         const auto intro = make<NewFeatureCollections>();
         intro->show();
         intro->showPlayerCollection(firstSet());
     }}},
    // Plain pop-ups, closed from outside only.
    {"about", {[] { make<SettingsAboutDialog>()->show(); }, false}},
    {"notifications", {[] { make<NewNotificationsDialog>()->show(); }, false}},
    {"achievements_info", {[] { make<AchievementInfoPopUp>()->show(); }, false}},
    {"stickers_info", {[] { make<CollectionsInfoPopUp>()->show(); }, false}},
    {"daily_rules", {[] { make<NewDailyRulesPopup>()->show(); }, false}},
    {"rating_thanks", {[] { make<NewClaimRewardDialog>()->show(); }, false}},
    {"tournament_rules", {[] { make<NewTournamentRulesPopup>()->show(); }, false}},
    {"tournament_challenge_fail", {[] { make<NewTournamentChallengeFailPopup>()->show(); }, false}},
    {"tournament_coming", {[] { make<NewTournamentComingDialog>()->show(); }, false}},
    {"tournament_leaders", {[] { make<NewTournamentLeaderboard>()->show(); }, false}},
    {"tournament_live", {[] { make<NewTournamentLiveDialog>()->show(); }, false}},
};

TEST_P(FeatureIntroductions, AHundredShowingsLeaveNothingBehind) {
    const std::string& name = GetParam();
    const Showing& showing = introductions.at(name);
    // Every third introduction's button is pressed, so that its icon flies; some are closed on their way in, and some
    // while the icon or the tokens are on their way.
    const auto census = [&](int showings) {
        for (int i = 0; i < showings; ++i) {
            showing.show();
            stepFrames(i % 10 == 0 ? 3 : 40);
            if (i % 3 == 0 && showing.flies) tapElement("inst_button");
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

std::vector<std::string> names() {
    std::vector<std::string> names;
    names.reserve(introductions.size());
    for (const auto& entry : introductions) names.push_back(entry.first);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Each, FeatureIntroductions, testing::ValuesIn(names()));

} // namespace
