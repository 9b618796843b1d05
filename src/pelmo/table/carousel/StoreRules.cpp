// What the in-hole store makes of the hole in play: its order, its hints and which power-ups have a target.
#include "base/Text.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/objectives/HoleChallenge.h"

#include <algorithm>

using namespace PremiumItems;

namespace {

// Ties one key of the configured store orders to the challenge types that share it.
struct OrderKey {
    const char* key;
    std::vector<std::string_view> objectives;
};

// Gives the key whose list holds the objective. NO_RED gives "color", for example, and a type in
// none of the lists falls through to "clear_tabs".
const char* orderKeyOf(std::string_view objective) {
    using namespace ChallengeTypes;
    static const OrderKey KEYS[] = {
        {"streak", {STREAK}},
        {"color", {RED, NO_RED, BLACK, NO_BLACK}},
        {"alternate", {ALTERNATE}},
        {"face", {FACE, NO_FACE}},
        {"suit", {HEARTS, NO_HEARTS, CLUBS, NO_CLUBS, DIAMONDS, NO_DIAMONDS, SPADES, NO_SPADES}},
        {"direction", {DESCENDING, ASCENDING}},
        {"score", {PELMO, VAVE, SCORE}},
        {"no_mistakes", {FLAWLESS, NO_MISTAKES}},
    };
    for (const auto& [key, objectives] : KEYS) {
        if (std::ranges::count(objectives, objective) > 0) return key;
    }
    return "clear_tabs";
}

// A met challenge switches to the separate clear ordering. Otherwise the first record with the
// challenge's key is used and later duplicates are ignored; with no such record the result is
// empty.
std::vector<int> configuredOrder(HoleChallenge& challenge) {
    if (challenge.isMet()) return GameSettings::ChallengeClearStoreOrdering;
    std::vector<int> order;
    for (const Value& record : GameSettings::ChallengeStoreOrdering.items()) {
        if (record["challenge"].asString() != orderKeyOf(challenge.type)) continue;
        for (const Value& id : record["order"].items()) order.push_back(id.asInt());
        break;
    }
    return order;
}

// Builds the key from the item's name: an item named "joker" with "_OOS" looks up
// "ITEM_JOKER_OOS". An unknown item or a missing string gives an empty text, not the key.
std::string getStoreItemText(int itemID, const char* postfix) {
    const msg::PremiumItem* item = getItem(itemID);
    if (!item) return {};
    const std::string key = "ITEM_" + Text::asciiUpper(item->name()) + postfix;
    return L.has(key) ? L[key] : std::string();
}

// Accepts an empty reference, since either current discard may be unset.
bool isJoker(const Ref<GameCard>& card) {
    return card && card->isJoker();
}

} // namespace

bool StoreInHoleBase::storeUnlocked() {
    const auto& board = TolvanePelmo::CurrentBoard;
    if (!board || !board->Hole) return false;
    // If the unlock hole were 10, a player whose current hole is 11 would have the store on every
    // hole, and one still at 10 or below would have it only while hole 10 is on the board.
    return PlayerItems::getCurrentHoleID() > GameSettings::StoreUnlockHole ||
           board->Hole->id() == GameSettings::StoreUnlockHole;
}

// An empty result means that there is no special order for this hole.
std::vector<int> StoreInHoleBase::getDynamicOrdering() {
    const auto& board = TolvanePelmo::CurrentBoard;
    if (PlayerItems::getCurrentHoleID() < GameSettings::DynamicStoreOrderingMinHole) return {};
    if (!board || !board->Holechallenge) return {};
    // This is a copy, so the changes below leave the settings alone.
    std::vector<int> order = configuredOrder(*board->Holechallenge);
    // Stops here so that the great shot is never offered as an order of its own.
    if (order.empty()) return {};

    if (board->CurrentLayout && board->CurrentLayout->hasHazards() && !PremiumItems::isLocked(ITEMID_ANTIHAZARD)) {
        const auto found = std::find(order.rbegin(), order.rend(), ITEMID_ANTIHAZARD);
        // Moves the last antihazard entry to the front and shifts those before it back by one: A,
        // B, H, C becomes H, A, B, C. The base() of a reverse iterator points one past its
        // element, hence the - 1.
        if (found != order.rend()) std::rotate(order.begin(), found.base() - 1, found.base());
    }
    if (board->Store && GameSettings::GreatShotBonusType() == GameSettings::GREAT_SHOT_HELPER &&
        board->Store->hasGreatShotsAvailable()) {
        order.push_back(ITEMID_GREATSHOT);
    }
    return order;
}

// Tells whether the item would have something to act on now. It is false without a board or for an
// unknown item, and true for a known item that has no case below.
bool StoreInHoleBase::canUsePowerup(int itemID) {
    const auto& board = TolvanePelmo::CurrentBoard;
    if (!board || !getItem(itemID)) return false;
    switch (itemID) {
    case ITEMID_DEFUSER:
        return std::ranges::any_of(board->ClickableCards, [](const auto& card) { return card->Suit == SUIT_BONUS; });
    case ITEMID_ANTIHAZARD:
        // This looks through the tableau cards, not ClickableCards, so a hazard on a card that
        // can't be clicked yet counts as well.
        return std::ranges::any_of(board->tableauCards(), [](const auto& card) { return card->hasHazard(); });
    case ITEMID_GREATSHOT:
        return std::ranges::any_of(board->ClickableCards, [](const auto& card) {
            // A clickable card is no target if it is itself a helper or carries a sand wedge.
            return card->Suit != SUIT_BONUS && card->HazardType != HazardKind::SandWedge;
        });
    // A joker on either current discard rules out another.
    case ITEMID_JOKER: return !isJoker(board->CurrentDiscard) && !isJoker(board->CurrentDiscard2);
    default: return true;
    }
}

std::string StoreInHoleBase::getStoreItemTutorialText(int itemID) {
    return getStoreItemText(itemID, "_TUTORIAL");
}

std::string StoreInHoleBase::getStoreItemLockedText(int itemID) {
    const msg::PremiumItem* item = getItem(itemID);
    // Only the next item to unlock names its hole; later ones, and unknown items, get the general
    // text.
    if (item && isNextToUnlock(itemID))
        return L("ITEM_POWERUP_LOCKED_UNTIL", {{"hole", std::to_string(item->min_holeid())}});
    return L["ITEM_POWERUP_LOCKED_DEFAULT"];
}

std::string StoreInHoleBase::getStroreItemOutOfStockText(int itemID) {
    return getStoreItemText(itemID, "_OOS");
}

std::string StoreInHoleBase::getStoreItemUnavailableText(int itemID) {
    return getStoreItemText(itemID, "_UNAVAILABLE");
}

std::string StoreInHoleBase::getStoreItemBurnFreePowerupText(int itemID) {
    return getStoreItemText(itemID, "_BURN_FREE");
}
