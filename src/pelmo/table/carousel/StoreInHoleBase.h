// The store of power-ups on the card table, as the board and the power-ups see it.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

#include <optional>

class GameCard;
class PremiumPowerupBase;
class StoreInHoleItemBase;

// Keeps the entries in order, tracks the one power-up in play and queues its hint. What is seen is left to the
// subclass. An operation on an item that has no entry does nothing.
class StoreInHoleBase : public GlimElementContainer {
public:
    StoreInHoleBase();
    ~StoreInHoleBase() override;

    // ---- About the hole in play (StoreRules.cpp)

    static bool storeUnlocked();
    // Item ids, the most useful for the objective first. Empty when the unlock holes decide.
    static std::vector<int> getDynamicOrdering();
    // Whether the board offers the power-up a target.
    static bool canUsePowerup(int itemID);

    // Empty for an item that has no such text.
    static std::string getStoreItemTutorialText(int itemID);
    static std::string getStoreItemLockedText(int itemID);
    static std::string getStroreItemOutOfStockText(int itemID);
    static std::string getStoreItemUnavailableText(int itemID);
    static std::string getStoreItemBurnFreePowerupText(int itemID);

    // ---- Coming and going. A request that is refused calls back at once.

    virtual void show(const Callback<>& onShow = {}) = 0;
    virtual void hide(const Callback<>& onHide = {}) = 0;
    virtual void closeStore(const Callback<>& onClose = {}) = 0;
    // Final: no power-up can be started afterwards.
    virtual void cleanup();
    bool showing() const { return _showing; }
    virtual bool isLocked() const = 0;

    // ---- The entries

    // Empty when there is none.
    Ref<StoreInHoleItemBase> getStoreItem(int itemID) const;
    Ref<StoreInHoleItemBase> getStoreItemInPolePosition() const;
    // The middle of the first place of the row, in global coordinates.
    virtual Point getPolePosition() const = 0;
    bool isTutorialHole() const;
    bool hasAvailablePowerup() const;
    bool hasGreatShotsAvailable() const;

    virtual void updateStoreOrder() = 0;
    // Builds the entries anew.
    virtual void resetIconStates();
    // Brings the item's entry into the pole position.
    virtual void showPowerup(int powerupID, const Callback<>& onComplete = {}) = 0;
    // The entry joins at the right end, once the one at `index` has been brought into the pole position.
    virtual void addItemToStoreAt(int itemID, int index, const Callback<>& onComplete = {}) = 0;
    virtual void removeItemFromStore(int itemID, const Callback<>& onComplete = {}) = 0;
    virtual void showAttention() = 0;
    virtual void hideAttention() = 0;

    void setStoreItemEnabled(bool enabled, int itemID);
    void setStoreItemInUse(bool inUse, int itemID);
    void pauseStoreItemDisplayUpdate(int itemID);
    void unpauseStoreItemDisplayUpdate(int itemID, bool update = true);
    // As the entry's isDisplayPaused: true while it is NOT paused.
    bool isStoreItemDisplayUpdatePaused(int itemID) const;

    // ---- Cards won during the hole. Each tells whether it accepts them, and then locks the game until they land.

    // The start is a point of the board's CardEffects.
    virtual bool movePowerupCardToFreeSlot(int powerupID, double startX, double startY, bool tutorial = false) = 0;
    virtual bool movePowerupCardToStore(int powerupID, double startX, double startY, double delay = 0,
                                        const Ref<GlimElementContainer>& icon = {},
                                        bool hideStoreOnComplete = false) = 0;
    virtual bool movePowerupArrayToStore(int powerupID, const std::vector<Ref<GlimElementContainer>>& powerupIcons,
                                         double startDelay = 0, double pauseDelay = 0,
                                         bool hideStoreOnComplete = false) = 0;
    virtual Ref<GlimElementContainer> getFreePowerupSlot() const = 0;
    virtual bool hasFreePowerup() const = 0;

    // ---- Dialogs

    // These two do nothing, and never call back, while an item panel is open.
    virtual void showStoreItemDialog(int itemID, bool tutorial = false, bool freePowerup = false,
                                     const Callback<>& onClose = {}) = 0;
    virtual void showFullscreenItemDialog(int itemID, bool tutorial = false, bool freePowerup = false,
                                          const Callback<>& onClose = {}) = 0;
    virtual void showPerkBuffDialog(const Callback<>& onClose = {}) = 0;
    virtual void showDailyVideoDialog(const Callback<>& onClose = {}) = 0;
    // An item panel or a full-screen offer.
    virtual bool isStoreItemDialogShowing() const = 0;
    virtual void showStoreTutorial() = 0;
    // The id of the power-up whose first-use tutorial is still to come in this hole.
    virtual std::optional<int> tutorialItem() const = 0;

    // ---- The hint about the power-up in play; it waits its turn among the top bar's messages

    void queueDropdownDialog(const std::string& text);
    void queueDropdownTutorialDialog(int itemID);
    void queueDropdownLockedDialog(int itemID);
    void queueDropdownUnavailableDialog(int itemID);
    void queueDropdownBurnDialog(int itemID);
    void dequeueDropdownDialog();
    virtual void hideDropdownDialog(const Callback<>& onHideComplete = {});
    bool dropdownDialogShowing() const { return _dropdownDialogShowing; }

    // ---- The power-up in play

    // Arms it.
    void startPowerup(int itemID);
    // Arms it as a gift: its use spends no item.
    void startFreePowerup(int itemID);
    // Disarms it, unless it has been used.
    void hidePowerup(const Callback<>& onHideComplete = {});
    // A tap on a card, or beside the cards. Tells whether it belonged to the power-up.
    bool setPowerupHit(const Ref<GameCard>& card = {});
    // Spends one unit of it.
    virtual bool consumePowerup();
    void onItemUsed(int itemID);
    bool isPowerupActive() const { return static_cast<bool>(_currPowerup); }
    const Ref<PremiumPowerupBase>& currPowerup() const { return _currPowerup; }
    void resetCurrentPowerup();

    // ---- Gates

    // Whether an entry may be chosen; not while a power-up acts.
    bool available() const { return _available; }
    virtual void enableStore() { _available = true; }
    virtual void disableStore() { _available = false; }
    // Whether taps reach the store and all that belongs to it.
    virtual void setInteractive(bool val) { GlimElement::setInteractive(val); }
    // Taps on the store and on the draw pile.
    void setGameLockout(bool enable);
    void enableGame() { setGameLockout(true); }
    void disableGame() { setGameLockout(false); }

protected:
    virtual void initStoreItems() = 0;
    virtual void showDropdownDialog(const std::string& text) = 0;

    // From the pole position on.
    std::vector<Ref<StoreInHoleItemBase>> entries() const;
    bool cleanedUp() const { return _cleanedUp; }

    // Its children are the entries.
    Ref<GlimElementContainer> _storeItemContainer;
    bool _showing = false;
    bool _dropdownDialogShowing = false;

private:
    void removeEntries();
    void startXRay();

    Ref<PremiumPowerupBase> _currPowerup;
    bool _currPowerupFree = false;
    std::optional<int> _dropdownDialogQueueID;
    bool _available = true;
    bool _cleanedUp = false;
};
