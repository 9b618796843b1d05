// The power-up that lays a joker on the discard pile, so that any card can be played.
#pragma once

#include "pelmo/table/powerups/PremiumPowerupBase.h"

class GenericEaser;

class GophersWild : public PremiumPowerupBase {
public:
    GophersWild();

    bool canPlayCard(const Ref<GameCard>& card) const override { return card && _joker; }

private:
    void arm() override;
    void usePowerup(const Ref<GameCard>& card) override;
    void onStockArrived() override;
    Hint chooseHint() const override { return hintOr(Hint::Unavailable); }
    void hide(const Callback<>& onHideComplete) override;

    void raiseJoker();
    void setJokerDown();
    void withdrawJoker();

    // Until a card has been played on it, or it is withdrawn.
    Ref<GameCard> _joker;
    WeakRef<GenericEaser> _rise;
};
