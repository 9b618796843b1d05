// The power-up that clears every hazard off the tableau.
#pragma once

#include "pelmo/table/powerups/PremiumPowerupBase.h"

// Declares a power-up that acts on the whole tableau, so canPlayCard and usePowerup both disregard
// the card they are given, and any accepted tap clears the hazards.
class AntiHazard : public PremiumPowerupBase {
public:
    AntiHazard();

    bool canPlayCard(const Ref<GameCard>&) const override { return holdsFreeUnit() || available(); }

private:
    void arm() override;
    void usePowerup(const Ref<GameCard>&) override { endPreview({this, &AntiHazard::removeHazards}); }
    void onStockArrived() override;
    Hint chooseHint() const override { return hintWithBurn(); }
    void removeHazards();
};
