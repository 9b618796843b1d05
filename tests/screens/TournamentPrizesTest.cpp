// The screens that list and hand over the prizes of tournaments and seasons.
#include "messages/proto/perks.pb.h"
#include "model/PlayerFixture.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/screens/rewards/GenericRewardScreen.h"
#include "pelmo/screens/seasons/SeasonRewardDialog.h"
#include "pelmo/screens/tournament/NewTournamentErrorPopup.h"
#include "pelmo/screens/tournament/NewTournamentPrizeArray.h"
#include "pelmo/screens/tournament/NewTournamentPrizes.h"
#include "pelmo/screens/tournament/NewTournamentRewardScreen.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "support/UiFixture.h"

namespace {

// Feeds claim replies and event definitions, written as JSON, to the reward, season and prize
// dialogs and checks what they show and what the player holds afterwards. Simulated time is
// advanced after opening, tapping or closing, so the checks see the dialogs once they have
// settled. Player items, settings and the language are set through static calls, so the loops
// reset them or compare against a count taken beforehand.
constexpr int BUFF = 10001;
constexpr int OTHER_BUFF = 10002;

class TournamentPrizes : public WithPlayer<WithUi<ClientFixture>> {
protected:
    // Claims at once, so a claim with several buffs runs to its end without a tap between them,
    // and keeps the ids for the test to compare.
    struct BuffScreens : BoostScreens {
        void showBuffReward(int id, int, const Callback<>& onClaimPrize,
                            const std::shared_ptr<msg::Notification>&) override {
            // Recorded before the callback, so the ids stay in order even if the callback leads
            // straight to the next buff.
            shown.push_back(id);
            onClaimPrize();
        }
        std::vector<int> shown;
    };

    TournamentPrizes() {
        BoostScreens::plug(buffScreens);
        std::vector<msg::PerkBuff> buffs(2);
        buffs[0].set_id(BUFF);
        buffs[1].set_id(OTHER_BUFF);
        BuffDefHandler::setBuffs(buffs);
        Settings::setSeen(Settings::TUTORIAL_BUFFS);
    }

    // Takes the prizes as JSON objects parted by commas, without the brackets; an empty string
    // gives a reply with no prizes.
    static msg::ClaimPrizeReply replyWith(const std::string& prizes) {
        return msg::fromJson<msg::ClaimPrizeReply>(R"({"reason": 2, "prize": [)" + prizes + "]}");
    }

    BuffScreens buffScreens;
};

TEST_F(TournamentPrizes, AClaimEndsAndCreditsEachPrizeOnce) {
    const std::string tokens = R"({"type": 1, "quantity": 12})";
    const std::string buffs =
        R"({"type": 5, "item_id": 10001, "quantity": 2}, {"type": 5, "item_id": 10002, "quantity": 1})";
    struct Case {
        const char* name;
        std::string prizes;
        // What the player should have gained: tokens in all, but of the buffs just the count of
        // BUFF. A buff count above zero also means that both buffs must have been shown.
        int tokens, buffs;
        bool buffsInRow = false;
        bool closedUnclaimed = false;
    };
    const Case cases[] = {
        {"tokens and buffs", tokens + "," + buffs, 12, 2},
        {"only buffs", buffs, 0, 2},
        {"nothing to fly", R"({"type": 1, "quantity": 0})", 0, 0},
        {"buffs stay in the row", buffs, 0, 2, true},
        {"closed by another dialog", tokens + "," + buffs, 12, 2, false, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        GameSettings::RemoveBuffFromTourneeRewards = !each.buffsInRow;
        buffScreens.shown.clear();
        // Tokens start from zero in every case and are compared outright. Buffs pile up from case
        // to case, so their count is taken first and the gain compared: with 2 held from the first
        // case, the second must end at 4.
        PlayerItems::setBucks(0);
        const int held = PlayerItems::getInventoryItemCount(BUFF);
        const auto reply = replyWith(each.prizes);
        NewTournamentRewardScreen::onPrizesClaimed(&reply);
        advanceSeconds(1);
        // The reply alone credits nothing; the tokens arrive when the dialog ends.
        EXPECT_EQ(PlayerItems::getTokens(), 0);

        // Either way of ending must pay out the same, so a dialog pushed aside by another loses no
        // prize.
        each.closedUnclaimed ? DialogBase::closeCurrent() : tapElement("inst_btn");
        advanceSeconds(3);
        EXPECT_FALSE(DialogBase::isActive());
        EXPECT_EQ(PlayerItems::getTokens(), each.tokens);
        EXPECT_EQ(PlayerItems::getInventoryItemCount(BUFF) - held, each.buffs);
        // The whole list is compared, so a buff shown twice, left out or out of order fails.
        EXPECT_EQ(buffScreens.shown, (each.buffs ? std::vector{BUFF, OTHER_BUFF} : std::vector<int>()));
    }
}

TEST_F(TournamentPrizes, AFailedOrEmptyClaimSaysSo) {
    const auto empty = replyWith("");
    for (const auto onClaimed : {&NewTournamentRewardScreen::onPrizesClaimed, &SeasonRewardDialog::onPrizesClaimed}) {
        // A null reply stands for a claim that failed. The cast gives both list elements one type,
        // without which the loop's list would not compile.
        for (const msg::ClaimPrizeReply* reply : {&empty, static_cast<const msg::ClaimPrizeReply*>(nullptr)}) {
            onClaimed(reply);
            // Checked before any time passes: the popup must be open by the time the handler
            // returns.
            EXPECT_TRUE(DialogBase::isActive<NewTournamentErrorPopup>());
            advanceSeconds(1);
            tapElement("inst_submitButton");
            advanceSeconds(3);
            EXPECT_FALSE(DialogBase::isActive());
        }
    }
}

// A tournament's error that its screen takes away unread is told again, at the next calm; one that the player read, by
// its button or the Back key, is not.
TEST_F(TournamentPrizes, AnErrorTakenAwayUnreadIsToldAgain) {
    enum class Way { Unread, Button, Back };
    for (const Way way : {Way::Unread, Way::Button, Way::Back}) {
        SCOPED_TRACE(static_cast<int>(way));
        NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_SUBMITTING);
        advanceSeconds(1);
        if (way == Way::Unread) DialogBase::closeAll();
        if (way == Way::Button) tapElement("inst_submitButton");
        if (way == Way::Back) {
            EXPECT_TRUE(DialogBase::currentDialog()->backOut());
        }
        advanceSeconds(5);
        // The repeat comes as a plain text dialog, not as this popup, so the popup must stay gone
        // in all three ways.
        EXPECT_FALSE(DialogBase::isActive<NewTournamentErrorPopup>());
        const Ref<SimpleTextDialogBase> again = SimpleTextDialogBase::openDialog();
        EXPECT_EQ(static_cast<bool>(again), way == Way::Unread);
        if (again) {
            EXPECT_TRUE(again->says(L["TOURNAMENT_OFFLINE_TITLE"], L["TOURNAMENT_OFFLINE_TEXT"]));
        }
        // Clears the repeated message, so that the next way starts with no dialog open.
        SimpleTextDialogBase::dismissOpenDialog();
        advanceSeconds(1);
    }
}

TEST_F(TournamentPrizes, ASeasonPrizeThatIsNoBuffIsShownAndNotCreditedAgain) {
    // The same prize type as a buff, but 1005 is not among the ids that the fixture defines as
    // buffs.
    const auto reply = replyWith(R"({"type": 5, "item_id": 1005, "quantity": 2})");
    const int held = PlayerItems::getInventoryItemCount(1005);
    SeasonRewardDialog::onPrizesClaimed(&reply);
    advanceSeconds(1);
    ASSERT_TRUE(DialogBase::isActive<GenericRewardScreen>());
    tapElement("inst_button");
    advanceSeconds(5);
    EXPECT_FALSE(DialogBase::isActive());
    // Unlike the tournament's claim, which adds its buffs to the inventory, this one leaves the
    // count as it was.
    EXPECT_EQ(PlayerItems::getInventoryItemCount(1005), held);
}

TEST_F(TournamentPrizes, OnlyABracketThatExistsOpensItsPopup) {
    // One threshold and one prize list make a single bracket, so panels 2 and 5 have nothing to
    // open.
    make<NewTournamentPrizes>(make<TournamentEvent>(Json::parseOrThrow(R"({"id": 1, "strings": {}, "mode": "Place",
        "mode_thresholds": [1], "prizes": [[{"item": 1, "quantity": 5}]]})")))
        ->show();
    advanceSeconds(1);
    for (const char* panel : {"inst_prize2", "inst_prize5"}) tapElement(panel);
    EXPECT_FALSE(DialogBase::isActive<NewTournamentPrizeInfoPopUp>());
    // Shows that a tap does reach a panel; without it the check above would also pass if taps went
    // nowhere.
    tapElement("inst_prize1");
    EXPECT_TRUE(DialogBase::isActive<NewTournamentPrizeInfoPopUp>());
}

TEST_F(TournamentPrizes, AreSortedAndNamedForDisplay) {
    std::vector<int> items;
    for (const auto& prize :
         NewTournamentPrizeArray::sortPrizes({{1001, 2}, {1016, 1}, {1, 500}, {1012, 1}, {0, 3}, {BUFF, 1}})) {
        items.push_back(prize.item);
    }
    // Six prizes go in and five come out: 1012 is dropped, the buff leads, then 1 and 0, and 1016
    // comes before 1001.
    EXPECT_THAT(items, testing::ElementsAre(BUFF, 1, 0, 1016, 1001));
    EXPECT_EQ(NewTournamentPrizeArray::getPrizeName(0, 1), "1 Life");
    EXPECT_EQ(NewTournamentPrizeArray::getPrizeName(1, 250), "250 Tokens");
    EXPECT_EQ(NewTournamentPrizeArray::getPrizeName(BUFF, 3), "3 Ri-Zarid");
    // An item without a display name gives an empty string.
    EXPECT_EQ(NewTournamentPrizeArray::getPrizeName(1011, 1), "");
}

TEST_F(TournamentPrizes, TheAwardLineCutsTheTimeLeft) {
    // The cases sit on both sides of each change of wording. Hours begin at 3660 seconds, not
    // 3600, so 3659 still reads as less than one; 86399 is cut to 23 hours, and one second more
    // makes a day.
    const std::pair<int, const char*> cases[] = {{0, "been awarded."},  {3659, "< 1 hour."},  {3660, "in 1 hour."},
                                                 {7200, "in 2 hours."}, {86399, "23 hours."}, {86400, "in 1 day."},
                                                 {172800, "in 2 days."}};
    for (const auto& [seconds, ending] : cases) {
        EXPECT_THAT(NewTournamentPrizes::awardText(seconds), testing::EndsWith(ending));
    }
}

// The list of an event's prizes and the bracket that a tap opens speak at a label's size at least in every language, on
// the 4:3 screen where their tiles are narrowest: the lower brackets' ranges run longest in Italian and Spanish.
TEST_F(TournamentPrizes, TheirTextsReadAtALabelsSizeInEveryLanguage) {
    const auto event = make<TournamentEvent>(Json::parseOrThrow(R"({"id": 1, "strings": {}, "mode": "Percent",
        "mode_thresholds": [5, 10, 15, 30, 40], "prizes": [[{"item": 1, "quantity": 500}, {"item": 1001, "quantity": 2}],
        [{"item": 1, "quantity": 300}], [{"item": 1, "quantity": 150}, {"item": 1016, "quantity": 2}],
        [{"item": 1, "quantity": 75}, {"item": 1012, "quantity": 1}], [{"item": 1, "quantity": 40}]]})"));
    for (const char* locale : EVERY_LOCALE) {
        // Set before the screen is made, so that its texts are built in this language.
        LocalizedStrings::init(locale);
        make<NewTournamentPrizes>(event)->show();
        advanceSeconds(1);
        // The first and the last of the five brackets.
        for (const char* bracket : {"inst_prize1", "inst_prize5"}) {
            tapElement(bracket);
            advanceSeconds(1);
            expectTextsAtLeast(drawnTexts(TolvanePelmo::GameStage->getLayerMiddleUI()), LEAST_LABEL_SIZE,
                               std::string(locale) + ", " + bracket + " open");
            DialogBase::closeCurrent();
            advanceSeconds(1);
        }
        // The bracket's popup is already closed, so this closes the list beneath it.
        DialogBase::closeCurrent();
        advanceSeconds(1);
        EXPECT_FALSE(DialogBase::isActive()) << locale;
    }
    // The language outlives the test, and others here compare English wording such as "1 Life".
    LocalizedStrings::init("en-US");
}

} // namespace
