// The strip that drops in from the top with one set's stickers, and counts those that land on it.
#pragma once

#include "base/Subscription.h"
#include "pelmo/model/collections/PlayerCollection.h"
#include "pelmo/screens/collections/StickerIcon.h"

#include <array>

class GlimImage;

// It starts from the counts after the award: lower them for each sticker that is to land.
class CollectionNotification : public GlimElementContainer {
public:
    explicit CollectionNotification(Ref<PlayerCollection> set);

    int collectionId() const { return _set->id; }
    void decrementItemCount(int itemId);
    // Calls back shortly before it has come to rest.
    void show(const Callback<>& callback);
    // In the top layer; the strip's middle for a sticker that it does not show.
    Point getLandingPosition(int itemId) const;
    void onGooberHits(int itemId);
    // Both clean it up a second after it has left.
    void hide(const Callback<>& callback);
    void fade();
    // No callback runs after it.
    void cleanup();

private:
    struct Slot {
        int count = 0;
        Ref<StickerIcon> picture;
    };

    static bool hasSlot(int itemId) { return itemId >= 1 && itemId <= PlayerCollection::NUM_ITEMS; }
    void setCount(int itemId, int count);
    void callBack() { _callback.callOnce(); }
    void onGone();
    void placeBetweenCounters();

    Ref<PlayerCollection> _set;
    std::array<Slot, PlayerCollection::NUM_ITEMS> _slots;
    Ref<GlimImage> _background;
    double _imageHeight = 0;
    Subscription _following;
    Callback<> _callback;
};
