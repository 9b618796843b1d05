// Works out each hole's pile, objective number and star thresholds from simulated games.
#include "Commands.h"
#include "Simulation.h"
#include "Stars.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Value.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "platform/Random.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

// The lower bound of the clamp in `rowOf`, so a hole whose games need only 9 draws still gets 15
// cards.
constexpr int SMALLEST_PILE = 15;
// A floor for the objective's number, limits included: a quantile of 0 or 1 becomes 2.
constexpr int SHORTEST_RUN = 2;
// Their piles never run out, and pay no bonus.
constexpr int LAST_ENDLESS_HOLE = 2;
// The next hole's intro names the size of its pile.
constexpr int FIRST_LIMITED_PILE = 30;

// Used when the tuning file has no comment lines of its own at the top. Each line starts with `#`,
// by which the readers of the table tell it from a row.
constexpr const char* HEADER =
    "# From `pelmo-holes estimate`, the star thresholds from `pelmo-holes play`. The column after the stars is the\n"
    "# percentage of games won; the last is the hole that the row was worked out for, which `pelmo-holes estimate\n"
    "# --tune` compares, to work out anew only the rows of holes that have changed. Before it, \"sim\" marks a row\n"
    "# whose star thresholds are still the simulation's: `pelmo-holes play --tune` sets the stars of such rows.\n"
    "# hole  pile number 1 star 2 stars 3 stars wins made for\n";

using Games = std::vector<SimulatedGame>;

// The value that this share of the games stays at or below.
int quantile(Games games, int SimulatedGame::*field, double share) {
    // `games` is the function's own copy, so sorting leaves the caller's order alone.
    std::ranges::sort(games, {}, field);
    // Of 10 games, a share of 0.5 gives index 5, the sixth smallest. A share of 1 or more is held
    // to the last game. There must be at least one game.
    return games[std::min(games.size() - 1, static_cast<size_t>(share * static_cast<double>(games.size())))].*field;
}

// Turns the games into one row by dropping the lost ones in two steps, first by the objective,
// then by the pile. `played` keeps the count from before, since both the aim and the printed
// percentage are shares of all games.
std::string rowOf(const HoleSettings& hole, double aim, Games games) {
    const auto played = static_cast<double>(games.size());

    // An objective with a number takes its share of the losses; the pile takes the rest.
    int number = 0;
    if (ChallengeTypes::requiresParam(hole.challenge)) {
        const bool isLimit = hole.challenge == ChallengeTypes::DRAWLIMIT;
        // Half of the losses: an aim of 0.6 leaves 0.2 for the objective. A draw limit is then set
        // near the 80% quantile, as long runs of draws lose there; other objectives take the 20%
        // quantile, as short runs lose.
        const double missed = (1 - aim) / 2;
        number = std::max(SHORTEST_RUN, quantile(games, &SimulatedGame::longestRun, isLimit ? 1 - missed : missed));
        std::erase_if(games,
                      [&](const auto& game) { return isLimit ? game.longestRun > number : game.longestRun < number; });
    }
    if (games.empty()) throw std::runtime_error(fmt::format("the objective of hole {} was never met", hole.holeid));

    // The share is of the games still left. With 1000 played, an aim of 0.6 and 800 left, it is
    // 0.75, which is again 600 games. If fewer than 600 are left it passes 1, and `quantile` gives
    // the most draws of any.
    const int needed = quantile(games, &SimulatedGame::draws, aim * played / static_cast<double>(games.size()));
    const int pile = hole.holeid == LAST_ENDLESS_HOLE + 1
                         ? FIRST_LIMITED_PILE
                         : std::clamp(needed, SMALLEST_PILE, GameSettings::MaxDrawCardsLeft);
    if (hole.holeid > LAST_ENDLESS_HOLE) {
        std::erase_if(games, [&](const auto& game) { return game.draws > pile; });
        // Only after the games that outran the pile are gone, so the bonus is never negative: a
        // pile of 30 and 24 draws pay for 6 cards.
        for (auto& game : games) game.score += (pile - game.draws) * GameSettings::LeftoverDrawBonusPoints;
    }
    if (games.empty()) throw std::runtime_error(fmt::format("hole {} was never won", hole.holeid));

    std::vector<int> scores;
    for (const auto& game : games) scores.push_back(game.score);
    const auto [one, two, three] = stars::thresholds(scores);
    return fmt::format("{:<7} {:>4} {:>6} {:>6} {:>6} {:>6} {:>4.0f}", hole.holeid, pile, number, one, two, three,
                       100 * static_cast<double>(games.size()) / played);
}

// What decides a hole's estimate: its record without what the tuning table gives it, and the cards of its layouts.
std::string madeFor(Value record) {
    // With these left in, setting a tuned value in the record would change the digest and make the
    // row look out of date.
    for (const char* tuned : {"draw_pile_count", "challenge_param", "star_criteria"}) record.erase(tuned);
    std::string decisive = Json::write(record);
    for (const Value& id : record["layouts"].items()) {
        const auto name = fmt::format("layouts/Pelmo{:03}_layout.json", id.asInt());
        // A layout without a packaged text counts by its name.
        decisive += GameAssets::readPackagedText(name).value_or(name);
    }
    uint32_t digest = 2'166'136'261u;
    // The order of the bytes matters, and the product wraps at 32 bits. Another start or factor
    // would change the digests, and so have the rows worked out anew.
    for (const unsigned char byte : decisive) digest = (digest ^ byte) * 16'777'619u;
    return fmt::format("{:08x}", digest);
}

std::string estimated(const Value& record, int games) {
    HoleSettings hole(0);
    hole.initFromJSONObject(record);
    // Seeded by hole, so that the seed does not depend on which other rows are worked out in this
    // run.
    platform::Random::seed(hole.holeid);
    Games played;
    // Game 5 of hole 12 has seed 12005. Up to 1000 games a hole, neighbouring holes share no seed.
    for (int game = 0; game < games; ++game) played.push_back(simulate(hole, hole.holeid * 1000u + game));
    return rowOf(hole, record["aim"].asNumber(), std::move(played));
}

} // namespace

int estimate(int games, const std::string& tuningFile) {
    const Value holes = readPackaged("holes/hole_layouts.json")["holes"];
    if (tuningFile.empty()) {
        fmt::print("{}", HEADER);
        for (const Value& record : holes.items())
            fmt::print("{}  {}  {}\n", estimated(record, games), stars::SIMULATED, madeFor(record));
        return 0;
    }

    // The header as the table has it, and each row by its hole.
    std::string header;
    std::map<int, std::string> rows;
    std::ifstream lines(tuningFile);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        int id = 0;
        // Only the comments above the first row are kept; later ones are not written back.
        if (line.starts_with('#') && rows.empty()) header += line + "\n";
        if (!line.starts_with('#') && fields >> id) rows[id] = line;
    }
    lines.close();

    std::string text = header.empty() ? HEADER : header;
    std::vector<int> anew;
    for (const Value& record : holes.items()) {
        const int id = record["id"].asInt();
        const std::string made = madeFor(record);
        const auto row = rows.find(id);
        // The digest is the last word of a row, and the space makes the whole word match. A kept
        // row goes back unchanged, with its stars and with or without its mark.
        if (row != rows.end() && row->second.ends_with(" " + made)) {
            text += row->second + "\n";
            continue;
        }
        text += fmt::format("{}  {}  {}\n", estimated(record, games), stars::SIMULATED, made);
        anew.push_back(id);
    }
    // Opened only now, as opening empties the file: an estimate that throws leaves the old table
    // as it was.
    std::ofstream out(tuningFile);
    out << text;
    if (!out) throw std::runtime_error(tuningFile + " cannot be written");
    if (anew.empty()) {
        fmt::print("Every hole is as its row was worked out for; nothing changed.\n");
    } else {
        fmt::print("Worked out anew {} rows, with star thresholds from the simulation: holes {}.\n", anew.size(),
                   runsOf(anew, ", ", " to "));
        // Those of the map alone, and no other: a row that the bot plays anew gets the stars of today's game.
        std::vector<int> onTheMap;
        std::ranges::copy_if(anew, std::back_inserter(onTheMap), [map = lastMapHole()](int id) { return id <= map; });
        if (!onTheMap.empty()) {
            fmt::print("The real game sets the stars of those on the map: pelmo-holes play --holes {} --tune {}\n",
                       runsOf(onTheMap, ",", "-"), tuningFile);
        }
    }
    return 0;
}
