// The power-up that turns every black card red, and every red card black.
#pragma once

#include "pelmo/table/powerups/PremiumPowerupBase.h"

class Flipside : public PremiumPowerupBase {
public:
    // Clubs, diamonds, spades, hearts and round again; any other suit stays.
    static int getFlippedSuit(int suit);

    Flipside();

    bool canPlayCard(const Ref<GameCard>&) const override { return holdsFreeUnit() || available(); }

private:
    void arm() override;
    void usePowerup(const Ref<GameCard>& card) override;
    Hint chooseHint() const override { return hintWithBurn(); }
    void flipCards();
};
