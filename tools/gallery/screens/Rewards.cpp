// The screens that hand over prizes, and the dialogs about courses.
#include "gallery/Screen.h"
#include "messages/proto/common.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/map/courses/CourseDialogs.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/rewards/GenericRewardScreen.h"
#include "pelmo/screens/rewards/PrizeItemDialog.h"
#include "pelmo/screens/rewards/RewardScreen_v2.h"
#include "pelmo/screens/rewards/WizzleTagDialog.h"

namespace {

using namespace PremiumItems;

// Opens the reward and course dialogs with fixed sample data, one Screen object to a picture. Two
// helpers, showClaim and showPrize, turn an item id and a quantity into what their dialog takes,
// so the screens built on them differ only in those values and in the claimed flag. The other
// screens make their dialog directly, and none gives a closing step.
void showClaim(int itemID, int quantity, bool claimed = false) {
    RewardScreen_v2::showChainable(
        {.notificationId = 7, .itemID = itemID, .quantity = quantity, .title = L["DAILY_CHALLENGE_COMPLETE"]}, claimed);
}

const Screen lives("rewards-lives", [] { showClaim(ITEMID_LIFE, 3); });
const Screen tokens("rewards-tokens", [] { showClaim(ITEMID_TOKENS, 250); });
// Passes true for the flag that the two claims before it leave at its default of false.
const Screen claimed("rewards-claimed", [] { showClaim(ITEMID_SHUFFLE, 2, true); });
// The item travels in a prize message, filled by its setters; the title and description stay the
// same whichever item is given.
void showPrize(int itemID, int quantity) {
    msg::Prize incentive;
    incentive.set_item_id(itemID);
    incentive.set_quantity(quantity);
    make<PrizeItemDialog>(incentive, L["AUTH_INCENTIVE_EARNED_TITLE"], L["AUTH_INCENTIVE_EARNED_DESCRIPTION"])->show();
}

const Screen prize("rewards-prize", [] { showPrize(ITEMID_TOKENS, 50); });
const Screen prizeLife("rewards-prize-life", [] { showPrize(ITEMID_LIFE, 1); });
const Screen prizeStar("rewards-prize-star", [] { showPrize(ITEMID_STAR, 1); });
const Screen present("rewards-present", [] {
    make<GenericRewardScreen>(Reward{ITEMID_JOKER, 2}, L["VIDEO_REWARD_TITLE"], L["VIDEO_REWARD_BODY"],
                              L["VIDEO_REWARD_BUTTON"])
        ->show();
});
const Screen tag("rewards-tag", [] { make<WizzleTagDialog>()->show(); });

// Takes the session so that it can wait two seconds after the call before the step ends, as the
// welcome below does too.
const Screen picker("courses-picker", [](drive::Session& session) {
    CourseDialogs::showPicker();
    session.wait(2);
});
// The gate is chosen by a hole, not by a course: the descriptor of hole 37 is looked up first and
// handed over.
const Screen gate("courses-gate", [] { CourseDialogs::showStarGate(MapCourses::getHoleByID(37)); });
const Screen welcome("courses-welcome", [](drive::Session& session) {
    CourseDialogs::showWelcome(19, {});
    session.wait(2);
});

} // namespace
