// Which entries the carousel holds, and in what order.
#include "glimmet/texture/GlimTexture.h"
#include "messages/proto/store.pb.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/OfferEntries.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "pelmo/table/carousel/StoreInHoleBottomItem_v2.h"
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace PremiumItems;

namespace {

constexpr double LIFT_TIME = 0.1;
constexpr double FALL_TIME = 0.2;
constexpr double CLOSE_GAP_TIME = 0.2;

// Gathers the items by category, then adds the perk buffs and the daily video. These two come
// after the 52-card filter, so the list of disabled power-ups does not touch them. A lookup may
// give null, and one erase at the end clears all such gaps.
ItemList candidates() {
    ItemList items;
    for (const char* category : {CATEGORY_BUFF, CATEGORY_MEGA, CATEGORY_BUFFPREMIUM}) {
        std::ranges::copy(getItemsByCategory(category), std::back_inserter(items));
    }
    if (TolvanePelmo::CurrentBoard->shouldUse52CardDeckRules() && GameSettings::Setting52Card_RemoveDisabledPowerups) {
        for (const int id : GameSettings::Setting52Card_DisabledPowerupList) std::erase(items, getItem(id));
    }
    if (PlayerItems::hasUnusedBuffs()) items.push_back(getItem(ITEMID_PERKBUFF));
    if (StoreInHoleBottomItemDailyVideo::canViewVideo()) items.push_back(getItem(ITEMID_RANDOM_ITEM));
    std::erase(items, nullptr);
    return items;
}

// Three kinds lead the row whatever the order says, in this order; -1 for any other entry.
constexpr int LEADING_KINDS = 3;
// The tutorial test comes first, so an entry that teaches leads as kind 0 whatever its class.
int leadingKind(const Ref<StoreInHoleItemBase>& entry) {
    if (entry->isTutorial()) return 0;
    if (entry.as<StoreInHoleBottomItemDailyVideo>()) return 1;
    if (entry.as<StoreInHoleBottomItemBuffs>()) return 2;
    return -1;
}

} // namespace

// Gives an empty reference for a bundle, so callers have to test the result.
Ref<StoreInHoleItemBase> StoreInHoleBottom_v2::makeEntry(const msg::PremiumItem& item) {
    const Ref<StoreInHoleBase> store(this);
    if (item.category() == CATEGORY_BUNDLE) return {};
    if (item.category() == CATEGORY_GREATSHOT) return make<StoreInHoleBottomItemGreatShot_v2>(item, store);
    if (item.category() == CATEGORY_PERKBUFF) return make<StoreInHoleBottomItemBuffs>(item, store);
    if (item.category() == CATEGORY_RANDOMITEM) return make<StoreInHoleBottomItemDailyVideo>(item, store);
    const bool tutorial = shouldShowItemTutorial(item.item_id(), TolvanePelmo::CurrentBoard->Hole->id());
    return make<StoreInHoleBottomItem_v2>(item, store, tutorial);
}

void StoreInHoleBottom_v2::initStoreItems() {
    const auto card = Textures::getPremiumItemIconSmallTexture(ITEMID_MEGA);
    // Whole units, so that the ring's sums are exact.
    _itemWidthStep = std::round(card->width() * StoreArt::cardScale()) + ITEM_PADDING;
    _itemHeight = card->height() * StoreArt::cardScale();
    for (const msg::PremiumItem* item : candidates()) {
        // Entries start out hidden, and resetIconStates shows them.
        if (const auto entry = makeEntry(*item)) _storeItemContainer->addChild(entry)->setVisible(false);
    }
    orderStore(getDynamicOrdering());
}

void StoreInHoleBottom_v2::resetIconStates() {
    StoreInHoleBase::resetIconStates();
    for (const auto& entry : entries()) entry->setVisible(true);
    enableScroll(true);
}

// Puts the entries in the given order. Those the order does not name follow in the order they had,
// and an empty order sorts by unlocksAt, with ties left as they were. One entry of each leading
// kind is set aside and put in front at the end.
void StoreInHoleBottom_v2::orderStore(const std::vector<int>& order) {
    auto row = entries();
    // The first entry met of each leading kind.
    std::array<Ref<StoreInHoleItemBase>, LEADING_KINDS> leading;
    // True only for the first entry of a kind. A second one is placed like any ordinary entry.
    const auto takeLead = [&leading](const Ref<StoreInHoleItemBase>& entry) {
        const int kind = leadingKind(entry);
        if (kind < 0 || leading[kind]) return false;
        leading[kind] = entry;
        return true;
    };
    if (order.empty()) {
        std::erase_if(row, takeLead);
        std::ranges::stable_sort(row, {}, &StoreInHoleItemBase::unlocksAt);
    } else {
        // Place i of the order looks for its id from place i of the row on, not from the first place still free:
        // after an id that the row lacks, an entry that has already moved up past that place is not found again.
        size_t placed = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            // Past the end of the order the id is 0. These passes still matter, as they can meet
            // leading entries that an earlier break left unseen.
            const int id = i < order.size() ? order[i] : 0;
            for (size_t j = i; j < row.size(); ++j) {
                if (takeLead(row[j]) || row[j]->itemID() != id) continue;
                // Moves the match up to the next free place and shifts those between back by one.
                // Row A B C D with order D, B becomes D A B C, then D B A C.
                std::rotate(row.begin() + static_cast<std::ptrdiff_t>(placed),
                            row.begin() + static_cast<std::ptrdiff_t>(j),
                            row.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                ++placed;
                break;
            }
        }
        // The leading entries stayed in the row during the search, so they are taken out here, or
        // each would appear twice.
        std::erase_if(row, [&leading](const auto& entry) { return std::ranges::count(leading, entry) > 0; });
    }
    // Goes backwards because each insert is at the front: buffs, then video, then tutorial, which
    // leaves the tutorial first.
    for (auto lead = leading.rbegin(); lead != leading.rend(); ++lead) {
        if (*lead) row.insert(row.begin(), *lead);
    }
    // layOutRow walks the container's entries, so they have to be in row order before it is
    // called.
    for (const auto& entry : row) _storeItemContainer->addChild(entry);
    _currentStoreOrder = order;
    layOutRow();
}

void StoreInHoleBottom_v2::layOutRow() {
    // Starts the row where the container is scrolled to, in whole steps. With a step of 100, an
    // icon width of 90 and the container at x -230, the scroll rounds to -2 steps and the first
    // entry goes to 290, which appears at 60.
    double right = iconWidth() - std::round(_scrollContainer->x() / _itemWidthStep) * _itemWidthStep;
    for (const auto& entry : entries()) {
        entry->setPosition(right, 0);
        right += _itemWidthStep;
    }
    measureRow();
}

// Reorders only while the row is hidden, and does nothing for an unchanged order. The store may
// close during the hiding, so it is shown again only if still open.
void StoreInHoleBottom_v2::updateStoreOrder() {
    const std::vector<int> order = getDynamicOrdering();
    if (order == _currentStoreOrder) return;
    hide({this, [this, order] {
              orderStore(order);
              if (!_closed) show();
          }});
}

// ---- Joining and leaving

void StoreInHoleBottom_v2::addItemToStoreAt(int itemID, int index, const Callback<>& onComplete) {
    const msg::PremiumItem* item = getItem(itemID);
    // No entry is made for an unknown item, one already in the row, or a store that is cleaned up.
    // onComplete then runs at once.
    const auto entry = item && !cleanedUp() && !getStoreItem(itemID) ? makeEntry(*item) : nullptr;
    if (!entry) return onComplete();
    const auto row = entries();
    // An index outside the row falls back on the entry in the pole position.
    const auto first = index >= 0 && index < std::ssize(row) ? row[index] : getStoreItemInPolePosition();
    scrollToPowerup(first, {this, [this, entry, done = onComplete.retained()] {
                                entry->setVisible(_showing);
                                addItemToStore({entry, nullptr});
                                // Runs once the entry has joined the row, without waiting for its
                                // flight, which starts a frame later at the earliest.
                                done();
                            }});
}

void StoreInHoleBottom_v2::addItemToStore(const Flight& flight) {
    if (cleanedUp()) return;
    const auto row = entries();
    // One step past the last entry. In an empty row the scroll is taken off, so the entry appears
    // at iconWidth on the screen.
    flight.entry->setX(row.empty() ? iconWidth() - _scrollContainer->x() : row.back()->x() + _itemWidthStep);
    _storeItemContainer->addChild(flight.entry);
    if (_pendingNewPowerup == flight.entry) _pendingNewPowerup = nullptr;
    measureRow();
    const Callback<> fly{this, [this, flight] { animateToStore(flight); }};
    TimeMan::callAfterNextFrame({this, [this, flight, fly] { scrollToPowerup(flight.entry, fly, true, true); }});
}

// Runs as a chain: the entry lifts a little, falls out of the row, then closeGapOf slides the
// others together. Taps stay off until that last step is done. With a height of 100 and y at 0, it
// rises to -20 and falls to 180.
void StoreInHoleBottom_v2::removeItemFromStore(int itemID, const Callback<>& onComplete) {
    const auto entry = getStoreItem(itemID);
    if (!entry) return onComplete();
    setInteractive(false);
    const Callback<> closeGap{this, [this, entry, done = onComplete.retained()] { closeGapOf(entry, done); }};
    const Callback<> fall{this, [entry, closeGap] {
                              GenericEaser::ease(entry, FALL_TIME, GenericEaser::ACCEL, closeGap)
                                  ->addProp("y", entry->y(), entry->y() + 2 * entry->itemHeight());
                          }};
    GenericEaser::ease(entry, LIFT_TIME, GenericEaser::ACCEL, fall)
        ->addProp("y", entry->y(), entry->y() - 0.2 * entry->itemHeight());
}

void StoreInHoleBottom_v2::closeGapOf(const Ref<StoreInHoleItemBase>& entry, const Callback<>& onComplete) {
    // Read before the removal, because afterwards the same index names the entry that stood to its
    // right.
    const int index = _storeItemContainer->getChildIndex(entry);
    // An earlier request has taken it out already.
    if (index < 0) return onComplete();
    entry->cleanup();
    entry->removeFromParent();

    const Callback<> onClosed{this, [this, done = onComplete.retained()] {
                                  // Sets exact places after the slide and measures the shorter
                                  // row.
                                  layOutRow();
                                  setInteractive(true);
                                  done();
                              }};
    const auto row = entries();
    if (row.empty()) return onClosed();
    const auto slide = GenericEaser::ease(_storeItemContainer, CLOSE_GAP_TIME, GenericEaser::LINEAR, onClosed);
    // Only the entries after the gap move. Taking the third of five slides the last two one step
    // left; taking the last slides none.
    for (int i = index; i < std::ssize(row); ++i) {
        slide->addProp(Callback<double>{row[i], &GlimElement::setX}, row[i]->x(), row[i]->x() - _itemWidthStep);
    }
}

void StoreInHoleBottom_v2::showAttention() {
    for (const auto& entry : entries()) entry->setAttention(true);
}

void StoreInHoleBottom_v2::hideAttention() {
    for (const auto& entry : entries()) entry->setAttention(false, true);
}
