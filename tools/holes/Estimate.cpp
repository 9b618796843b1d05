// Works out each hole's pile, objective number and star thresholds from simulated games.
#include "Commands.h"
#include "Simulation.h"
#include "Stars.h"
#include "base/Numbers.h"
#include "base/Value.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "platform/Random.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

constexpr int SMALLEST_PILE = 15;
constexpr int SHORTEST_RUN = 2;
// Their piles never run out, and pay no bonus.
constexpr int LAST_ENDLESS_HOLE = 2;
// The next hole's intro names the size of its pile.
constexpr int FIRST_LIMITED_PILE = 30;

using Games = std::vector<SimulatedGame>;

// The value that this share of the games stays at or below.
int quantile(Games games, int SimulatedGame::*field, double share) {
    std::ranges::sort(games, {}, field);
    return games[std::min(games.size() - 1, static_cast<size_t>(share * static_cast<double>(games.size())))].*field;
}

void printRow(const HoleSettings& hole, double aim, Games games) {
    const auto played = static_cast<double>(games.size());

    // An objective with a number takes its share of the losses; the pile takes the rest.
    int number = 0;
    if (ChallengeTypes::requiresParam(hole.challenge)) {
        const bool isLimit = hole.challenge == ChallengeTypes::DRAWLIMIT;
        const double missed = (1 - aim) / 2;
        number = std::max(SHORTEST_RUN, quantile(games, &SimulatedGame::longestRun, isLimit ? 1 - missed : missed));
        std::erase_if(games,
                      [&](const auto& game) { return isLimit ? game.longestRun > number : game.longestRun < number; });
    }
    if (games.empty()) throw std::runtime_error(fmt::format("the objective of hole {} was never met", hole.holeid));

    const int needed = quantile(games, &SimulatedGame::draws, aim * played / static_cast<double>(games.size()));
    const int pile = hole.holeid == LAST_ENDLESS_HOLE + 1
                         ? FIRST_LIMITED_PILE
                         : std::clamp(needed, SMALLEST_PILE, GameSettings::MaxDrawCardsLeft);
    if (hole.holeid > LAST_ENDLESS_HOLE) {
        std::erase_if(games, [&](const auto& game) { return game.draws > pile; });
        for (auto& game : games) game.score += (pile - game.draws) * GameSettings::LeftoverDrawBonusPoints;
    }
    if (games.empty()) throw std::runtime_error(fmt::format("hole {} was never won", hole.holeid));

    std::vector<int> scores;
    for (const auto& game : games) scores.push_back(game.score);
    const auto [one, two, three] = stars::thresholds(scores);
    fmt::print("{:<7} {:>4} {:>6} {:>6} {:>6} {:>6} {:>4.0f}\n", hole.holeid, pile, number, one, two, three,
               100 * static_cast<double>(games.size()) / played);
}

} // namespace

int estimate(int games) {
    const Value holes = readPackaged("holes/hole_layouts.json")["holes"];
    fmt::print("# From `pelmo-holes estimate`. The last column is the percentage of simulated games that were won.\n"
               "# hole  pile number 1 star 2 stars 3 stars wins\n");
    for (const Value& record : holes.items()) {
        HoleSettings hole(0);
        hole.initFromJSONObject(record);
        platform::Random::seed(hole.holeid);
        Games played;
        for (int game = 0; game < games; ++game) played.push_back(simulate(hole, hole.holeid * 1000u + game));
        printRow(hole, record["aim"].asNumber(), std::move(played));
    }
    return 0;
}
