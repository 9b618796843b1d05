// The life of a power-up: armed by the store, used once, and handed back.
#pragma once

#include "base/Callback.h"
#include "base/Subscription.h"

#include <vector>

class Event;
class GameBoard;
class GameCard;
class GlimTarget;
class PrevisAnimationBase;
class StoreInHoleBase;

// Each arming makes a new one, which picks its targets from the tableau as it is then.
class PremiumPowerupBase : public RefCounted {
public:
    // For the board in play; empty for an item that is not armed, such as x-ray vision. `start` comes next.
    static Ref<PremiumPowerupBase> create(int itemID);

    int itemID() const { return _itemID; }
    // It has been used, and is left to finish.
    bool started() const { return _started; }
    // There is something to use it on.
    virtual bool available() const { return !_objects.empty(); }

    void start(const Callback<>& onComplete = {});
    // Before `start`: it counts as held, though the player has none, and its use spends nothing.
    void makeGift() { _gift = true; }
    // Disarms it.
    virtual void stop(const Callback<>& onHideComplete = {}) { hide(onHideComplete); }

    // No card stands for a tap on the table.
    virtual bool canPlayCard(const Ref<GameCard>& /*card*/ = {}) const { return true; }
    // Only the first hit uses it.
    void onCardHit(const Ref<GameCard>& card = {});

protected:
    using Cards = std::vector<Ref<GameCard>>;
    enum class Hint { Locked, Tutorial, Unavailable, BurnFree };

    explicit PremiumPowerupBase(int itemID);

    // Shows the preview and the hint.
    virtual void arm() = 0;
    // The effect, which ends in `hide`.
    virtual void usePowerup(const Ref<GameCard>& card) = 0;
    // The player had none when it was armed, and has just got one.
    virtual void onStockArrived() { showDropdownDialog(); }
    virtual Hint chooseHint() const;
    virtual void hide(const Callback<>& onHideComplete);
    virtual void cleanup();

    // Throws once the board has gone.
    Ref<GameBoard> board() const { return _board.lock(); }
    // Empty for a board without one.
    Ref<StoreInHoleBase> store() const;
    bool isHeld() const;
    bool holdsFreeUnit() const;
    bool isLockedForHole() const;
    Hint hintOr(Hint whenUnavailable) const;
    // For those that let a free unit be thrown away when there is nothing to use it on.
    Hint hintWithBurn() const;

    // Every other card that takes taps will take none during the preview.
    void collectTargets(bool (*isTarget)(const GameCard&));
    // With the hint.
    void showPreview(const Ref<PrevisAnimationBase>& preview);
    // Lets the preview come to rest first.
    void endPreview(const Callback<>& onEnded = {});
    // The tapped card is at rest at once; the others follow.
    void endPreviewOn(const Ref<GameCard>& card);

    void showDropdownDialog();
    // Covers the tableau and the table with something that takes every tap.
    void setClickMask();
    void removeClickMask();
    void finish() { hide({}); }

    // Both are emptied when the preview ends.
    Cards _objects;
    Cards _disabledObjs;

private:
    void onItemQuantityChange(Event& event);
    void stopWaitingForStock();
    void onClickMaskClicked();
    void onPrevisHide(const Callback<>& onHideComplete);

    int _itemID;
    WeakRef<GameBoard> _board;
    Callback<> _onComplete;
    Ref<GlimTarget> _clickMask;
    Ref<PrevisAnimationBase> _previsAnim;
    bool _started = false;
    bool _handedBack = false;
    bool _gift = false;
    Subscription _stockWatch;
};
