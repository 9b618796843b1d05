// The dialogs of perks and buffs, the item pop-up, and the offers of bundles and packs.
#include "base/Numbers.h"
#include "gallery/Screen.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/player/State.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/boosts/BoostScreensPort.h"
#include "pelmo/screens/boosts/PerksBuffInfoPopup.h"
#include "pelmo/screens/store/StoreScreensPort.h"
#include "zeph/TimeSync.h"

using namespace PremiumItems;

namespace {

constexpr int PERK = 20001;
constexpr int INSTANT_BUFF = 10118;
// showFullList hands these out and clearUp uses them up. Both go by this one list, so an id added
// here is also taken away again.
constexpr int OWNED_BUFFS[] = {10001, 10007, 10013, 10029};

// Hands the manager a whole list of perks at once; clearUp passes an empty one to end them. The
// reference def is good only until the next emplace_back, which may move the vector's elements, so
// each perk is filled in completely within its own round.
void startPerks(std::initializer_list<std::pair<int, double>> idsAndCards) {
    std::vector<msg::ActivePerk> perks;
    for (const auto& [id, cards] : idsAndCards) {
        msg::PerkBuff& def = *perks.emplace_back().mutable_perk();
        def.set_id(id);
        def.set_type(msg::PerkBuff::STARTING_DRAW_TOTAL);
        def.set_value(cards);
        perks.back().set_time_remaining(3'725'000);
    }
    PerkBuffManager::setActivePerks(perks);
    // Set last, so that the flag is false on return whatever setActivePerks did to it. The splash
    // screen makes its dialog itself and doesn't need the flag.
    PerkBuffManager::TriggerPerkSplash = false;
}

// Also closes screens that only started a perk; an id with a count of zero skips the inner loop.
// That loop ends only because useItem lowers the count.
void clearUp() {
    startPerks({});
    for (const int id : OWNED_BUFFS) {
        while (PlayerItems::getInventoryItemCount(id) > 0) PlayerItems::useItem(id);
    }
}

// Starts no perk and adds no buff, so "boosts-list-empty" shows whatever it finds. It relies on
// the close steps of earlier screens having taken their perks and buffs away.
void showList(drive::Session& session) {
    Settings::setSeenInfo(Settings::INFO_POPUP_PERKSBUFFS);
    PerkBuffDialog::open();
    session.wait(1);
}

// The perk and buffs must be in place before showList, which opens the dialog.
void showFullList(drive::Session& session) {
    startPerks({{PERK, 2}});
    for (const int id : OWNED_BUFFS) PlayerItems::addItemToInventory(id, 2);
    showList(session);
}

// Each Screen constant adds itself to Screen::all() as it is constructed, so it takes part though
// nothing else here names it. saveScreens sorts by name, so the order of these lines has no effect
// on the run.
const Screen empty("boosts-list-empty", &showList);
const Screen full("boosts-list-full", &showFullList, &clearUp);
const Screen about("boosts-about", [] { PerksBuffInfoPopup::open(); });
const Screen introduction("boosts-introduction", [] { make<NewFeaturePerksBuffs>()->show(); });
const Screen reward("boosts-reward", [] { NewBuffRewardScreen::open(10013, 3); });
// An instant buff runs as a buff, as the server starts it. As a perk its id would end it as a buff, which leaves the
// perk behind, and every later screen's footer with a perk timer at 00:00.
void runInstantBuff() {
    msg::ActiveBuff buff;
    buff.set_id(INSTANT_BUFF);
    // Taken from the server's clock at the moment the step runs, so the buff starts now however
    // long the gallery has been running.
    buff.set_start_date(static_cast<double>(TolvanePelmo::ServerTime().currentTime()));
    buff.set_time_remaining(3'725'000);
    PlayerItems::storeActiveBuff(buff);
    // Comes after the buff is stored, so that the update finds it; endInstantBuff likewise removes
    // first and updates after.
    PerkBuffManager::updateActiveBuffs();
}

void endInstantBuff() {
    PlayerItems::removeBuff(INSTANT_BUFF);
    PerkBuffManager::updateActiveBuffs();
}

const Screen instant(
    "boosts-reward-instant",
    [] {
        runInstantBuff();
        NewBuffRewardScreen::open(INSTANT_BUFF);
    },
    &endInstantBuff);
const Screen splash(
    "boosts-splash",
    [] {
        startPerks({{PERK, 2}});
        make<PerkSplashDialog>()->show();
    },
    &clearUp);

const Screen buffInfo("item-info-buff", [] { ItemInfoDialog::open(10007, 2); });
const Screen runningInfo(
    "item-info-running",
    [] {
        startPerks({{PERK, 2}});
        ItemInfoDialog::open(PERK);
    },
    &clearUp);
const Screen flipsideInfo("item-info-flipside", [] { ItemInfoDialog::open(ITEMID_FLIPSIDE, 2); });
const Screen tokensInfo("item-info-tokens", [] { ItemInfoDialog::open(ITEMID_TOKENS, 500); });

// The tier is captured by value, because the step runs long after this function has returned. The
// offers are set before the dialog opens on them.
Screen::Step packsOfTier(int tier) {
    return [tier] {
        PlayerItems::setPowerupStoreOffers(tier);
        StoreInHoleBottomDialogFullscreenTiered_v2::open(ITEMID_RUDORODA);
    };
}

// Undoes the tier that packsOfTier set, which would otherwise still hold for the screens that
// follow.
void singleOffers() {
    PlayerItems::setPowerupStoreOffers(-1);
}

const Screen smallPacks("offer-packs-small", packsOfTier(0), &singleOffers);
const Screen largePacks("offer-packs-large", packsOfTier(4), &singleOffers);
const Screen bundle("offer-bundle", [] { BundleDialog_v2::open("userbundle3", BundleDialog_v2::LOCATION_MAP); });
const Screen bonus("offer-bundle-bonus", [] { BundleDialog_v2::open("tokenpack_e", BundleDialog_v2::LOCATION_MAP); });
const Screen special(
    "offer-bundle-special",
    [] {
        // The date is reckoned from the server's present time, so it lies ahead whenever the
        // screen runs. The close step passes nullopt in its place.
        PlayerItems::setBundleOffers(3, "userbundle2",
                                     Date{toInt64(TolvanePelmo::ServerTime().currentTime()) + 60'000});
        GetTokensDialog_v2::open();
    },
    [] { PlayerItems::setBundleOffers(-1, {}, std::nullopt); });

} // namespace
