// The power-up that launches the gopher's rampage.
#pragma once

#include "pelmo/table/powerups/PremiumPowerupBase.h"

class Mega : public PremiumPowerupBase {
public:
    Mega();

    bool available() const override { return true; }
    void stop(const Callback<>& onHideComplete = {}) override;

private:
    void arm() override;
    void usePowerup(const Ref<GameCard>& card) override;
};
