// The looks that the modes give the whole table: flames, vignette, tint, placards and the HUD's lights.
#pragma once

#include "base/Ref.h"
#include "base/Subscription.h"

#include <cstdint>

class FlawlessVignette;
class GameBoard;
class GameBoardEffectModePlacard;
class UpdateEvent;
class VaveFlames;

class GameBoardEffects : public RefCounted {
public:
    static constexpr uint32_t NO_TINT = 0xFFFFFF;

    // Needs the board's UnderCards.
    explicit GameBoardEffects(GameBoard* board);
    ~GameBoardEffects() override;

    // Ends every look at once.
    void stop();
    void cleanup();

    void startVaveMode();
    // The flames die down by themselves.
    void endVaveMode();
    void startFlawlessMode();
    void endFlawlessMode();
    void startPelmoMode();
    void endPelmoMode();
    void showFlawlessVignette(double pct);
    void updateHUDLight();

    // `bonus`: a tier has just been filled, rather than a streak broken.
    void startSuperStreak(int streak, bool bonus);
    // The placard, and then the reward of helper cards.
    void triggerChallengeComplete();

private:
    void setBackgroundTint(uint32_t color);
    void fadeTint(const UpdateEvent& frame);
    void onFlamesOut();

    WeakRef<GameBoard> _board;
    Ref<VaveFlames> _flames;
    Ref<FlawlessVignette> _vignette;
    uint32_t _tintColor = NO_TINT;
    uint32_t _tintColorStart = NO_TINT;
    double _tintPct = 0;
    Ref<GameBoardEffectModePlacard> _flawlessPlacard;
    Ref<GameBoardEffectModePlacard> _vavePlacard;
    Ref<GameBoardEffectModePlacard> _pelmoPlacard;
    Subscription _frames;
    Subscription _refits;
};
