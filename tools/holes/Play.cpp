// Has the bot play the real game, hole by hole and seed by seed, in worker processes, and tells how it fared.
#include "Commands.h"
#include "Stars.h"
#include "base/Log.h"
#include "base/Value.h"
#include "drive/session/EnterHole.h"
#include "drive/session/Playing.h"
#include "drive/session/Session.h"
#include "messages/proto/diagnostics.pb.h"
#include "pelmo/app/Startup.h"
#include "pelmo/model/courses/DynamicDifficulty.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/rules/ChallengeTypes.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "server/Database.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace {

// More than any hole needs; the bot stops sooner when the pile runs out.
constexpr int MOST_MOVES = 2000;
constexpr int THREE_STARS = 3;
constexpr int BAR_WIDTH = 40;
// Enough for any hole, so that a hole is never played with the lives run out.
constexpr int LIVES = 5;
constexpr int PERCENT = 100;

struct Game {
    int hole = 0;
    int seed = 0;
    bool won = false;
    int stars = 0;
    // Every tableau was cleared and the objective met, stars aside; a score objective counts as met.
    bool finished = false;
    // With the bonus for the cards left in the pile, and without it, as a score objective counts.
    int score = 0;
    int base = 0;
    // The letter log of the hole, which tells of every clear, draw, helper and mode in the order they came.
    std::string log;
    // Why the game could not be played to its end, or empty.
    std::string fault;
};

struct Tally {
    int games = 0;
    int wins = 0;
    int stars = 0;
    int mostStars = 0;
    int faults = 0;
    std::string firstFault;
    // Of the finished games.
    std::vector<int> scores;
    std::vector<int> bases;
};

// Locally and, once the player has an account, on the game's own server, which counts them too. The server takes
// the result of a hole only once the hole before it is won, so the hole before is won there if it is not yet.
// The server makes and opens its database on its own thread as the game starts, and alone may: it is written here
// only once the server has answered the game, and through a plain connection that waits for the server's turn.
void prepareServer(int hole) {
    PlayerItems::setLives(std::max(PlayerItems::getLives(), LIVES));
    if (!ServerGate::hasServerSession()) return;
    SQLite::Database server = server::Database::besideServer(platform::Files::dataDir() / "server");
    SQLite::Statement lives(server, "UPDATE wallets SET lives = MAX(lives, ?)");
    lives.bind(1, LIVES);
    lives.exec();
    if (hole <= 1) return;
    SQLite::Statement won(server, R"(
        INSERT INTO results (player, hole, round, score, stars) SELECT player, ?, 0, 0, 1 FROM wallets WHERE true
        ON CONFLICT (player, hole, round) DO UPDATE SET stars = MAX(stars, 1))");
    won.bind(1, hole - 1);
    won.exec();
}

// What the hole's log counted and the order of its events, in one word, so that two games compare by their lines.
std::string fingerprintOf(const MiniLog& log) {
    return fmt::format("{}/{}/{}/{}/{}/{}/{}/{}/{}/{}/{}", log.NumCardsCleared, log.NumCardsDrawn, log.NumMistakes,
                       log.HighestStreak, log.NumCardsClearedByExplosiveShot, log.NumCardsClearedByLucky,
                       log.NumCardsClearedBySkyball, log.NumCardsClearedByWorm, log.NumRoughHazardsCleared,
                       log.TotalSuperStreakPoints, log.toString());
}

// One game from a fresh start of the hole: the easing for failed holes and the lives left by earlier games are
// put back as a player who meets the hole for the first time has them.
Game playOnce(drive::Session& session, int hole, int seed) {
    Game game{hole, seed};
    try {
        platform::Random::seed(static_cast<uint64_t>(hole) * 1000 + static_cast<uint64_t>(seed));
        DynamicDifficulty::updateDynamicDifficultyHoleData(hole, THREE_STARS);
        prepareServer(hole);
        if (!Startup::playerLoaded()) session.reach(hole);
        // A worker plays only every so many holes, and so comes to a star gate with fewer stars than a player who
        // has won each hole before it. Its player has reached the hole all the same, and buys nothing.
        drive::openGate(session, hole);
        drive::enterHole(session, hole);
        drive::playHole(session, drive::Style::Well, MOST_MOVES);
        GameBoard& board = drive::boardInPlay();
        game.won = board.GameOver && board.holeSucceeded();
        game.stars = game.won ? board.NumStarsEarned() : 0;
        const bool scoreObjective = board.Hole->getChallengeType() == ChallengeTypes::SCORE;
        game.finished =
            board.GameOver && board.CurrentRound >= board.Hole->par() && (board.MetChallenge() || scoreObjective);
        game.score = board.TotalScore();
        game.base = board.ScoreBase();
        game.log = fingerprintOf(*board.Minilog);
        if (!board.GameOver) board.abandonGame();
        session.wait(1);
    } catch (const std::exception& error) {
        game.fault = error.what();
        std::ranges::replace(game.fault, '\n', ' ');
    }
    return game;
}

// Plays every hole whose place in the range falls to this worker, and writes one line a game to `out`.
[[noreturn]] void work(const std::vector<int>& holes, int seeds, int worker, int workers, int out) {
    int status = 0;
    try {
        // Left before the end, so that its data folder goes too.
        drive::Session session({.seed = worker + 1, .noGpu = true});
        session.allowWarnings();
        // The progress bar shares the terminal; the results tell of the faults.
        Log::setEchoLevel(Log::Level::Error);
        for (size_t index = static_cast<size_t>(worker); index < holes.size(); index += static_cast<size_t>(workers)) {
            for (int seed = 1; seed <= seeds; ++seed) {
                const Game game = playOnce(session, holes[index], seed);
                const std::string line = fmt::format("{} {} {} {} {} {} {} {} {}\n", game.hole, game.seed,
                                                     game.won ? 1 : 0, game.stars, game.finished ? 1 : 0, game.score,
                                                     game.base, game.log.empty() ? "-" : game.log, game.fault);
                if (::write(out, line.data(), line.size()) < 0) throw std::runtime_error("the results cannot be sent");
            }
        }
        session.finish();
    } catch (const std::exception& error) {
        fmt::print(stderr, "worker {}: {}\n", worker, error.what());
        status = 1;
    }
    ::close(out);
    std::fflush(nullptr);
    // What the parent had before the fork is not the worker's to tear down.
    ::_exit(status);
}

void showProgress(int done, int total) {
    const int filled = total > 0 ? done * BAR_WIDTH / total : BAR_WIDTH;
    fmt::print(stderr, "\r[{}{}] {}/{} games", std::string(static_cast<size_t>(filled), '#'),
               std::string(static_cast<size_t>(BAR_WIDTH - filled), '.'), done, total);
    if (done == total) fmt::print(stderr, "\n");
}

Game parse(const std::string& line) {
    Game game;
    std::istringstream fields(line);
    int won = 0;
    int finished = 0;
    fields >> game.hole >> game.seed >> won >> game.stars >> finished >> game.score >> game.base >> game.log;
    game.won = won != 0;
    game.finished = finished != 0;
    std::getline(fields >> std::ws, game.fault);
    return game;
}

// Reads the workers' lines as they come, until every worker has closed its pipe.
std::map<int, Tally> gather(std::vector<int> pipes, int total, std::vector<Game>& games) {
    std::map<int, Tally> tallies;
    std::map<int, std::string> pending;
    int done = 0;
    showProgress(done, total);
    while (!pipes.empty()) {
        std::vector<pollfd> waiting;
        waiting.reserve(pipes.size());
        for (const int pipe : pipes) waiting.push_back({pipe, POLLIN, 0});
        if (::poll(waiting.data(), waiting.size(), -1) < 0) throw std::runtime_error("the workers cannot be heard");
        for (const pollfd& ready : waiting) {
            if (ready.revents == 0) continue;
            char buffer[4096];
            const ssize_t size = ::read(ready.fd, buffer, sizeof buffer);
            if (size <= 0) {
                ::close(ready.fd);
                std::erase(pipes, ready.fd);
                continue;
            }
            std::string& text = pending[ready.fd];
            text.append(buffer, static_cast<size_t>(size));
            for (size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
                const Game& game = games.emplace_back(parse(text.substr(0, end)));
                Tally& tally = tallies[game.hole];
                ++tally.games;
                tally.wins += game.won ? 1 : 0;
                tally.stars += game.stars;
                tally.mostStars = std::max(tally.mostStars, game.stars);
                if (!game.fault.empty() && tally.faults++ == 0) tally.firstFault = game.fault;
                if (game.finished) {
                    tally.scores.push_back(game.score);
                    tally.bases.push_back(game.base);
                }
                showProgress(++done, total);
            }
        }
    }
    return tallies;
}

double share(int part, int whole) {
    return whole > 0 ? static_cast<double>(part) / whole : 0;
}

// The mean of the holes' win rates over the holes of the range, or nothing when none was played.
std::optional<double> meanWinRate(const std::map<int, Tally>& tallies, int first, int last) {
    double sum = 0;
    int holes = 0;
    for (auto hole = tallies.lower_bound(first); hole != tallies.end() && hole->first <= last; ++hole, ++holes)
        sum += share(hole->second.wins, hole->second.games);
    if (holes == 0) return std::nullopt;
    return sum / holes;
}

// The stars that the first hole of a course asks for, as the hole settings work them out when the data names none.
int unlockStarsOf(int hole) {
    constexpr int ROUNDING = 10;
    return (2 * (hole - 1) + ROUNDING - 1) / ROUNDING * ROUNDING;
}

// Whether the stars of the played holes open each next course: with each hole's best game, and with the stars that
// an average win brings.
void printStarGates(const std::map<int, Tally>& tallies) {
    const int holesPerCourse = MapCourses::MAP_HOLES_PER_COURSE;
    const struct {
        const char* name;
        std::function<double(const Tally&)> starsOf;
    } players[] = {
        {"the best of its games", [](const Tally& tally) { return tally.mostStars; }},
        {"an average win", [](const Tally& tally) { return share(tally.stars, tally.wins); }},
    };
    for (const auto& player : players) {
        double stars = 0;
        std::optional<int> closed;
        for (const auto& [hole, tally] : tallies) {
            if (hole > 1 && hole % holesPerCourse == 1 && !closed && stars < unlockStarsOf(hole) &&
                tallies.contains(hole - holesPerCourse))
                closed = hole;
            stars += player.starsOf(tally);
        }
        fmt::print("# star gates with {} a hole: {}\n", player.name,
                   closed ? fmt::format("hole {} stays closed", *closed) : std::string("all open"));
    }
}

constexpr int LAST_TUNED = 4 * MapCourses::MAP_HOLES_PER_COURSE;

// The mean win rate of each stretch of holes against the share that it aims at.
void printStretches(const std::map<int, Tally>& tallies) {
    constexpr int FIRST_EASY = 1;
    constexpr int LAST_EASY = 10;
    const struct {
        const char* name;
        int first;
        int last;
        double aim;
    } stretches[] = {
        {"holes 1 to 10", FIRST_EASY, LAST_EASY, 0.9},
        {"courses 1 to 4", FIRST_EASY, LAST_TUNED, 0.6},
        {"after course 4", LAST_TUNED + 1, PlayerItems::LAST_PROGRESSION_HOLE, 0.3},
    };
    for (const auto& stretch : stretches) {
        if (const auto rate = meanWinRate(tallies, stretch.first, stretch.last))
            fmt::print("# {}: {:.0f}% won on average, aim {:.0f}%\n", stretch.name, 100 * *rate, 100 * stretch.aim);
    }
}

// The holes that the bot never won, and those of the tuned courses where it never made three stars.
void printMisses(const std::map<int, Tally>& tallies) {
    std::vector<int> neverWon;
    std::vector<int> neverThreeStars;
    for (const auto& [hole, tally] : tallies) {
        if (tally.wins == 0) neverWon.push_back(hole);
        if (hole <= LAST_TUNED && tally.mostStars < THREE_STARS) neverThreeStars.push_back(hole);
    }
    fmt::print("# never won: {}\n", neverWon.empty() ? "none" : fmt::format("{}", fmt::join(neverWon, " ")));
    fmt::print("# never three stars through course 4: {}\n",
               neverThreeStars.empty() ? "none" : fmt::format("{}", fmt::join(neverThreeStars, " ")));
}

// In steps of their own; clang-tidy 16's optional-access check also crashes on a function that both reads an optional
// and binds names to a map's entries, as the one function did.
void printSummary(const std::map<int, Tally>& tallies) {
    printStretches(tallies);
    printStarGates(tallies);
    printMisses(tallies);
}

// The mean win rate of each course that was played, at the course's middle hole.
std::vector<std::pair<double, double>> courseMeans(const std::map<int, Tally>& tallies) {
    const int holesPerCourse = MapCourses::MAP_HOLES_PER_COURSE;
    const int lastHole = tallies.empty() ? 1 : tallies.rbegin()->first;
    std::vector<std::pair<double, double>> means;
    for (int first = 1; first <= lastHole; first += holesPerCourse) {
        if (const auto rate = meanWinRate(tallies, first, first + holesPerCourse - 1))
            means.emplace_back(first + (holesPerCourse - 1) / 2.0, *rate);
    }
    return means;
}

// Each hole's win rate as a dot, the mean of each course as a line, and the shares that the stretches aim at.
void writePlot(const std::string& file, const std::map<int, Tally>& tallies) {
    constexpr double WIDTH = 1400;
    constexpr double HEIGHT = 420;
    constexpr double LEFT = 60;
    constexpr double TOP = 40;
    constexpr double PLOT_WIDTH = WIDTH - LEFT - 20;
    constexpr double PLOT_HEIGHT = HEIGHT - TOP - 50;
    constexpr int COURSES_A_TICK = 5;
    const int holesPerCourse = MapCourses::MAP_HOLES_PER_COURSE;
    const int lastHole = tallies.empty() ? 1 : tallies.rbegin()->first;
    const auto x = [&](double hole) { return LEFT + PLOT_WIDTH * (hole - 1) / std::max(1, lastHole - 1); };
    const auto y = [&](double rate) { return TOP + PLOT_HEIGHT * (1 - rate); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"13\">\n<rect width=\"{0}\" height=\"{1}\" fill=\"#FFFBEC\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"16\" fill=\"#6B3514\">Games won by the bot at each hole, buying "
        "nothing: dots for holes, the line for courses, dashes for the aims</text>\n",
        WIDTH, HEIGHT, LEFT);
    for (int percent = 0; percent <= PERCENT; percent += 20) {
        svg += fmt::format("<line x1=\"{0}\" x2=\"{1}\" y1=\"{2}\" y2=\"{2}\" stroke=\"#E8D9B0\"/><text x=\"{3}\" "
                           "y=\"{4}\" text-anchor=\"end\" fill=\"#6B3514\">{5}%</text>\n",
                           LEFT, LEFT + PLOT_WIDTH, y(percent / 100.0), LEFT - 8, y(percent / 100.0) + 4, percent);
    }
    for (int course = 1; (course - 1) * holesPerCourse < lastHole; course += COURSES_A_TICK) {
        const double at = x((course - 1) * holesPerCourse + 1);
        svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\" fill=\"#6B3514\">course {}</text>\n", at,
                           TOP + PLOT_HEIGHT + 20, course);
    }
    const struct {
        int first;
        int last;
        double aim;
    } aims[] = {{1, 10, 0.9}, {1, 4 * holesPerCourse, 0.6}, {4 * holesPerCourse + 1, lastHole, 0.3}};
    for (const auto& aim : aims) {
        if (aim.first >= lastHole) continue;
        svg += fmt::format("<line x1=\"{0}\" x2=\"{1}\" y1=\"{2}\" y2=\"{2}\" stroke=\"#F23D44\" stroke-width=\"2\" "
                           "stroke-dasharray=\"6 4\"/>\n",
                           x(aim.first), x(std::min(aim.last, lastHole)), y(aim.aim));
    }
    for (const auto& [hole, tally] : tallies) {
        svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.2\" fill=\"#2AA0F2\"/>\n", x(hole),
                           y(share(tally.wins, tally.games)));
    }
    std::string line;
    for (const auto& [middle, rate] : courseMeans(tallies)) line += fmt::format("{:.1f},{:.1f} ", x(middle), y(rate));
    svg += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"#2F9A22\" stroke-width=\"3\"/>\n</svg>\n", line);
    std::ofstream(file) << svg;
}

// Star thresholds from the scores of the finished games. A score objective asks for a share of the two-star score
// before the bonus for the pile, so that there the two-star score comes from the scores before the bonus.
std::array<int, 3> thresholdsFor(const Tally& tally, const Value& hole) {
    auto thresholds = stars::thresholds(tally.scores);
    if (hole["challenge"].asString() != ChallengeTypes::SCORE) return thresholds;
    auto& [one, two, three] = thresholds;
    two = std::min(two, stars::rounded(stars::quantile(tally.bases, stars::BELOW_TWO)));
    one = std::max(stars::STEP, std::min(one, two - stars::STEP));
    two = std::max(two, one + stars::STEP);
    three = std::max(three, two + stars::STEP);
    return thresholds;
}

// The games that these thresholds let the bot win: the finished ones, and of those with a score objective the ones
// that reach its target.
int winsWith(const Tally& tally, const std::array<int, 3>& thresholds, const Value& hole) {
    if (hole["challenge"].asString() != ChallengeTypes::SCORE) return static_cast<int>(tally.scores.size());
    const int target = thresholds[1] * hole["challenge_param"].asInt() / PERCENT;
    return static_cast<int>(std::ranges::count_if(tally.bases, [&](int base) { return base >= target; }));
}

// A row of the tuning table: its words, and whether its stars are still the simulation's.
struct TuningRow {
    int id = 0;
    int pile = 0;
    int number = 0;
    bool simulated = false;
    std::string madeFor;
};

std::optional<TuningRow> rowOf(const std::string& line) {
    std::istringstream fields(line);
    TuningRow row;
    if (line.starts_with('#') || !(fields >> row.id >> row.pile >> row.number)) return std::nullopt;
    std::vector<std::string> rest;
    for (std::string word; fields >> word;) rest.push_back(word);
    // The thresholds and the wins, then the mark, then the hole that the row was made for.
    constexpr size_t THRESHOLDS_AND_WINS = 4;
    row.simulated = rest.size() > THRESHOLDS_AND_WINS + 1 && rest[THRESHOLDS_AND_WINS] == stars::SIMULATED;
    if (rest.size() > THRESHOLDS_AND_WINS) row.madeFor = rest.back();
    return row;
}

// The holes to play whose rows have the stars that players play, which a retune would move.
std::vector<int> keptRows(const std::string& file, const std::vector<int>& holes) {
    std::ifstream lines(file);
    std::vector<int> kept;
    for (std::string line; std::getline(lines, line);) {
        const auto row = rowOf(line);
        if (row && !row->simulated && std::ranges::find(holes, row->id) != holes.end()) kept.push_back(row->id);
    }
    std::ranges::sort(kept);
    return kept;
}

// Gives the rows of the played holes new star thresholds from the bot's scores, and the share of games that these
// let it win, and takes away their mark. Piles, objective numbers and the hole that a row was made for stay; so does
// a hole that was never finished.
void retune(const std::string& file, const std::map<int, Tally>& tallies) {
    const Value packaged = readPackaged("holes/hole_layouts.json");
    std::map<int, Value> holes;
    for (const Value& hole : packaged["holes"].items()) holes[hole["id"].asInt()] = hole;

    std::ifstream lines(file);
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        const auto read = rowOf(line);
        const auto tally = read ? tallies.find(read->id) : tallies.end();
        if (!read || tally == tallies.end() || tally->second.scores.empty() || !holes.contains(read->id)) {
            text += line + "\n";
            continue;
        }
        const TuningRow& row = *read;
        const Value& hole = holes[row.id];
        const auto thresholds = thresholdsFor(tally->second, hole);
        const int wins = winsWith(tally->second, thresholds, hole);
        text += fmt::format("{:<7} {:>4} {:>6} {:>6} {:>6} {:>6} {:>4.0f}{}\n", row.id, row.pile, row.number,
                            thresholds[0], thresholds[1], thresholds[2], 100 * share(wins, tally->second.games),
                            row.madeFor.empty() ? "" : "  " + row.madeFor);
    }
    lines.close();
    std::ofstream(file) << text;
}

// One line a game, in the order of hole and seed, so that two runs compare with diff.
void record(const std::string& file, std::vector<Game> games) {
    std::ranges::sort(games, {}, [](const Game& game) { return std::pair(game.hole, game.seed); });
    std::ofstream out(file);
    for (const Game& game : games) {
        out << fmt::format("{} {} {} {} {} {} {} {}{}\n", game.hole, game.seed, game.won ? 1 : 0, game.stars,
                           game.finished ? 1 : 0, game.score, game.base, game.log,
                           game.fault.empty() ? "" : " " + game.fault);
    }
    if (!out) throw std::runtime_error(file + " cannot be written");
}

} // namespace

int play(const std::vector<int>& holes, int seeds, int workers, double leastWins, const std::string& tuningFile,
         bool anew, const std::string& plotFile, const std::string& recordFile) {
    if (holes.empty()) throw std::runtime_error("the range holds no hole");
    if (const std::vector<int> kept = tuningFile.empty() || anew ? std::vector<int>() : keptRows(tuningFile, holes);
        !kept.empty()) {
        throw std::runtime_error(fmt::format(
            "The rows of holes {} have the stars that players play, and keep them: tune only the holes that "
            "`pelmo-holes estimate --tune` worked out anew, or pass --anew to a change that means to move them.",
            runsOf(kept, ", ", " to ")));
    }
    workers = std::clamp(workers, 1, static_cast<int>(holes.size()));

    std::vector<int> pipes;
    std::vector<pid_t> children;
    std::fflush(nullptr);
    for (int worker = 0; worker < workers; ++worker) {
        int ends[2];
        if (::pipe(ends) != 0) throw std::runtime_error("no pipe for a worker");
        const pid_t child = ::fork();
        if (child < 0) throw std::runtime_error("no worker could be started");
        if (child == 0) {
            ::close(ends[0]);
            for (const int earlier : pipes) ::close(earlier);
            work(holes, seeds, worker, workers, ends[1]);
        }
        ::close(ends[1]);
        pipes.push_back(ends[0]);
        children.push_back(child);
    }

    std::vector<Game> games;
    const std::map<int, Tally> tallies = gather(pipes, static_cast<int>(holes.size()) * seeds, games);
    bool workersFailed = false;
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        workersFailed |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }

    fmt::print("# From `pelmo-holes play`, {} seeds a hole, buying nothing.\n"
               "# hole  games  won%  stars  best  faults\n",
               seeds);
    int faults = 0;
    for (const auto& [hole, tally] : tallies) {
        faults += tally.faults;
        fmt::print("{:<7} {:>5} {:>5.0f} {:>6.2f} {:>5} {:>6}{}\n", hole, tally.games,
                   100 * share(tally.wins, tally.games), share(tally.stars, tally.games), tally.mostStars, tally.faults,
                   tally.faults > 0 ? "  " + tally.firstFault : "");
    }
    printSummary(tallies);
    if (!tuningFile.empty()) retune(tuningFile, tallies);
    if (!plotFile.empty()) writePlot(plotFile, tallies);
    if (!recordFile.empty()) record(recordFile, std::move(games));
    std::vector<int> seldomWon;
    for (const auto& [hole, tally] : tallies) {
        if (share(tally.wins, tally.games) < leastWins) seldomWon.push_back(hole);
    }
    if (!seldomWon.empty()) {
        fmt::print("# won less than {:.0f}% of their games: {}\n", PERCENT * leastWins, fmt::join(seldomWon, " "));
    }
    return workersFailed || faults > 0 || !seldomWon.empty() ? 1 : 0;
}
