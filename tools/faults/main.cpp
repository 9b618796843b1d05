// pelmo-faults: stands between the game and its server, and spoils a share of what passes, from a seed it prints.
#include "Faults.h"
#include "Relay.h"
#include "base/NumberOption.h"

#include <CLI/CLI.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <limits>
#include <random>
#include <regex>
#include <thread>

namespace {

// Listens on the loopback address alone; `port` 0 takes a free one. Returns the socket and the port it got.
std::pair<int, int> listenOn(int port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    // Lets the tool start again on the same port while connections of an earlier run are still
    // winding down.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The checks run from left to right, so bind is tried only on a valid socket and listen only
    // after bind worked.
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, SOMAXCONN) != 0) {
        throw std::runtime_error("cannot listen on port " + std::to_string(port));
    }
    socklen_t size = sizeof address;
    // With port 0 the system chooses the port at bind, so the address is read back to learn it.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    return {listener, ntohs(address.sin_port)};
}

faults::Upstream parseUpstream(const std::string& url) {
    static const std::regex form(R"(http://(127(?:\.[0-9]{1,3}){3}):([0-9]{1,5})/?)");
    std::smatch parts;
    if (!std::regex_match(url, parts, form)) throw std::runtime_error("not a loopback URL: " + url);
    return {parts[1], std::stoi(parts[2])};
}

} // namespace

int main(int argc, char** argv) {
    std::string upstreamUrl;
    int port = 0;
    // Set before the options are read, so --seed replaces it. random_device gives an unsigned int,
    // while the option takes the full 64 bits.
    uint64_t seed = std::random_device()();
    double rate = 0.2;
    int mostDelay = 1500;
    double extremeShare = 0;
    double garbageShare = 0;
    size_t longTexts = 0;
    CLI::App app("Passes the game's requests to its server, and drops, repeats, cuts or delays a share of them and of "
                 "the replies. Prints its seed, then one line an exchange.");
    app.add_option("--server", upstreamUrl, "The server: http://127.x.x.x:PORT")->required();
    app.add_option("--port", port, "Port to listen on; 0 takes a free one")->check(numberWithin(0, 65535));
    app.add_option("--seed", seed, "Seeds the faults; a random one when not given")
        ->check(numberWithin(uint64_t{0}, std::numeric_limits<uint64_t>::max()));
    app.add_option("--rate", rate, "The share of requests, and of replies, that go wrong")
        ->check(numberWithin(0.0, 1.0))
        ->capture_default_str();
    app.add_option("--most-delay", mostDelay, "The longest delay, in milliseconds")
        ->check(numberWithin(0, 60'000))
        ->capture_default_str();
    app.add_option("--extreme-numbers", extremeShare,
                   "The share of the numbers of each reply that become whole numbers at their limits, NaN, the "
                   "infinities or 1e308")
        ->check(numberWithin(0.0, 1.0))
        ->capture_default_str();
    app.add_option("--garbage", garbageShare,
                   "The share of the game server's replies whose body becomes a web page, random bytes or nothing, "
                   "under a status of 200")
        ->check(numberWithin(0.0, 1.0))
        ->capture_default_str();
    app.add_option("--long-texts", longTexts,
                   "The length in bytes that every text of each reply, and of the JSON texts inside it, is made; 0 "
                   "leaves them as they are")
        ->check(numberWithin(size_t{0}, size_t{16} << 20))
        ->capture_default_str();
    // Returns from main by itself on --help or a value that a check refuses, so the code below
    // sees only values within their ranges.
    CLI11_PARSE(app, argc, argv);

    try {
        const faults::Upstream upstream = parseUpstream(upstreamUrl);
        const auto [listener, boundPort] = listenOn(port);
        // Prints the port really bound, not the one asked for. std::endl flushes, so a program
        // that reads this output through a pipe sees the line before the first exchange.
        std::cout << "Listening on http://127.0.0.1:" << boundPort << ", seed " << seed << std::endl;
        faults::Dice dice(seed, rate, mostDelay, garbageShare);
        // The threads share this object and `texts` by pointer without a lock. That works because
        // spoil and stretch are const and build their own Spoiler or Stretcher for each call; keep
        // changing state out of the shared objects.
        const faults::ExtremeNumbers numbers(seed, extremeShare);
        // A null pointer makes relay skip this step altogether. With a share of 0 the answer would
        // otherwise still be decoded and encoded again.
        const faults::ExtremeNumbers* spoiler = extremeShare > 0 ? &numbers : nullptr;
        const faults::LongTexts texts(longTexts);
        const faults::LongTexts* stretcher = longTexts > 0 ? &texts : nullptr;
        // Numbers start at 1. A failed accept uses one up but takes no draw from the dice.
        for (int64_t number = 1;; ++number) {
            const int game = ::accept(listener, nullptr, nullptr);
            if (game < 0) continue;
            // draw() runs here, before the thread starts, so lots follow the order in which
            // connections are accepted and not the scheduling of threads. The same seed, options
            // and order of connections give the same lots. The thread gets its own copy of
            // `upstream`, and relay closes `game`. Detaching lets a delayed exchange go on while
            // the next is accepted.
            std::thread(faults::relay, game, upstream, dice.draw(), number, spoiler, seed, stretcher).detach();
        }
    } catch (const std::exception& error) {
        // A refused server URL or a port that can't be listened on ends here, with exit code 1.
        std::cerr << "pelmo-faults: " << error.what() << '\n';
        return 1;
    }
}
