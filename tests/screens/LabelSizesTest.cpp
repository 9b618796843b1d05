// The small screens of tournaments, seasons and friends, their texts measured as they are drawn.
#include "messages/JsonRecords.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "model/PlayerFixture.h"
#include "pelmo/core/Settings.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/model/tournaments/Seasons.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/screens/boosts/ItemInfoDialog.h"
#include "pelmo/screens/boosts/NewFeaturePerksBuffs.h"
#include "pelmo/screens/boosts/PerksBuffInfoPopup.h"
#include "pelmo/screens/daily/NewDailyRulesPopup.h"
#include "pelmo/screens/daily/NewFeatureDaily.h"
#include "pelmo/screens/mail/GiftFriendDialog.h"
#include "pelmo/screens/mail/InviteFriendsDialog.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MessageFriendDialog.h"
#include "pelmo/screens/mail/NewPlayerProfileDialog.h"
#include "pelmo/screens/seasons/SeasonInfoDialog.h"
#include "pelmo/screens/seasons/SeasonRewardDialog.h"
#include "pelmo/screens/store/GetMoreLives.h"
#include "pelmo/screens/store/tokens/GetTokensDialog_v2.h"
#include "pelmo/screens/store/tokens/TokenAnnouncements.h"
#include "pelmo/screens/tournament/NewFeatureTournament.h"
#include "pelmo/screens/tournament/NewTournamentChallengeFailPopup.h"
#include "pelmo/screens/tournament/NewTournamentComingDialog.h"
#include "pelmo/screens/tournament/NewTournamentHoleRewardScreen.h"
#include "pelmo/screens/tournament/NewTournamentLiveDialog.h"
#include "pelmo/screens/tournament/NewTournamentMedalsPopup.h"
#include "pelmo/screens/tournament/NewTournamentPrizes.h"
#include "pelmo/screens/tournament/NewTournamentReplayPopup.h"
#include "pelmo/screens/tournament/NewTournamentRewardScreen.h"
#include "pelmo/screens/tournament/NewTournamentRulesPopup.h"
#include "pelmo/screens/tournament/NewTournamentSubmitPopup.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "support/SignedInFixture.h"
#include "support/UiFixture.h"

namespace {

class LabelSizes : public WithPlayer<WithUi<SignedInFixture>> {
protected:
    // The server's own events and season, with players in their tournaments.
    LabelSizes() {
        TournamentEvent::init(Json::parseOrThrow(ask(msg::GetTournamentData()).reply->event_json())["events"]);
        Seasons::syncWithServer();
        runUntil(&Seasons::hasCurrentSeason);
        Settings::setSeen(Settings::TUTORIAL_MEGA);
    }
};

Ref<FriendData> someone(const std::string& name) {
    return make<FriendData>(Value::Object{{"zezeId", "!" + name}, {"displayName", name}});
}

// Every text of each of these screens stands at a label's size at least, in every language, at the 4:3 and the wide
// screen.
TEST_F(LabelSizes, EverySmallScreenReadsAtALabelsSize) {
    ASSERT_TRUE(Seasons::hasCurrentSeason());
    ASSERT_TRUE(TournamentEvent::getCurrentEvent());
    const std::pair<const char*, std::function<void()>> screens[] = {
        {"the prizes", [] { make<NewTournamentPrizes>(TournamentEvent::getCurrentEvent())->show(); }},
        {"a prize's bracket",
         [] {
             const auto event = TournamentEvent::getCurrentEvent();
             make<NewTournamentPrizeInfoPopUp>(*event, 0, getBracketTitles(*event)[0],
                                               getBracketDescriptions(*event)[0])
                 ->show();
         }},
        {"a claimed prize",
         [] {
             make<NewTournamentRewardScreen>(msg::fromJson<msg::ClaimPrizeReply>(R"({"reason": 2,
                "prize": [{"type": 1, "quantity": 300}, {"type": 5, "item_id": 1008, "quantity": 1}],
                "season_point_info": {"season_points_earned": 300, "season_icon_index": 1, "sanctioned": true}})"))
                 ->show();
         }},
        {"the rules", [] { make<NewTournamentRulesPopup>()->show(); }},
        {"a replay", [] { make<NewTournamentReplayPopup>([](bool) {}, 2)->show(); }},
        {"a failed challenge", [] { make<NewTournamentChallengeFailPopup>()->show(); }},
        {"the introduction", [] { make<NewFeatureTournament>(Callback<>())->show(); }},
        {"the next event", [] { make<NewTournamentComingDialog>()->show(); }},
        {"the live event", [] { make<NewTournamentLiveDialog>()->show(); }},
        {"a hole's prize",
         [] {
             make<NewTournamentHoleRewardScreen>(Reward{1, 25})->show();
         }},
        {"a medal", [] { make<NewTournamentMedalsPopup>(1, 0, 1)->show(); }},
        {"a submitted score", [] { make<NewTournamentSubmitPopup>(7, 84'200, true)->show(); }},
        {"the season's rules", [] { make<SeasonInfoDialog>(Seasons::getCurrentSeason())->show(); }},
        {"the season's reward",
         [] { make<SeasonRewardDialog>(Seasons::getCurrentSeason()->GetRank(1)->prize(), 1)->show(); }},
        {"a gift of lives",
         [] {
             msg::Gift request;
             request.set_type(msg::Gift::LIVES);
             request.set_quantity(1);
             GiftFriendDialog::show(false, someone("Chip"), request);
         }},
        {"a message",
         [] { MessageFriendDialog::show(MessageFriendDialog::FRIEND_MESSAGE_BEHIND, someone("Chip"), 0); }},
        {"a profile",
         [] {
             NewPlayerProfileDialog::Show({someone("Birdie Malone"), someone("Chip")},
                                          NewPlayerProfileDialog::Mode::FromMap);
         }},
        {"the invitation", [] { InviteFriendsDialog::showUnique("invite_mail"); }},
        {"the mailbox's help", [] { MailInfoPopup::showInfo(); }},
        {"the token store", [] { make<GetTokensDialog_v2>(TokenStoreRequest{})->show(); }},
        {"the tokens' introduction", [] { make<NewFeatureTokens>()->show(); }},
        {"tokens earned offline", [] { make<OfflineTokensDialog>(250)->show(); }},
        {"the lives store",
         [] {
             PlayerItems::removeLives(3);
             make<GetMoreLives>()->show();
         }},
        {"the daily hole's rules", [] { make<NewDailyRulesPopup>()->show(); }},
        {"the daily hole's introduction", [] { make<NewFeatureDaily>()->show(); }},
        {"the boosts' help", [] { PerksBuffInfoPopup::open(); }},
        {"the boosts' introduction", [] { make<NewFeaturePerksBuffs>()->show(); }},
        {"a boost's card", [] { ItemInfoDialog::open(10007, 2); }},
        {"the tokens' card", [] { ItemInfoDialog::open(PremiumItems::ITEMID_TOKENS, 500); }},
    };
    atEveryScreenInEveryLanguage([&](const std::string& where) {
        for (const auto& [screen, open] : screens) {
            open();
            advanceSeconds(3);
            const auto dialog = DialogBase::currentDialog();
            ASSERT_TRUE(dialog) << screen << ", " << where;
            const auto texts = drawnTexts(dialog);
            EXPECT_FALSE(texts.empty()) << screen << ", " << where;
            expectTextsAtLeast(texts, LEAST_LABEL_SIZE, std::string(screen) + ", " + where);
            DialogBase::closeAll();
            PlayerItems::addLives(3);
            advanceSeconds(1);
        }
    });
}

} // namespace
