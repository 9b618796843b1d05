// The prizes, rules and notices of tournaments, and the screens of seasons.
#include "gallery/Screen.h"
#include "glimmet/GlimStage.h"
#include "messages/JsonRecords.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/SeasonLeaderboard.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/screens/seasons/PrizeRankButton.h"
#include "pelmo/screens/seasons/SeasonDashboard.h"
#include "pelmo/screens/seasons/SeasonInfoDialog.h"
#include "pelmo/screens/seasons/SeasonRewardDialog.h"
#include "pelmo/screens/seasons/SeasonTierPanel.h"
#include "pelmo/screens/tournament/NewFeatureTournament.h"
#include "pelmo/screens/tournament/NewTournamentChallengeFailPopup.h"
#include "pelmo/screens/tournament/NewTournamentComingDialog.h"
#include "pelmo/screens/tournament/NewTournamentPrizes.h"
#include "pelmo/screens/tournament/NewTournamentReplayPopup.h"
#include "pelmo/screens/tournament/NewTournamentRewardScreen.h"
#include "pelmo/screens/tournament/NewTournamentRulesPopup.h"
#include "support/SeasonRecords.h"
#include "zeph/AppBase.h"

namespace {

// Builds the server's reply from JSON, so the reward screen receives the same message type as for
// a real claim. The prize of type 1 has only a quantity, while those of type 5 also name an item.
// The season points are a separate record beside the prizes.
void openClaim() {
    make<NewTournamentRewardScreen>(msg::fromJson<msg::ClaimPrizeReply>(R"({"reason": 2,
        "prize": [{"type": 1, "quantity": 300}, {"type": 5, "item_id": 1008, "quantity": 1}, {"type": 5, "item_id": 1009, "quantity": 2}],
        "season_point_info": {"season_points_earned": 300, "season_icon_index": 1, "sanctioned": true}})"))
        ->show();
}

// A tier's panel, as the season dashboard stands it beside its list; here it stands alone in the middle of the
// screen, clear of the top bar and the footer.
constexpr Point PANEL_SIZE{516, 390};

// The gallery's player has no season points, so these panels get a board of their own.
void addOwnTier(int tier) {
    // Half of the space left over on each axis: on a screen of 1024 by 768 the panel's corner
    // comes to (254, 189).
    const Point place{(AppBase::ScreenWidth - PANEL_SIZE.x) / 2, (AppBase::ScreenHeight - PANEL_SIZE.y) / 2};
    const auto leaderboard = make<SeasonLeaderboard>();
    // The scores are put on the board before the panel is made from it, so the panel never sees it
    // empty.
    leaderboard->onScoreDataReceived(season_records::ownTier(tier));
    const auto panel = make<SeasonTierPanel>(Seasons::getCurrentSeason(), leaderboard);
    GlimStage::current()->getLayerTop()->addChild(panel)->setPosition(place);
    panel->showTier(tier);
}

// Closing step of both own-tier screens. It finds the panels by name in the top layer, so
// addOwnTier need not keep a reference, and it takes away however many there are.
void closeOwnTiers() {
    while (const auto panel = GlimStage::current()->getLayerTop()->getChildByName("ownTier").as<SeasonTierPanel>()) {
        panel->cleanup();
        // The removal is also what ends the loop: a panel left in the layer would be found again
        // on each pass.
        panel->removeFromParent();
    }
}

void openWithoutEvents() {
    // Replaces the event list that the other tournament screens read too, which is why the closing
    // step of this screen reloads the tournament data.
    TournamentEvent::init(Value::Array());
    make<NewTournamentComingDialog>()->show();
}

const Screen prizes("tournament-prizes", [] { make<NewTournamentPrizes>(TournamentEvent::getCurrentEvent())->show(); });
const Screen bracket("tournament-prizes-bracket", [] {
    // The event is dereferenced below, so this screen needs a current tournament to exist.
    const auto event = TournamentEvent::getCurrentEvent();
    // The same index 0 picks the bracket, its title and its description; the three must agree.
    make<NewTournamentPrizeInfoPopUp>(*event, 0, getBracketTitles(*event)[0], getBracketDescriptions(*event)[0])
        ->show();
});
const Screen claim("tournament-prizes-claim", &openClaim);
const Screen rules("tournament-rules", [] { make<NewTournamentRulesPopup>()->show(); });
// The callback ignores the answer, as no replay follows in the gallery. The screen below passes an
// empty callback and leaves out the second argument.
const Screen replay("tournament-replay", [] { make<NewTournamentReplayPopup>([](bool) {}, 2)->show(); });
const Screen noReplay("tournament-replay-none", [] { make<NewTournamentReplayPopup>(Callback<bool>())->show(); });
const Screen challengeFail("tournament-challenge-fail", [] { make<NewTournamentChallengeFailPopup>()->show(); });
const Screen introduction("tournament-introduction", [] { make<NewFeatureTournament>(Callback<>())->show(); });
const Screen coming("tournament-coming", [] { make<NewTournamentComingDialog>()->show(); });
const Screen nothingComing("tournament-coming-none", &openWithoutEvents,
                           [] { AppFlows::port().reloadTournamentData(); });

// Its countdown starts a second after it has dropped in.
void showSeasonDashboard(drive::Session& session) {
    Settings::setSeen(Settings::TUTORIAL_MEGA);
    make<SeasonDashboard>(Seasons::getCurrentSeason())->show();
    session.wait(2);
}

const Screen seasonDashboard("season-dashboard", &showSeasonDashboard);
// The last tier chosen, with the list scrolled as far as it goes.
const Screen seasonLastTier("season-dashboard-last-tier", [](drive::Session& session) {
    // Reuses the whole opening with its two-second wait, so the tier buttons are in place before
    // the first tap.
    showSeasonDashboard(session);
    const auto tiers = static_cast<int>(Seasons::getCurrentSeason()->GetRanks().size());
    // Starts at the second tier and taps each in turn down to the last: with five ranks that is
    // tier2 to tier5. Tiers are numbered from 1, so the count of ranks is also the last number.
    for (int tier = 2; tier <= tiers; ++tier) {
        const auto button = GlimStage::current()->findChildByName("tier" + std::to_string(tier));
        // Half the button's size is its centre, turned into a screen position. It is worked out
        // anew on each pass because the list may have scrolled since the tap before.
        session.tap(button->localToGlobal(PrizeRankButton::SIZE / 2));
        // Lets the list come to rest before the next button's position is read.
        session.wait(1);
    }
});
const Screen ownTier(
    "season-own-tiers", [] { addOwnTier(3); }, &closeOwnTiers);
// Same panel for tier 1, the top one, with scores made for that tier.
const Screen ownTopTier(
    "season-own-tiers-top", [] { addOwnTier(1); }, &closeOwnTiers);
const Screen seasonRules("season-rules", [] { make<SeasonInfoDialog>(Seasons::getCurrentSeason())->show(); });
const Screen seasonReward("season-reward", [] {
    // The prize and the number passed beside it must belong to the same rank, here the first.
    make<SeasonRewardDialog>(Seasons::getCurrentSeason()->GetRank(1)->prize(), 1)->show();
});

} // namespace
