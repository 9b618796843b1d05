// pelmo-load: how many requests a second the server answers, and how soon, for some numbers of clients beside many
// idle connections; and what the heaviest request costs, and what it costs the others meanwhile.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Fill.h"
#include "Flood.h"
#include "Growth.h"
#include "Guessing.h"
#include "Heaviest.h"
#include "Idle.h"
#include "Mailboxes.h"
#include "Wire.h"
#include "base/NumberOption.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/session.pb.h"
#include "server/Database.h"
#include "server/LocalServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The holes of the map that a game may report.
constexpr int MAP_HOLES = 1278;
// Wins further apart than the quickest that the server believes.
constexpr int64_t MS_BETWEEN_GAMES = 20'000;
constexpr int HEAVY_SCORE = 1000;
constexpr int CLIENTS_BESIDE_HEAVY = 10;
constexpr int CLIENTS_BESIDE_FLOOD = 10;
constexpr int LATE_CLIENTS = 4;
constexpr auto LATE_BODY = std::chrono::milliseconds(600);

struct Options {
    std::string url;
    int idle = 1000;
    std::vector<int> clients{10, 50, 200};
    double seconds = 10;
    int64_t mostRequests = 1'000'000;
    int heavyGames = 50;
    int heavyPatience = 300;
    bool quick = false;
    bool heaviest = true;
    int fill = 0;
    int fillBoard = 0;
    double grow = 0;
    double guess = 0;
    int guessFlood = 0;
    int guessPlayers = 0;
    int guessStrangers = 0;
    int guessRoamer = 0;
    int signUps = 0;
    int fillGames = 48;
    double settle = 30;
    std::vector<std::string> floods;
    load::FloodOptions flood;
};

struct Sample {
    Clock::time_point start;
    double seconds = 0;
};

// The requests that failed for one reason: how many, and when the first and the last of them were sent.
struct Failed {
    size_t count = 0;
    Clock::time_point first;
    Clock::time_point last;
};

struct Figures {
    size_t requests = 0;
    size_t failures = 0;
    std::map<std::string, Failed> failed; // By what went wrong.
    double seconds = 0;
    std::vector<double> latencies; // Sorted.

    double at(double share) const {
        if (latencies.empty()) return 0;
        const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(latencies.size())));
        return latencies[std::clamp<size_t>(rank, 1, latencies.size()) - 1];
    }
};

std::string ms(double seconds) {
    return fmt::format("{:.1f} ms", seconds * 1000);
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return fmt::format("{} {} {}", one, five, fifteen);
}

void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? rlim_t{1} << 20 : limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

std::string playerId(const std::string& phase, int number) {
    return fmt::format("load-{}-{}-{}", getpid(), phase, number);
}

// `clients` players who each ask for their wallet, one request after the other, until `until` says so.
class Clients {
public:
    Clients(const load::Server& server, const std::string& phase, int clients, const Options& options)
        : _ready(clients + 1) {
        for (int number = 0; number < clients; ++number) {
            _threads.emplace_back([=, this] { run(server, playerId(phase, number), options.mostRequests); });
        }
        _ready.arrive_and_wait();
        _started = Clock::now();
    }

    ~Clients() { stop(); }

    void stop() {
        _stopping = true;
        for (std::thread& thread : _threads) {
            if (thread.joinable()) thread.join();
        }
    }

    // Of the requests that started within the times given, once stopped.
    Figures figures(Clock::time_point from, Clock::time_point to) const {
        Figures figures;
        for (const Sample& sample : _samples) {
            if (sample.start < from || sample.start >= to) continue;
            ++figures.requests;
            figures.latencies.push_back(sample.seconds);
        }
        figures.failures = _failures;
        figures.failed = _failed;
        std::ranges::sort(figures.latencies);
        figures.seconds = Seconds(to - from).count();
        return figures;
    }

    Clock::time_point started() const { return _started; }

private:
    void run(const load::Server& server, const std::string& id, int64_t mostRequests) {
        std::optional<load::Player> player;
        try {
            player.emplace(server, id);
        } catch (const std::exception& error) {
            std::cerr << "pelmo-load: " << error.what() << '\n';
        }
        _ready.arrive_and_wait();
        if (player) askAgainAndAgain(*player, mostRequests);
    }

    void askAgainAndAgain(load::Player& player, int64_t mostRequests) {
        std::vector<Sample> samples;
        size_t failures = 0;
        std::map<std::string, Failed> failed;
        for (int64_t count = 0; !_stopping && count < mostRequests; ++count) {
            const auto start = Clock::now();
            const bool answered = player.ask(msg::GetPlayerInfo()) != nullptr;
            samples.push_back({start, Seconds(Clock::now() - start).count()});
            if (answered) continue;
            ++failures;
            Failed& reason = failed[player.failure()];
            if (reason.count++ == 0) reason.first = start;
            reason.last = start;
        }
        const std::lock_guard lock(_mutex);
        _samples.insert(_samples.end(), samples.begin(), samples.end());
        _failures += failures;
        for (const auto& [why, reason] : failed) {
            Failed& all = _failed[why];
            all.first = all.count == 0 ? reason.first : std::min(all.first, reason.first);
            all.last = all.count == 0 ? reason.last : std::max(all.last, reason.last);
            all.count += reason.count;
        }
    }

    std::latch _ready;
    std::atomic<bool> _stopping = false;
    Clock::time_point _started;
    mutable std::mutex _mutex;
    std::vector<Sample> _samples;
    size_t _failures = 0;
    std::map<std::string, Failed> _failed;
    std::vector<std::thread> _threads;
};

// What went wrong with the requests that failed, on the error stream beside the table: how many for each reason, and
// when the first and the last were sent, in seconds after `started`.
void tellFailures(const std::string& run, const Figures& figures, Clock::time_point started) {
    for (const auto& [why, failed] : figures.failed) {
        std::cerr << fmt::format("pelmo-load: {}: {} requests failed, sent from {:.1f} s to {:.1f} s: {}\n", run,
                                 failed.count, Seconds(failed.first - started).count(),
                                 Seconds(failed.last - started).count(), why.empty() ? "for no reason told" : why);
    }
}

void printRow(const std::string& clients, const Figures& figures) {
    std::cout << fmt::format("| {} | {} | {:.0f} | {} | {} | {} |", clients, figures.requests,
                             static_cast<double>(figures.requests) / figures.seconds, ms(figures.at(0.5)),
                             ms(figures.at(0.99)), figures.failures)
              << std::endl;
}

// The games that cost the server most to take in: won holes of the map, last hole first, so that each pass over those
// that wait frees only one more of them.
msg::SyncOfflinePlay heavySync(int games) {
    msg::SyncOfflinePlay sync;
    sync.set_version(msg::CLIENT_BUILD);
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const int holes = std::min(games, MAP_HOLES);
    for (int index = 0; index < games; ++index) {
        const int hole = holes - index % holes;
        auto* session = sync.add_offline_games();
        session->set_timestamp(static_cast<double>(now - MS_BETWEEN_GAMES * (games - index)));
        session->mutable_start()->set_hole_id(hole);
        session->mutable_start()->set_version(msg::CLIENT_BUILD);
        msg::GameEnd& end = *session->mutable_end();
        end.set_hole_id(hole);
        end.set_score(HEAVY_SCORE);
        end.set_drive(5);
        end.set_stars(3);
        end.set_met_objective(true);
        end.set_met_challenge(true);
        msg::setChecksum(end, HEAVY_SCORE);
    }
    return sync;
}

int measureHeavy(const load::Server& server, const std::string& phase, const Options& options) {
    load::Player heavy(server, playerId(phase + "heavy", 0));
    const msg::SyncOfflinePlay sync = heavySync(options.heavyGames);
    const size_t bytes = msg::encodeRequest({}, sync).size();

    Clients beside(server, phase + "beside", CLIENTS_BESIDE_HEAVY, options);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto sent = Clock::now();
    const auto reply = heavy.ask(sync, std::chrono::seconds(options.heavyPatience));
    const auto answered = Clock::now();
    beside.stop();
    const Figures figures = beside.figures(sent, answered);
    tellFailures(fmt::format("{}beside the heaviest sync", phase.empty() ? "" : phase + ", "), figures,
                 beside.started());

    std::cout << fmt::format("\nSyncOfflinePlay of {} games ({} KiB): {}{}\n", options.heavyGames, bytes / 1024,
                             ms(Seconds(answered - sent).count()), reply ? "" : ", refused or not answered")
              << fmt::format("Meanwhile, {} clients: {} requests, median {}, 99th percentile {}, longest {}, {} failed",
                             CLIENTS_BESIDE_HEAVY, figures.requests, ms(figures.at(0.5)), ms(figures.at(0.99)),
                             ms(figures.at(1)), figures.failures)
              << std::endl;
    return reply ? 0 : 1;
}

// Each flood from its own address, beside clients of the usual one: those that ask for their wallets over and over,
// and those whose bodies come well after their heads. False when any of theirs failed.
bool measureFloods(const load::Server& server, const Options& options, const std::string& phase) {
    std::cout << fmt::format("\nBeside a flood from {} (boards: {} players from {} addresses on), {} clients asking "
                             "for their wallets (boards: one) and {} sending requests whose bodies come {} ms after "
                             "their heads:\n\n",
                             options.flood.from, options.flood.boardPlayers, options.flood.boardAddresses,
                             CLIENTS_BESIDE_FLOOD, LATE_CLIENTS, LATE_BODY.count())
              << "| Flood | Its connections, cut | Requests a second | Median | 99th percentile | Longest | Failed | "
                 "Late bodies answered | Median after the body | Longest |\n"
              << "|-|-|-|-|-|-|-|-|-|-|" << std::endl;
    bool failed = false;
    for (const std::string& name : options.floods) {
        load::FloodOptions floodOptions = options.flood;
        floodOptions.kind = load::parseFloodKind(name);
        const load::Flood flood(server, floodOptions);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        load::LateBodies lateBodies(server, LATE_CLIENTS, LATE_BODY);
        // Among the players of many addresses, one of another: more of its own would wait for each other.
        const int beside = floodOptions.kind == load::FloodKind::boards ? 1 : CLIENTS_BESIDE_FLOOD;
        Clients clients(server, fmt::format("{}flood-{}", phase, name), beside, options);
        std::this_thread::sleep_for(Seconds(options.seconds));
        const auto ended = Clock::now();
        clients.stop();
        lateBodies.stop();
        const Figures figures = clients.figures(clients.started(), ended);
        tellFailures(fmt::format("{}beside the flood {}", phase.empty() ? "" : phase + ", ", name), figures,
                     clients.started());
        for (const auto& [why, count] : flood.unanswered()) {
            std::cerr << fmt::format("pelmo-load: {}the flood {}: {} requests failed: {}\n",
                                     phase.empty() ? "" : phase + ", ", name, count, why);
        }
        const load::LateBodies::Figures lateFigures = lateBodies.figures();
        std::string others;
        for (const auto& [status, count] : lateFigures.otherStatuses) {
            others += fmt::format(", {} {}", count, status ? std::to_string(status) : "unanswered");
        }
        const Figures late = {.latencies = lateFigures.answered};
        std::cout << fmt::format("| {} | {}, {} | {:.0f} | {} | {} | {} | {} | {} of {}{} | {} | {} |", name,
                                 flood.opened(), flood.cut(), static_cast<double>(figures.requests) / figures.seconds,
                                 ms(figures.at(0.5)), ms(figures.at(0.99)), ms(figures.at(1)), figures.failures,
                                 late.latencies.size(), lateFigures.sent, others, ms(late.at(0.5)), ms(late.at(1)))
                  << std::endl;
        failed = failed || figures.failures > 0 || figures.requests == 0 ||
                 static_cast<int>(late.latencies.size()) < lateFigures.sent;
    }
    return !failed;
}

// The server in this process, with its state in a folder of its own.
class OwnServer {
public:
    // `instantWins` as the server's option: for players who win hole after hole at once, as those of the fill do.
    explicit OwnServer(bool instantWins) {
        std::string pattern = std::filesystem::temp_directory_path() / "pelmo-load-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the server");
        _folder = pattern;
        // The console's tokens let the heaviest requests' purchases be paid.
        _server = std::make_unique<server::LocalServer>(
            server::Options{.dataFolder = _folder, .debugCommands = true, .instantWins = instantWins});
    }

    ~OwnServer() {
        _server.reset();
        std::filesystem::remove_all(_folder);
    }

    int port() const { return _server->port(); }
    const std::filesystem::path& folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<server::LocalServer> _server;
};

// What the server's database holds, as a tool beside it reads it.
std::string contents(const OwnServer& own) {
    SQLite::Database database = server::Database::besideServer(own.folder());
    const auto count = [&](const char* table) {
        return database.execAndGet(std::string("SELECT count(*) FROM ") + table).getInt64();
    };
    return fmt::format("{} accounts, {} games, {} waiting pushes, {} notifications, {} gifts", count("accounts"),
                       count("games"), count("pushes"), count("notifications"), count("gifts"));
}

// Each table of the server as it is: the runs of clients, the heaviest sync and the heaviest of each kind. With `own`,
// the first sync of the last goes to a server that has just started. False when a request failed.
bool measure(const load::Server& server, const Options& options, const std::string& phase, const OwnServer* own) {
    std::cout << fmt::format("\nBeside {} idle connections, each client asking for its wallet over and over:\n\n",
                             options.idle)
              << "| Clients | Requests | Requests a second | Median | 99th percentile | Failed |\n"
              << "|-|-|-|-|-|-|" << std::endl;
    bool failed = false;
    const auto run = [&](const std::string& row, const std::string& players, int count) {
        Clients clients(server, players, count, options);
        std::this_thread::sleep_for(Seconds(options.seconds));
        const auto ended = Clock::now();
        clients.stop();
        const Figures figures = clients.figures(clients.started(), ended);
        printRow(row, figures);
        const std::string full = row.find(',') == std::string::npos ? "" : row.substr(row.find(','));
        tellFailures(fmt::format("{}{} clients{}", phase.empty() ? "" : phase + ", ", count, full), figures,
                     clients.started());
        failed = failed || figures.failures > 0 || figures.requests == 0;
    };
    for (const int count : options.clients) run(std::to_string(count), fmt::format("{}run{}", phase, count), count);
    // As many again as the first run, each with as many pushes waiting as the server keeps, which every answer reads.
    if (!options.clients.empty()) {
        const int count = options.clients.front();
        const std::string full = phase + "full";
        std::vector<std::string> ids;
        ids.reserve(static_cast<size_t>(count));
        for (int number = 0; number < count; ++number) ids.push_back(playerId(full, number));
        load::fillMailboxes(server, playerId(full + "w", 0), ids);
        run(fmt::format("{}, mailboxes full", count), full, count);
    }
    if (options.heavyGames > 0) failed = measureHeavy(server, phase, options) != 0 || failed;
    if (options.heaviest) {
        // A sync's first games of holes cost most on a server that has just started.
        std::optional<OwnServer> fresh;
        std::function<load::Server()> startFresh;
        if (own) {
            startFresh = [&fresh] {
                fresh.emplace(false);
                load::Server started;
                started.port = fresh->port();
                return started;
            };
        }
        failed = !load::measureHeaviest(server, playerId(phase + "heaviest", 0), startFresh) || failed;
    }
    return !failed;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("Measures the server beside many idle connections, and prints a table. Without --server, it measures "
                 "one in its own process.");
    app.add_option("--server", options.url, "The server: http://127.x.x.x:PORT");
    app.add_option("--idle", options.idle, "Connections that never finish a request")
        ->check(numberWithin(0, 20'000))
        ->capture_default_str();
    app.add_option("--clients", options.clients, "Numbers of clients, one run each")
        ->check(numberWithin(1, 1000))
        ->capture_default_str();
    app.add_option("--seconds", options.seconds, "Length of each run")
        ->check(numberWithin(0.1, 600.0))
        ->capture_default_str();
    app.add_option("--most-requests", options.mostRequests, "Requests of one client in a run, at most")
        ->check(numberWithin(int64_t{1}, int64_t{100'000'000}))
        ->capture_default_str();
    app.add_option("--heavy-games", options.heavyGames, "Games in the heaviest request, a SyncOfflinePlay; 0 for none")
        ->check(numberWithin(0, 100'000))
        ->capture_default_str();
    app.add_option("--heavy-patience", options.heavyPatience, "Seconds to wait for its answer")
        ->check(numberWithin(1, 3600))
        ->capture_default_str();
    app.add_flag("!--no-heaviest", options.heaviest, "Leaves out the heaviest request of each kind");
    app.add_option("--fill", options.fill,
                   "Then fills the server with this many players, through its requests, and measures it again")
        ->check(numberWithin(0, 1'000'000))
        ->capture_default_str();
    app.add_option("--fill-board", options.fillBoard,
                   "Then writes this many players' results of hole 1 straight into the database, with a server of "
                   "this process alone, and measures it again")
        ->check(numberWithin(0, 2'000'000))
        ->capture_default_str();
    app.add_option("--fill-games", options.fillGames, "Holes that each of them wins, one game each")
        ->check(numberWithin(1, 50))
        ->capture_default_str();
    app.add_option("--settle", options.settle, "Seconds without requests after filling, for the server's copy")
        ->check(numberWithin(0.0, 600.0))
        ->capture_default_str();
    app.add_option("--flood", options.floods,
                   "Floods, one run each beside ten clients and requests whose bodies come late, and again once "
                   "filled: churn, bodies, boards")
        ->check(CLI::IsMember({"churn", "bodies", "boards"}));
    app.add_option("--flood-from", options.flood.from, "The floods' loopback address; the clients keep theirs")
        ->capture_default_str();
    app.add_option("--flood-rate", options.flood.rate, "Connections a second that churn opens")
        ->check(numberWithin(1, 20'000))
        ->capture_default_str();
    app.add_option("--flood-bodies", options.flood.bodies, "Connections that each hold half of a 1 MiB body")
        ->check(numberWithin(1, 2000))
        ->capture_default_str();
    app.add_option("--flood-addresses", options.flood.boardAddresses,
                   "Loopback addresses, from --flood-from on, that the players of boards come from")
        ->check(numberWithin(1, 200))
        ->capture_default_str();
    app.add_option("--flood-players", options.flood.boardPlayers,
                   "Players of boards, each asking for the high scores of hole 1 as soon as answered")
        ->check(numberWithin(1, 500))
        ->capture_default_str();
    app.add_option("--grow", options.grow,
                   "Then, for this many seconds each, one client sends as fast as it can the requests that could each "
                   "make the server keep more; with a server of this process alone")
        ->check(numberWithin(0.0, 600.0))
        ->capture_default_str();
    app.add_option("--guess", options.guess,
                   "Then, for this many seconds, one client sends wrong keys for the session of a player of its own "
                   "address, and then the right one, until it is taken again")
        ->check(numberWithin(0.0, 600.0))
        ->capture_default_str();
    app.add_option("--guess-flood", options.guessFlood,
                   "Then a guesser spends a player's wrong keys, and this many other addresses send 20 wrong keys "
                   "each for sessions that nobody has, before the guesser sends the right key")
        ->check(numberWithin(0, 500'000))
        ->capture_default_str();
    app.add_option("--guess-players", options.guessPlayers,
                   "Then this many players play behind one address beside a neighbour there who sends wrong keys")
        ->check(numberWithin(0, 20'000))
        ->capture_default_str();
    app.add_option("--guess-strangers", options.guessStrangers,
                   "Then strangers send wrong keys for a player's session, one from each of 20 addresses and then "
                   "from this many more, and after each the player sends its right key from its own address")
        ->check(numberWithin(0, 500'000))
        ->capture_default_str();
    app.add_option("--guess-roamer", options.guessRoamer,
                   "Then one account signs in from this many addresses, and a neighbour spends the wrong keys of the "
                   "address of another player, who asks again")
        ->check(numberWithin(0, 2'000'000))
        ->capture_default_str();
    app.add_option("--sign-ups", options.signUps,
                   "Then this many new guests sign in from one network of 16 bits, and as many from one of 24, and "
                   "after each a few new players elsewhere")
        ->check(numberWithin(0, 2'000'000))
        ->capture_default_str();
    app.add_flag("--quick", options.quick,
                 "A short run with few connections and players filled, that only shows that it works");
    CLI11_PARSE(app, argc, argv);
    if (options.quick) {
        options.idle = std::min(options.idle, 20);
        options.clients = {2};
        options.seconds = 0.5;
        options.heavyGames = std::min(options.heavyGames, 20);
        // A few players, so that filling is shown to work too.
        options.fill = std::clamp(options.fill, 8, 20);
        options.fillGames = std::min(options.fillGames, 3);
        options.settle = 0;
        options.flood.rate = std::min(options.flood.rate, 500);
        options.flood.bodies = std::min(options.flood.bodies, 20);
        options.flood.boardAddresses = std::min(options.flood.boardAddresses, 2);
        options.flood.boardPlayers = std::min(options.flood.boardPlayers, 4);
    }

    try {
        raiseOpenFileLimit();
        std::optional<OwnServer> own;
        load::Server server;
        if (options.url.empty()) {
            // What one client can make it keep is measured against a server that holds its wins to the time that a
            // hole takes, which the fill's players would not pass.
            if (options.grow > 0 && options.fill > 0) throw std::runtime_error("--grow and --fill need a server each");
            own.emplace(options.fill > 0);
            server.port = own->port();
        } else {
            server = load::parseServer(options.url);
        }
        std::cout << fmt::format("{} cores, load average {} before", std::thread::hardware_concurrency(), loadAverage())
                  << std::endl;

        const load::IdleConnections idle(server, options.idle);
        bool failed = !measure(server, options, "", own ? &*own : nullptr);
        if (!options.floods.empty()) failed = !measureFloods(server, options, "") || failed;
        if (options.grow > 0 && own) {
            failed = !load::measureGrowth(server, own->folder(), Seconds(options.grow), options.mostRequests) || failed;
        }
        if (options.guess > 0) {
            failed = !load::measureGuessing(server, Seconds(options.guess), std::chrono::seconds(180)) || failed;
        }
        if (options.guessFlood > 0) failed = !load::measureMadeUpFlood(server, options.guessFlood) || failed;
        if (options.guessPlayers > 0) failed = !load::measureSharedAddress(server, options.guessPlayers) || failed;
        if (options.guessStrangers > 0) failed = !load::measureStrangers(server, options.guessStrangers) || failed;
        if (options.guessRoamer > 0) failed = !load::measureRoamer(server, options.guessRoamer) || failed;
        if (options.signUps > 0) failed = !load::measureSignUps(server, options.signUps) || failed;
        if (options.fillBoard > 0 && own && !failed) {
            const auto started = Clock::now();
            load::fillBoard(own->folder(), playerId("board", 0), options.fillBoard);
            std::cout << fmt::format("\nWrote {} players' results of hole 1, half of them named users, in {:.0f} s; "
                                     "load average {}",
                                     options.fillBoard, Seconds(Clock::now() - started).count(), loadAverage())
                      << std::endl;
            if (options.fill == 0) {
                std::this_thread::sleep_for(Seconds(options.settle));
                if (!failed) failed = !measure(server, options, "board", nullptr);
                if (!failed && !options.floods.empty()) failed = !measureFloods(server, options, "board");
            }
        }
        if (options.fill > 0 && !failed) {
            std::cout << fmt::format(
                             "\nFilling the server with {} players, each winning holes 1 to {}, and every other "
                             "one, a named user, asking another for a life and writing to it:\n",
                             options.fill, options.fillGames)
                      << std::endl;
            const auto started = Clock::now();
            failed = !load::fill(server, playerId("fill", 0), options.fill, options.fillGames);
            std::cout << fmt::format("Filled in {:.0f} s{}; load average {}", Seconds(Clock::now() - started).count(),
                                     own ? ", " + contents(*own) : "", loadAverage())
                      << std::endl;
            // Asking nothing, so that the server takes the copy of its database that it takes once it is quiet, and
            // the runs measure its requests, not its copy.
            std::this_thread::sleep_for(Seconds(options.settle));
            if (!failed) failed = !measure(server, options, "filled", nullptr);
            if (!failed && !options.floods.empty()) failed = !measureFloods(server, options, "filled");
        }
        std::cout << fmt::format("\nThe server closed {} idle connections, {} of them with \"Request Timeout\"; load "
                                 "average {} after",
                                 idle.closed(), idle.timedOut(), loadAverage())
                  << std::endl;
        return failed ? 1 : 0;
    } catch (const std::exception& error) {
        std::cerr << "pelmo-load: " << error.what() << '\n';
        return 1;
    }
}
