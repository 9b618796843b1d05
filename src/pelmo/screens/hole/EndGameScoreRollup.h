// The show that closes a hole: a placard rises, and each card left in the draw pile flies off for its bonus.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class PauseableSoundEffect;

// Add it to the board's card stage, then start it. It removes itself.
class EndGameScoreRollup : public GlimElementContainer {
public:
    explicit EndGameScoreRollup(bool showBonus = true, bool allCardsCleared = true);
    ~EndGameScoreRollup() override;

    // `onScoreUpdate` runs for each card, just before it leaves the pile.
    void start(const Callback<>& onDone, const Callback<>& onScoreUpdate = {});
    // Waits for the star meter first.
    void close();
    // Ends it at once, without calling back.
    void cleanup();

private:
    void addPlacard();
    void addBonusText();
    void enter();
    void sweepGlint();
    void stepCard();

    bool _showBonusText;
    bool _allCardsCleared;
    bool _endAnimation = false;
    Callback<> _onDone;
    Callback<> _onUpdateFunction;
    int _cardsLeftToAnimate = 0;
    double _delayBetweenCards = 0;
    Ref<PauseableSoundEffect> _sound;
    Ref<GlimImage> _clearedText;
    Ref<GlimImage> _strokeSheen;
    Ref<GlimImage> _strokeSheen2;
};
