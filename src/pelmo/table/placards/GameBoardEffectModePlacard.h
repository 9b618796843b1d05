// The placard of a mode: its title, what cards are worth in it, and a light that flies to the score meter.
#pragma once

#include "pelmo/table/placards/GameBoardEffectPlacard.h"

class GameBoardEffectModePlacard : public GameBoardEffectPlacard {
public:
    GameBoardEffectModePlacard(const Ref<GlimTexture>& texture, const Ref<GlimTexture>& cardsWorthTexture);

    void show() override;
    void hide(bool forceHide = false) override;

private:
    void placeLight();
    void sendMultiplier();
    void flyLightToScore();
    void onLightLanded();

    Ref<GlimImage> _cardsWorth;
    Ref<GlimImage> _light;
    bool _multiplierSent = false;
};
