// Shows the prize of a season that has ended, under the season's heading and emblem.
#include "pelmo/screens/seasons/SeasonRewardDialog.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/player/PrizeClaims.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/rewards/GenericRewardScreen.h"
#include "pelmo/screens/tournament/ClaimedPrize.h"
#include "pelmo/screens/tournament/NewTournamentErrorPopup.h"

namespace {

// Claims the season prize that waits and, once the reply is in, shows it in one of two screens and
// logs it. claim hands onPrizesClaimed over as the callback; a null reply or one without prizes
// ends there in an error popup, which is why reportPrize can read prize(0) unchecked. A buff opens
// this dialog, which adds the season's heading and emblem to the base layout, and other items open
// the generic reward screen.
void reportPrize(const msg::ClaimPrizeReply& reply) {
    const msg::Prize& prize = reply.prize(0);
    Value extras = Value::Object{{"season_id", reply.id()}, {"season_place", prize.leaderboard_rank()}};
    // Replies without season points log only the season's id and the place.
    if (reply.has_season_point_info()) {
        extras.set("mega_board_id", reply.season_point_info().season_id());
        extras.set("mega_points", reply.season_point_info().season_points_earned());
    }
    EventUtils::customEvent(EventUtils::nameFromPrizeForEvent(prize), prize.quantity(), "0", "items", "item_added",
                            "mega_leaderboard", extras);
}

} // namespace

void SeasonRewardDialog::claim() {
    if (const msg::ClaimPrize* waiting = PlayerItems::getUnclaimedSeasonPrize()) {
        PlayerItems::claimPrize(waiting->reason(), waiting->id(), &onPrizesClaimed);
    }
}

void SeasonRewardDialog::onPrizesClaimed(const msg::ClaimPrizeReply* reply) {
    if (!reply || reply->prize().empty()) {
        return NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_GENERAL_CONNECTION_ERROR);
    }
    const Reward prize{itemOfPrize(reply->prize(0)), reply->prize(0).quantity()};
    if (BuffDefHandler::isBuff(prize.item)) {
        make<SeasonRewardDialog>(prize.item, reply->season_icon_index())->show();
    } else {
        make<GenericRewardScreen>(prize, L["SEASON_PRIZE_WON"], L["MEGA_REWARD"], L["TOURNAMENT_HOLE_PRIZE_BUTTON"])
            ->show();
    }
    // Both kinds of prize are logged here, after their screen has been asked to show.
    reportPrize(*reply);
}

// Clip frames count from 1, so an index of 0, as an unset number in a message reads, becomes 1,
// while 3 stays 3.
SeasonRewardDialog::SeasonRewardDialog(int itemID, int seasonIconIndex)
    : NewBuffRewardScreen(itemID)
    , _seasonIconIndex(std::max(seasonIconIndex, 1)) {
    setName("seasonReward");
    // The base title is left empty because createDialogElements writes the heading into its own
    // component.
    setDialogTitle({});
}

void SeasonRewardDialog::createDialogElements() {
    NewBuffRewardScreen::createDialogElements();
    prepareAndInstallComponent("link_mega_endRewards", {}, 1,
                               NewDialogModList()
                                   .setText("inst_titleText", LocalizedStrings::toUpperCase(L["MEGA_REWARD"]))
                                   .setFrame("inst_megaIcon", _seasonIconIndex)
                                   .hideElement("inst_megaIcon.inst_nope"));
}
