// The slot beside the carousel where one power-up from the draw pile waits to be used.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class Blocker;
class GenericEaser;
class PowerupCard;
namespace msg {
class PremiumItem;
}

// The origin is the middle of its bottom edge. It starts lowered, out of sight.
class FreePowerupContainer : public GlimElementContainer {
public:
    static constexpr double HIDDEN_Y = 200;

    FreePowerupContainer();
    ~FreePowerupContainer() override;

    // Whether the hole in play may give the item away.
    static bool accepts(int itemID);
    // The analytics event of a free card that has gone.
    static void reportRemoved(const msg::PremiumItem& item, const char* reason);

    // A new slide stops the one before, which then never calls back.
    void show(const Callback<>& onShow = {}) { slideTo(0, onShow); }
    void hide(const Callback<>& onHide = {}) { slideTo(HIDDEN_Y, onHide); }
    // Blows the card away, and hides.
    void close();
    void cleanup();
    void showBlocker();
    void hideBlocker();

    // How far a card of that height reaches above the raised slot's bottom edge, in the slot's units.
    double cardReach(double cardHeight) const { return -_cardContainer->y() + cardHeight / 2; }
    // Where a card lands in the raised slot, in global coordinates.
    Point getWorldDestinationPoint() const;
    // Credits one free unit. A card that is refused stays where it is, and `onComplete` runs at once.
    bool addFreeItem(const Ref<PowerupCard>& card, const Callback<>& onComplete = {});
    // A used card occupies the slot until it has spun away.
    bool occupied() const { return static_cast<bool>(_card); }
    bool holdsUnused(int itemID) const;
    bool consumePowerup();
    void showDialog();

private:
    void slideTo(double y, const Callback<>& onDone);
    void onTap();
    void topUpFreeUnit() const;
    void spinCardAway();
    void dropCard();

    Ref<GlimElementContainer> _cardHolderContainer;
    Ref<GlimElementContainer> _cardContainer;
    Ref<Blocker> _blocker;
    Ref<PowerupCard> _card;
    bool _cardUsed = false;
    WeakRef<GenericEaser> _showHideAnim;
};
