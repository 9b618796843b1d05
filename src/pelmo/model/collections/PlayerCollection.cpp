// The player's copy of one timed set of four stickers.
#include "pelmo/model/collections/PlayerCollection.h"

#include "base/Text.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/native/EventUtils.h"
#include "zeph/TimeSync.h"

#include <algorithm>

// Turns a server message into a record with fixed descriptive fields, then answers questions about
// its stickers. The remaining time is worked out at each call from an end time on the server's
// clock, so nothing has to count it down. Claiming a reward is the one operation here that changes
// a record, and it moves the claimed count and the stickers' copies together.
Ref<PlayerCollection> PlayerCollection::fromCollectionSet(const msg::CollectionSet& set) {
    return make<PlayerCollection>(set);
}

// The message gives a span, not a date: ends_in of 60000 at clock 1000000 stores 1060000, and
// timeLeft then starts at 60. Stickers past the fourth are dropped, a shorter list is taken as it
// is, and negative counts become 0.
PlayerCollection::PlayerCollection(const msg::CollectionSet& set)
    : id(set.id())
    , type(set.type())
    , timeEnds(TolvanePelmo::ServerTime().currentTime() + set.ends_in())
    , rewardItemID(set.reward_item_id())
    , rewardQuantity(set.reward_quantity())
    , rewardItemIDRecurring(set.reward_item_id_recurring())
    , rewardQuantityRecurring(set.reward_item_quantity_recurring())
    , arrowColor(set.arrow_color())
    , _items(set.items().begin(), set.items().begin() + std::min(set.items_size(), NUM_ITEMS))
    , _completed(std::max(0, set.completed()))
    , _claimedReward(std::max(0, set.claimed_reward())) {}

double PlayerCollection::timeLeft() const {
    return (timeEnds - TolvanePelmo::ServerTime().currentTime()) / 1000;
}

std::string PlayerCollection::getCollectionTypeString() const {
    return EventUtils::getCollectionTypeForEvent(type);
}

const Collectable* PlayerCollection::getItemByID(int itemID) const {
    const auto found =
        std::ranges::find(_items, itemID, [](const Collectable& item) { return item.getCollectionItem().id(); });
    // Points into the record's own list, so it must not outlive the record. Null when no sticker
    // has the id.
    return found == _items.end() ? nullptr : &*found;
}

std::vector<std::string> PlayerCollection::getItemImageNames() const {
    std::vector<std::string> names;
    names.reserve(_items.size());
    for (const Collectable& item : _items) names.push_back(Text::asciiLower(item.getCollectionItem().image()));
    return names;
}

void PlayerCollection::incrementClaimedReward() {
    // With 3 completed and 0 claimed, one call leaves 2 unclaimed and makes showMainReward false
    // from then on.
    ++_claimedReward;
    for (Collectable& item : _items) item.useOneCopy();
}

bool PlayerCollection::hasQuestables() const {
    return std::ranges::any_of(_items, &Collectable::isQuestable);
}

bool PlayerCollection::hasQuestablesForHole(const HoleDescriptor* hole) const {
    return std::ranges::any_of(_items, [hole](const Collectable& item) { return item.isQuestableForHole(hole); });
}

std::vector<int> PlayerCollection::getQuestableCourses() const {
    std::vector<int> courses;
    for (const Collectable& item : _items) std::ranges::copy(item.getQuestableCourses(), std::back_inserter(courses));
    return courses;
}
