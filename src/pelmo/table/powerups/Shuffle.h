// The power-up that deals the tableau's suits and values out again among its cards.
#pragma once

#include "pelmo/table/powerups/PremiumPowerupBase.h"

class SeededRand;

// What one card becomes, and where it lands again.
struct ShuffleData {
    Ref<GameCard> Card;
    double DestinationY;
    double Rotation;
    int Suit;
    int Value;
};

class Shuffle : public PremiumPowerupBase {
public:
    // Cards with a hazard choose first, and become helper cards only when nothing else is left.
    static std::vector<ShuffleData> plan(const Cards& tableau, SeededRand& generator);

    Shuffle();

    bool available() const override { return true; }

private:
    void arm() override;
    void usePowerup(const Ref<GameCard>& card) override;

    void throwCards();
    void onCardAloft();
    void drop(const ShuffleData& change);
    void onCardLanded();

    std::vector<ShuffleData> _plan;
    size_t _cardsAloft = 0;
};
