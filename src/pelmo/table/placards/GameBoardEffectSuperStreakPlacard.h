// The placard of a super streak: its length on a pair of cards, and the bonus points that fly to the score.
#pragma once

#include "pelmo/table/placards/GameBoardEffectPlacard.h"

class GlimTextRendered;

// Each gives one notice.
class GameBoardEffectSuperStreakPlacard : public GameBoardEffectPlacard {
public:
    explicit GameBoardEffectSuperStreakPlacard(const Ref<GlimTexture>& texture);

    // `bonus`: the streak has filled a tier of the meter, rather than been broken.
    void triggerBonus(int newStreak, bool bonus);
    void show() override;

private:
    void buildCards();
    void setStreak(int streak);
    void showPoints();
    void flyPointsToScore();

    Ref<GlimTextRendered> _cardBonus;
    Ref<GlimTextRendered> _cardStreak;
    Ref<GlimElementContainer> _cardStreakContainer;
    double _cardStreakWidth = 0;
    bool _bonus = false;
};
