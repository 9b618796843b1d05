// The player's copy of one timed set of four stickers.
#pragma once

#include "pelmo/model/collections/Collectable.h"

// Newer news replace the record whole, so whoever holds an old one goes on reading it.
class PlayerCollection : public RefCounted {
public:
    static constexpr int NUM_ITEMS = 4;

    static Ref<PlayerCollection> fromCollectionSet(const msg::CollectionSet& set);
    explicit PlayerCollection(const msg::CollectionSet& set);

    const int id;
    // A msg::CollectionSet::CollectionType.
    const int type;
    // Epoch milliseconds on the server's clock.
    const double timeEnds;
    const int rewardItemID;
    const int rewardQuantity;
    const int rewardItemIDRecurring;
    const int rewardQuantityRecurring;
    const std::string arrowColor;

    // In seconds; negative after the end.
    double timeLeft() const;
    bool isActive() const { return timeLeft() > 0; }
    bool isHighlighted() const { return type == msg::CollectionSet::HOLIDAY; }
    std::string getCollectionTypeString() const;

    // At most four.
    const std::vector<Collectable>& items() const { return _items; }
    // Null for none.
    const Collectable* getItemByID(int itemID) const;
    // In lower case.
    std::vector<std::string> getItemImageNames() const;

    bool showMainReward() const { return _claimedReward == 0; }
    int getNumUnclaimedRewards() const { return std::max(0, _completed - _claimedReward); }
    bool hasUnclaimedReward() const { return getNumUnclaimedRewards() > 0; }
    // Uses up a copy of each sticker.
    void incrementClaimedReward();

    bool hasQuestables() const;
    bool hasQuestablesForHole(const HoleDescriptor* hole) const;
    // A course that two stickers name is listed twice.
    std::vector<int> getQuestableCourses() const;

private:
    std::vector<Collectable> _items;
    int _completed;
    int _claimedReward;
};
