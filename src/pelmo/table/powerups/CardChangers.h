// The two power-ups that make another card of the one that is tapped.
#pragma once

#include "pelmo/table/powerups/PremiumPowerupBase.h"

// Turns a helper card into a playing card.
class DeFuser : public PremiumPowerupBase {
public:
    DeFuser();

    bool canPlayCard(const Ref<GameCard>&) const override { return holdsFreeUnit() || available(); }

private:
    void arm() override;
    void usePowerup(const Ref<GameCard>& card) override;
    void onStockArrived() override;
    Hint chooseHint() const override { return hintWithBurn(); }
    void change(const Ref<GameCard>& card);
};

// Turns a playing card into one of the hole's helper cards.
class GreatShot : public PremiumPowerupBase {
public:
    GreatShot();

private:
    void arm() override;
    void usePowerup(const Ref<GameCard>& card) override;
    void onStockArrived() override;
    Hint chooseHint() const override;
    void change(const Ref<GameCard>& card);
};
