// One thread that polls them all.
#include "Idle.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

namespace load {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto DRIP_EVERY = std::chrono::seconds(2);
constexpr int POLL_MS = 100;
constexpr std::string_view SLOW_START = "POST /client_post HTTP/1.1\r\nX-Slow: ";

bool isSlow(size_t index) {
    return index % 2 == 1;
}

// A new connection in the place of `index`, slow or silent as that place is.
int open(const Server& server, size_t index) {
    const int connection = connectTo(server);
    if (connection >= 0 && isSlow(index)) send(connection, SLOW_START.data(), SLOW_START.size(), MSG_NOSIGNAL);
    return connection;
}

} // namespace

IdleConnections::IdleConnections(const Server& server, int count)
    : _server(server) {
    std::vector<int> connections;
    for (int index = 0; index < count; ++index) {
        const int connection = open(server, connections.size());
        if (connection < 0) {
            for (const int other : connections) close(other);
            throw std::runtime_error("cannot open idle connection " + std::to_string(index + 1));
        }
        connections.push_back(connection);
    }
    _thread = std::thread([this, connections = std::move(connections)]() mutable { keep(std::move(connections)); });
}

IdleConnections::~IdleConnections() {
    _stopping = true;
    _thread.join();
}

void IdleConnections::keep(std::vector<int> connections) {
    std::vector<pollfd> polled(connections.size());
    auto nextDrip = Clock::now() + DRIP_EVERY;
    while (!_stopping) {
        for (size_t index = 0; index < connections.size(); ++index) {
            // One that could not be opened again is tried on each round.
            if (connections[index] < 0) connections[index] = open(_server, index);
            polled[index] = {connections[index], POLLIN, 0};
        }
        poll(polled.data(), polled.size(), POLL_MS);
        for (size_t index = 0; index < polled.size(); ++index) {
            if (polled[index].fd < 0 || polled[index].revents == 0) continue;
            char answer[64] = {};
            const ssize_t size = recv(connections[index], answer, sizeof answer - 1, MSG_DONTWAIT);
            if (size > 0 && std::string_view(answer).starts_with("HTTP/1.1 408 ")) ++_timedOut;
            close(connections[index]);
            ++_closed;
            connections[index] = open(_server, index);
        }
        if (Clock::now() >= nextDrip) {
            nextDrip += DRIP_EVERY;
            for (size_t index = 0; index < connections.size(); ++index) {
                if (isSlow(index) && connections[index] >= 0) send(connections[index], "x", 1, MSG_NOSIGNAL);
            }
        }
    }
    for (const int connection : connections) {
        if (connection >= 0) close(connection);
    }
}

} // namespace load
