// A client that floods the server from a loopback address of its own, and requests whose bodies come late, to see
// whether the flood costs any other address its request.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Wire.h"

namespace load {

enum class FloodKind {
    churn,  // Opens connections at a rate, and sends nothing on them.
    bodies, // Keeps connections open that each hold half of a 1 MiB body, each opened again once the server cuts it.
    boards, // Players on connections from some addresses, each asking for a hole's high scores as soon as answered.
};

// "churn", "bodies" or "boards"; throws on any other.
FloodKind parseFloodKind(const std::string& name);
std::string nameOf(FloodKind kind);

struct FloodOptions {
    FloodKind kind = FloodKind::churn;
    std::string from = "127.0.0.2"; // A loopback address, that the flood's connections are bound to.
    int rate = 10'000;              // Connections a second that churn opens.
    int bodies = 1000;              // Connections that hold half a body each.
    int boardAddresses = 20;        // Addresses from `from` on, that the players of boards come from.
    int boardPlayers = 80;          // Those players, one connection at a time each.
    int boardHole = 1;              // The hole whose high scores they ask for.
};

// Runs until destroyed. Throws when its address is not a loopback one.
class Flood {
public:
    Flood(const Server& server, const FloodOptions& options);
    ~Flood();

    // Connections opened, and those of them that the server closed; of boards, the requests sent, and those of them
    // that were not answered.
    int opened() const { return _opened; }
    int cut() const { return _cut; }
    // Of boards, how many of its requests have gone unanswered so far, for each reason.
    std::map<std::string, int> unanswered() const;

private:
    void churn(const FloodOptions& options);
    void holdBodies(int count);
    void askForBoards(const Server& from, int holeId, const std::string& playerId);
    void notAnswered(const std::string& why);

    const Server _server;
    uint32_t _from = 0;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _opened = 0;
    std::atomic<int> _cut = 0;
    mutable std::mutex _mutex;
    std::map<std::string, int> _unanswered;
    std::vector<std::thread> _threads;
};

// Requests whose bodies come a while after their heads, one after the other on each of some threads, until destroyed.
class LateBodies {
public:
    LateBodies(const Server& server, int threads, std::chrono::milliseconds late);
    ~LateBodies();

    void stop();

    struct Figures {
        int sent = 0;
        std::vector<double> answered; // Seconds from the body's end to the answer's, of those with status 200; sorted.
        std::map<int, int> otherStatuses; // How many got each other status; 0 for none.
    };
    // Once stopped.
    Figures figures() const;

private:
    void run(const Server& server, std::chrono::milliseconds late);

    std::atomic<bool> _stopping = false;
    mutable std::mutex _mutex;
    Figures _figures;
    std::vector<std::thread> _threads;
};

} // namespace load
