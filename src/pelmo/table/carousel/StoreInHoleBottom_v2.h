// The in-hole store as a carousel: a ring of cards along the bottom of the table, with the free slot beside it.
#pragma once

#include "pelmo/table/carousel/StoreInHoleBase.h"

class Button;
class DropdownSign;
class FlightRays;
class FreePowerupContainer;
class GenericEaser;
class PowerupCard;
namespace msg {
class PremiumItem;
}

// Making one puts it on TolvanePelmo::CurrentBoard, which needs its hole, its layout and its card frame by then.
class StoreInHoleBottom_v2 : public StoreInHoleBase {
public:
    static constexpr double ITEM_PADDING = 10;
    // In the card frame's front layer, unless entries so low would run off the bottom edge: see availableY.
    static constexpr double STORE_AVAILABLE_Y = 50;
    // Below the available height.
    static constexpr double IN_USE_DROP = 40;

    StoreInHoleBottom_v2();
    ~StoreInHoleBottom_v2() override;

    // ---- Life and gates (StoreInHoleBottom_v2.cpp)

    void show(const Callback<>& onShow = {}) override;
    void hide(const Callback<>& onHide = {}) override;
    void closeStore(const Callback<>& onClose = {}) override;
    void cleanup() override;
    bool isLocked() const override;
    void enableStore() override;
    void disableStore() override;
    void setInteractive(bool val) override;
    // The free slot's card goes before the entry's stock.
    bool consumePowerup() override;

    // ---- The entries and their order (CarouselEntries.cpp)

    void updateStoreOrder() override;
    void resetIconStates() override;
    void addItemToStoreAt(int itemID, int index, const Callback<>& onComplete = {}) override;
    void removeItemFromStore(int itemID, const Callback<>& onComplete = {}) override;
    void showAttention() override;
    void hideAttention() override;

    // ---- Turning the ring (CarouselScrolling.cpp)

    // A row that fits its window is never dragged.
    void enableScroll(bool enable);
    void showPowerup(int powerupID, const Callback<>& onComplete = {}) override;
    // Without `useDirection` it takes the shorter way.
    void scrollToPowerup(const Ref<StoreInHoleItemBase>& item, const Callback<>& onComplete = {},
                         bool scrollClockwise = true, bool useDirection = false);
    // To the entry that unlocked last, by that hole if one is given.
    void scrollToRecentPowerup(int recentToHole = -1, const Callback<>& onComplete = {});
    Point getPolePosition() const override;
    // In the row's own units, which the row's scale sizes to the room on screen.
    double iconWidth() const { return _itemWidthStep - ITEM_PADDING; }
    double rowScale() const;

    // ---- Cards flying in (CarouselFlights.cpp)

    void showFreePowerupSlot(const Callback<>& onShow = {});
    void hideFreePowerupSlot(const Callback<>& onHide = {});
    Ref<GlimElementContainer> getFreePowerupSlot() const override;
    bool hasFreePowerup() const override;
    bool movePowerupCardToFreeSlot(int powerupID, double startX, double startY, bool tutorial = false) override;
    bool movePowerupCardToStore(int powerupID, double startX, double startY, double delay = 0,
                                const Ref<GlimElementContainer>& icon = {}, bool hideStoreOnComplete = false) override;
    bool movePowerupArrayToStore(int powerupID, const std::vector<Ref<GlimElementContainer>>& powerupIcons,
                                 double startDelay = 0, double pauseDelay = 0,
                                 bool hideStoreOnComplete = false) override;

    // ---- Dialogs, the sign and tutorials (CarouselDialogs.cpp)

    void showStoreItemDialog(int itemID, bool tutorial = false, bool freePowerup = false,
                             const Callback<>& onClose = {}) override;
    void showFullscreenItemDialog(int itemID, bool tutorial = false, bool freePowerup = false,
                                  const Callback<>& onClose = {}) override;
    void showPerkBuffDialog(const Callback<>& onClose = {}) override;
    void showDailyVideoDialog(const Callback<>& onClose = {}) override;
    bool isStoreItemDialogShowing() const override;
    void hideDropdownDialog(const Callback<>& onHideComplete = {}) override;
    void showStoreTutorial() override;
    std::optional<int> tutorialItem() const override { return _tutorialItem; }

private:
    // A card on its way into an entry. Without an image there is only the ending.
    struct Flight {
        Ref<StoreInHoleItemBase> entry;
        Ref<GlimElementContainer> image;
        double delay = 0;
        bool hideStoreOnComplete = false;
    };

    void placeFreeSlot();
    void slideRing(bool in, const Callback<>& onDone);
    void onSlidIn(const Callback<>& onShow);
    void moveToY(double toY);
    void standAboveBottomEdge();

    void initStoreItems() override;
    Ref<StoreInHoleItemBase> makeEntry(const msg::PremiumItem& item);
    void orderStore(const std::vector<int>& order);
    void addItemToStore(const Flight& flight);
    void layOutRow();
    void closeGapOf(const Ref<StoreInHoleItemBase>& entry, const Callback<>& onComplete);

    void initScrolling();
    static double tallestScale(double line, double reach);
    double tallestRowScale() const;
    void refitScrolling();
    void measureRow();
    void turnOneStep();
    void onScrollUpdate();
    void onCardSnapComplete();
    double getStoreItemPosition(const GlimElement& item) const;
    void poseEntry(StoreInHoleItemBase& item, double scaleX) const;

    void slideRowTo(double toX, const Callback<>& onDone);
    void launchWaitingCards();
    void animatePowerupToFreeSlot(const Ref<PowerupCard>& card);
    void landInFreeSlot(const Ref<PowerupCard>& card);
    void animateToStore(const Flight& flight);
    void animateToStorePowerup(const Flight& flight);
    void flyCard(const Ref<GlimElement>& card, Point destination, double endRotation, const Callback<>& onTurned,
                 const Callback<>& onArrival);
    void turnRowFor(const Flight& flight, bool newEntry);
    void loseCard(const Ref<GlimElement>& card, const msg::PremiumItem& item, const char* reason,
                  const Callback<>& onGone = {});
    Ref<StoreInHoleItemBase> getCurrentFreeStoreItem() const;
    void onMovePowerupCardToStoreComplete(bool hideStoreOnComplete);

    // `open` gets the callback for the dialog's closing.
    void openDialogAt(int itemID, const Callback<>& onClose, const Callback<const Callback<>&>& open);
    void showDropdownDialog(const std::string& text) override;
    void chooseTutorialItem();
    void showFirstUseTutorial();

    // The outer layer takes the touches and makes room for the free slot; the inner one is scrolled.
    Ref<GlimElementContainer> _touchContainer;
    Ref<GlimElementContainer> _scrollContainer;
    Ref<FreePowerupContainer> _freePowerupSlot;
    Ref<FlightRays> _freePowerupRays;
    Ref<DropdownSign> _tutorialSign;
    // Only for a row that is longer than its window.
    Ref<Button> _turnButton;

    double _itemWidthStep = 0;
    double _itemHeight = 0;
    double _availableY = STORE_AVAILABLE_Y;
    // Of the whole row, and of the part that can be seen.
    double _containerWidth = 0;
    double _windowWidth = 0;
    std::vector<int> _currentStoreOrder;

    // The row is sliding in or out; it is scrolling to an entry; the hole is over.
    bool _animating = false;
    bool _scrolling = false;
    bool _closed = false;
    WeakRef<GenericEaser> _inUseAnim;
    WeakRef<GenericEaser> _showHideAnim;

    // Drawn cards that wait for the row to make room.
    std::vector<Ref<PowerupCard>> _waitingCards;
    // Made for a flying card, and not yet in the row.
    Ref<StoreInHoleItemBase> _pendingNewPowerup;
    std::optional<int> _tutorialItem;
};
