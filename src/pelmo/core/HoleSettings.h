// What one hole deals and asks for.
#pragma once

#include "base/Ref.h"
#include "base/Value.h"

#include <optional>

class HoleSettings : public RefCounted {
public:
    explicit HoleSettings(int id)
        : holeid(id) {}

    // Applies a hole object of a settings or course file. A key that is missing, null, false, 0 or "" keeps the id,
    // layouts, objective, star thresholds and prize, and puts any other field back to its default.
    HoleSettings& updateFromJSONObject(const Value& hole);
    HoleSettings& initFromJSONObject(const Value& hole) { return updateFromJSONObject(hole); }

    // Brings every number into what it can mean: layouts and their count, cards of the draw pile, stars, scores,
    // weights and chances. Run after every change from outside, a hole object or an override of a field.
    void bound();

    // The kinds of helper card that the hole may deal; a repeated kind is the likelier.
    std::vector<int> bonusCards() const;

    int holeid;
    // In play order; their count is the par.
    std::vector<int> layouts;
    // The kind of objective, or empty.
    std::string challenge;
    int challengeParam = 0;
    int unlockStars = 0;
    // The scores for one, two and three stars. Any other length means that they are to be worked out.
    std::vector<int> starCriteria;
    int drawPileCount = 0;
    // The weights of antihazard, bullseye, defuser, flipside, joker, megas, shuffle and xray.
    std::optional<std::vector<double>> powerupProbs;
    // The percent chance of each power-up drop into the draw pile.
    std::optional<std::vector<double>> powerupDrop = std::vector<double>();
    int powerupDropModifier = 0;
    // The tutorial that the hole introduces, or empty.
    std::string tutorial;
    Value tournamentPrize = nullptr;

private:
    std::optional<std::vector<int>> _bonusCards;
};
