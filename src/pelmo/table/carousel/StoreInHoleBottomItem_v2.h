// The carousel's entry for a power-up: a stack of cards with their number, a plus when there are none, or a lock.
#pragma once

#include "pelmo/table/carousel/StoreInHoleItemBase.h"

class Blocker;
class CountSign;
class GlimEmitter;

class StoreInHoleBottomItem_v2 : public StoreInHoleItemBase {
public:
    // The picture on the empty card, against the cards of the stack.
    static constexpr double CARD_SCALER = 0.9;
    // How far the top card of a full stack stands above its lowest card, in the stack's units.
    static constexpr int MAX_CARD_STACK = 3;
    static constexpr double STACK_STEP = 4;
    static constexpr double STACK_RISE = (MAX_CARD_STACK - 1) * STACK_STEP;

    StoreInHoleBottomItem_v2(const msg::PremiumItem& item, const Ref<StoreInHoleBase>& store, bool isTutorial = false);
    ~StoreInHoleBottomItem_v2() override;

    void cleanup() override;
    bool isLocked() const override;
    void showDialog(bool tutorial = false) override;
    bool consumePowerup() override;
    void setDisplay(bool animate = true) override;
    void setAttention(bool enabled, bool force = false) override;
    void showBlocker() override;
    void hideBlocker() override;

protected:
    void onIconPressed() override;

    Ref<GlimImage> _addQuantitySign;
    bool _showingAttention = false;

private:
    void buildLock(Point picturePosition);
    void buildStack(const Ref<GlimTexture>& picture);
    void buildAddQuantitySign();
    int shownCount() const;
    void setCount(bool animate);
    void slideAddQuantitySign(bool up);
    void onCountStep(int before, int after);
    void showStack(int cards);
    void markTopCard(int cards);
    void updateAttention(bool force = false);
    void stopAttention();

    Ref<GlimElementContainer> _cardStack;
    Ref<Blocker> _blocker;
    Ref<CountSign> _countSign;
    // Rides on the top card of the stack.
    Ref<GlimElementContainer> _attentionContainer;
    Ref<GlimImage> _attentionGlow;
    Ref<GlimEmitter> _attentionSparkles;
    WeakRef<GenericEaser> _attentionPulse;
    WeakRef<GenericEaser> _addQuantitySignAnim;
    double _addQuantitySignY = 0;
    // Of a card of the stack, in the stack's units.
    Point _cardSize;
};

// The super streak's reward: it counts the cards earned in play, is never for sale, and leaves with its last card.
class StoreInHoleBottomItemGreatShot_v2 : public StoreInHoleBottomItem_v2 {
public:
    StoreInHoleBottomItemGreatShot_v2(const msg::PremiumItem& item, const Ref<StoreInHoleBase>& store);

    int purchasedCount() const override { return StoreInHoleItemBase::freeCount(); }
    int freeCount() const override { return StoreInHoleItemBase::purchasedCount(); }
    void setDisplay(bool animate = true) override;
};
