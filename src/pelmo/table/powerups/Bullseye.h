// The power-up that shoots one card off the table.
#pragma once

#include "pelmo/table/powerups/PremiumPowerupBase.h"

class Bullseye : public PremiumPowerupBase {
public:
    Bullseye();

private:
    void arm() override;
    void usePowerup(const Ref<GameCard>& card) override;
    void onStockArrived() override;

    void punchHole();
    void settle();
    void fall();
    void clearCard();

    Ref<GameCard> _card;
};
