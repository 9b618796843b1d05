// Takes a link apart and acts on it. Links come from outside the game, so nothing in them is trusted.
#include "pelmo/app/DeepLinks.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/proto/store.pb.h"
#include "pelmo/app/data/GameData.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/AccountScreens.h"
#include "pelmo/core/ports/AchievementScreens.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/DailyScreens.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/ui/dialogs/DialogBase.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"

#include <optional>

namespace DeepLinks {
namespace {

struct Link {
    explicit Link(std::string_view url) {
        if (const size_t scheme = url.find("://"); scheme != url.npos) url.remove_prefix(scheme + 3);
        const size_t mark = url.find('?');
        path = Text::split(url.substr(0, mark), "/");
        path.resize(2);
        if (mark == url.npos) return;
        for (const std::string& pair : Text::split(url.substr(mark + 1), "&")) {
            const size_t equals = pair.find('=');
            if (equals == pair.npos) continue;
            query[Text::urlDecode(pair.substr(0, equals))] = Text::urlDecode(pair.substr(equals + 1));
        }
    }

    // These throw when the link lacks what they read.
    const std::string& value(const std::string& name) const {
        if (!query.contains(name)) throw std::invalid_argument("it has no " + name);
        return query.at(name);
    }

    // A hole's link and the map's may name the hole in their path, as "hole/3", as well as by "?id=3".
    int holeID() const {
        const bool inPath = (path[0] == "hole" || path[0] == "map") && !path[1].empty() && !query.contains("id");
        const std::string id = inPath ? Text::urlDecode(path[1]) : value("id");
        const int hole = id == "stars_lt_3" ? PlayerItems::getLowestHoleWithLessThan3Stars() : Value(id).asInt();
        if (!MapCourses::getHoleByID(hole)) throw std::invalid_argument("there is no such hole");
        return hole;
    }

    // The first two segments.
    std::vector<std::string> path;
    std::map<std::string, std::string> query;
};

// Every link that names a hole comes through here. A hole that the player has not reached opens from a link no
// more than from its closed pin, nor does the avatar walk to it: the map shows the player's own hole instead.
std::optional<int> reachedHole(const Link& link) {
    const int holeID = link.holeID();
    if (PlayerItems::isHoleOpenToPlay(*MapCourses::getHoleByID(holeID)) || MapView::port().unlockAll()) return holeID;
    closeAllDialogs();
    MapView::port().centerMapToPlayer();
    return std::nullopt;
}

void openHole(int holeID) {
    closeAllDialogs();
    const int next = PlayerItems::getLowestIncompleteHole();
    const bool locked = PlayerItems::isHoleLocked(MapCourses::getHoleByID(next).get());
    HoleScreens::port().showOnMap(holeID, locked ? next - 1 : next);
}

void openDialog(const Link& link) {
    const std::string& name = link.path[1];
    if (name == "daily") {
        closeAllDialogs();
        DailyScreens::port().play();
    } else if (name == "gift") {
        MailScreens::port().queueMailbox();
    } else if (name == "achievements") {
        closeAllDialogs();
        AchievementScreens::port().showAchievements();
    } else if (name == "lives") {
        StoreScreens::port().queueLivesStore();
    } else if (name == "profile") {
        closeAllDialogs();
        MailScreens::port().showOwnProfile();
    } else if (name == "holeintro") {
        const std::optional<int> holeID = reachedHole(link);
        if (!holeID) return;
        closeAllDialogs();
        MapView::port().showHoleSummary(*holeID);
    } else if (name == "options") {
        AccountScreens::port().queueOptions();
    } else if (name == "ask") {
        MailScreens::port().queueAskForLives();
    } else if (name == "tokenvideo") {
        closeAllDialogs();
        VideoScreens::port().offerVideo(GameSettings::TokenVideoPlacement,
                                        [] { TopBar::port().updateRewardVideoButton(); });
    }
}

// The star gate that the player stands at, which alone sells its course.
bool standsAtGateOf(int courseID) {
    const Ref<HoleDescriptor> hole = MapCourses::getHoleByID(PlayerItems::getCurrentHoleID());
    return hole && hole->courseID() == courseID && PlayerItems::isHoleLocked(hole.get());
}

// A power-up or a pack of them that the stores sell this player, named as they name it; nothing for any other.
std::optional<std::string> powerupOnSale(const InAppProduct& product) {
    const msg::PremiumItem* item = PremiumItems::getItemBySKU(product.SKU);
    if (!item || !PremiumItems::isPowerup(*item) || !InAppPurchase::isOfUse(product) ||
        std::cmp_less_equal(PlayerItems::getCurrentHoleID(), GameSettings::StoreUnlockHole))
        return std::nullopt;
    const std::string key = "ITEM_" + Text::asciiUpper(item->name());
    if (!L.has(key)) return std::nullopt;
    const std::string name = PremiumItems::getName(item->item_id());
    return product.quantity > 1 ? name + " " + Util::quantityFormat(product.quantity) : name;
}

void turnDown(const std::string& sku) {
    Console::info("the game offers nothing of a link's " + sku);
}

// A link opens only what a screen of the game offers the player now, asked of the code that decides it for that
// screen: a course at the star gate that the player stands at, lives in their store, tokens in theirs, the bundle on
// offer in its own, the refill of tickets on its screen while the tickets are not full, extra cards while the panel
// that sells them stands in a hole whose pile ran out. Of the rest only a power-up on sale is bought from the link,
// after a yes, since tokens would go without a word.
void purchase(const std::string& sku) {
    const Ref<InAppProduct> product = InAppPurchase::getProductBySKU(sku);
    if (product == InAppPurchase::InvalidProduct()) return turnDown(sku);
    if (const std::string_view prefix = InAppPurchase::SKU_COURSE_UNLOCK; sku.starts_with(prefix)) {
        const auto course = parseLeadingInt(std::string_view(sku).substr(prefix.size()));
        if (!course || !standsAtGateOf(static_cast<int>(*course))) return turnDown(sku);
        closeAllDialogs();
        return MapView::port().showHoleSummary(PlayerItems::getCurrentHoleID());
    }
    if (sku == InAppPurchase::SKU_LIVES_FILL) return StoreScreens::port().queueLivesStore();
    if (sku == InAppProduct::SKU_TICKETS_REFILL) {
        if (!TournamentEvent::ticketRefillOffered()) return turnDown(sku);
        return TournamentScreens::port().showGetMoreTickets({});
    }
    if (const msg::PremiumItem* item = PremiumItems::getItemBySKU(sku);
        item && item->item_id() == PremiumItems::ITEMID_PLUS5) {
        if (!HoleScreens::port().moreCardsOffered()) return turnDown(sku);
        return HoleScreens::port().takeMoreCards();
    }
    if (product->tokenPrice() <= 0) {
        if (Text::contains(sku, InAppPurchase::SKU_TOKEN_PACK)) return StoreScreens::port().showTokenStore();
        if (sku == PlayerItems::getBundleOfferSku()) return StoreScreens::port().showBundleOffer(sku, {});
        return turnDown(sku);
    }
    const std::optional<std::string> name = powerupOnSale(*product);
    if (!name) return turnDown(sku);
    Alerts::port().confirm(
        L["BUY_NOW"], L("LINK_PURCHASE_CONFIRM", {{"item", *name}, {"num", Util::numberFormat(product->tokenPrice())}}),
        [sku] { InAppPurchase::buyProduct(sku); }, {});
}

void follow(const Link& link) {
    const std::string& action = link.path[0];
    if (action == "hole") {
        if (const std::optional<int> holeID = reachedHole(link)) openHole(*holeID);
    } else if (action == "interstitial") {
        PlayHavenInterface::requestContent(link.value("placement"));
    } else if (action == "dialog") {
        openDialog(link);
    } else if (action == "zeze") {
        if (link.path[1] == "account") LoginHelper::showAccountSettings();
        if (link.path[1] == "login") LoginHelper::startGenericLogin();
    } else if (action == "purchase") {
        purchase(link.value("tvsku"));
    } else if (action == "map") {
        if (const std::optional<int> holeID = reachedHole(link)) MapView::port().portPlayerToHole(*holeID);
    } else {
        Console::info("unsupported link: " + action);
    }
}

void handOverToFacebook(const std::string& url) {
    if (!ZezeRerovivad::isFacebookConnected()) return;
    ZezeRerovivad::processIncomingFacebookRequest(url, [](const Value& result) {
        if (result["from"].isSet()) GameData::refreshGifts();
    });
}

} // namespace

void deeplink(const std::string& url, const std::string& source) {
    Console::info("deeplink " + Text::quoted(url));
    if (url.empty()) return;
    if (Text::contains(source, "com.facebook")) return handOverToFacebook(url);
    try {
        follow(Link(url));
    } catch (const std::exception& error) {
        Console::error("link error " + Text::quoted(url), error);
    }
}

bool closeAllDialogs() {
    NewDialogQueue::clearAllQueuedDialogs();
    const bool summaryOpen = MapView::port().holeSummaryOpen();
    if (summaryOpen) MapView::port().closeHoleSummary();
    const bool dialogOpen = DialogBase::isActive();
    if (dialogOpen) DialogBase::closeAll();
    return summaryOpen || dialogOpen;
}

} // namespace DeepLinks
