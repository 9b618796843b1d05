// The flood's connections are non-blocking, bound to its own address, and polled by its own threads.
#include "Flood.h"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <optional>
#include <stdexcept>

#include "messages/ScoreChecksum.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/play.pb.h"

namespace load {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Well past the server's most connections, so that churn alone fills them; those that the flood opened longest ago
// are closed by it beyond these, as the server has cut them off by then.
constexpr size_t CHURN_HELD = 6000;
constexpr int BODY_THREADS = 2;
constexpr int POLL_MS = 50;
constexpr auto REPLY_PATIENCE = std::chrono::seconds(30);
// The score of each player of the boards flood on its hole.
constexpr int LOW_SCORE = 10;

const std::string& halfBody() {
    static const std::string start =
        "POST /client_post HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n" + std::string(1 << 19, 'x');
    return start;
}

// A connection from `from`, on its way; -1 when it cannot be begun.
int openFrom(const Server& server, uint32_t from) {
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connection < 0) return -1;
    // The port is taken at the connect, by the whole address pair, so that the flood does not run out of them.
    const int on = 1;
    setsockopt(connection, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl(from);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port));
    inet_pton(AF_INET, server.host.c_str(), &address.sin_addr);
    if (::bind(connection, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
         errno != EINPROGRESS)) {
        ::close(connection);
        return -1;
    }
    return connection;
}

// The server has answered it or closed it.
bool isClosedByServer(int connection) {
    char byte = 0;
    const ssize_t size = recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return size >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN);
}

} // namespace

FloodKind parseFloodKind(const std::string& name) {
    if (name == "churn") return FloodKind::churn;
    if (name == "bodies") return FloodKind::bodies;
    if (name == "boards") return FloodKind::boards;
    throw std::runtime_error("no such flood: " + name);
}

std::string nameOf(FloodKind kind) {
    switch (kind) {
    case FloodKind::churn: return "churn";
    case FloodKind::bodies: return "bodies";
    case FloodKind::boards: return "boards";
    }
    return {};
}

Flood::Flood(const Server& server, const FloodOptions& options)
    : _server(server) {
    in_addr from{};
    if (inet_pton(AF_INET, options.from.c_str(), &from) != 1 || (ntohl(from.s_addr) >> 24) != 127)
        throw std::runtime_error("not a loopback address: " + options.from);
    _from = ntohl(from.s_addr);
    if (options.kind == FloodKind::churn) {
        _threads.emplace_back([this, options] { churn(options); });
    } else if (options.kind == FloodKind::boards) {
        static std::atomic<int> floods = 0;
        const int flood = floods++;
        for (int player = 0; player < options.boardPlayers; ++player) {
            in_addr address{htonl(_from + static_cast<uint32_t>(player % std::max(options.boardAddresses, 1)))};
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &address, text, sizeof text);
            Server from = server;
            from.from = text;
            const std::string id = fmt::format("load-{}-boards-{}-{}", getpid(), flood, player);
            _threads.emplace_back([this, from, hole = options.boardHole, id] { askForBoards(from, hole, id); });
        }
    } else {
        for (int thread = 0; thread < BODY_THREADS; ++thread) {
            const int count = options.bodies / BODY_THREADS + (thread < options.bodies % BODY_THREADS ? 1 : 0);
            _threads.emplace_back([this, count] { holdBodies(count); });
        }
    }
}

Flood::~Flood() {
    _stopping = true;
    for (std::thread& thread : _threads) thread.join();
}

void Flood::churn(const FloodOptions& options) {
    std::deque<int> held;
    const auto letGo = [&] {
        if (isClosedByServer(held.front())) ++_cut;
        ::close(held.front());
        held.pop_front();
    };
    const auto started = Clock::now();
    int64_t begun = 0;
    while (!_stopping) {
        const auto due = static_cast<int64_t>(Seconds(Clock::now() - started).count() * options.rate);
        // At most a second's worth at once, should it fall behind.
        begun = std::max(begun, due - options.rate);
        for (; begun < due && !_stopping; ++begun) {
            const int connection = openFrom(_server, _from);
            if (connection < 0) continue;
            ++_opened;
            held.push_back(connection);
            if (held.size() > CHURN_HELD) letGo();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    while (!held.empty()) letGo();
}

void Flood::holdBodies(int count) {
    struct Held {
        int connection = -1;
        size_t sent = 0;
    };
    const std::string& start = halfBody();
    std::vector<Held> connections(static_cast<size_t>(count));
    std::vector<pollfd> polled(connections.size());
    const auto open = [&](Held& held) {
        held = {openFrom(_server, _from), 0};
        if (held.connection >= 0) ++_opened;
    };
    const auto reopen = [&](Held& held) {
        ++_cut;
        ::close(held.connection);
        open(held);
    };
    for (Held& held : connections) open(held);
    while (!_stopping) {
        for (size_t index = 0; index < connections.size(); ++index) {
            Held& held = connections[index];
            // One that could not be opened is tried again on each round.
            if (held.connection < 0) open(held);
            const short sending = held.sent < start.size() ? POLLOUT : 0;
            polled[index] = {held.connection, static_cast<short>(POLLIN | sending), 0};
        }
        poll(polled.data(), polled.size(), POLL_MS);
        for (size_t index = 0; index < connections.size(); ++index) {
            Held& held = connections[index];
            const short events = polled[index].revents;
            if (polled[index].fd < 0 || events == 0) continue;
            if (events & (POLLIN | POLLHUP | POLLERR)) {
                reopen(held);
                continue;
            }
            const ssize_t size =
                send(held.connection, start.data() + held.sent, start.size() - held.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (size > 0) {
                held.sent += static_cast<size_t>(size);
            } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
                reopen(held);
            }
        }
    }
    for (const Held& held : connections) {
        if (held.connection >= 0) ::close(held.connection);
    }
}

std::map<std::string, int> Flood::unanswered() const {
    const std::lock_guard lock(_mutex);
    return _unanswered;
}

void Flood::notAnswered(const std::string& why) {
    ++_cut;
    const std::lock_guard lock(_mutex);
    ++_unanswered[why];
}

void Flood::askForBoards(const Server& from, int holeId, const std::string& playerId) {
    std::optional<Player> player;
    try {
        player.emplace(from, playerId);
    } catch (const std::exception& error) {
        ++_opened;
        notAnswered(error.what());
        return;
    }
    // A score below every other, so that its rank counts the whole board ahead: a lost game of the hole.
    msg::GameStart start;
    start.set_hole_id(holeId);
    start.set_version(msg::CLIENT_BUILD);
    msg::GameEnd end;
    end.set_hole_id(holeId);
    end.set_score(LOW_SCORE);
    msg::setChecksum(end, LOW_SCORE);
    if (!player->ask(start) || !player->ask(end)) {
        ++_opened;
        notAnswered("its lost game: " + player->failure());
        return;
    }
    msg::GetHighScores request;
    request.set_hole_id(holeId);
    request.set_version(msg::CLIENT_BUILD);
    while (!_stopping) {
        ++_opened;
        if (!player->ask(request, REPLY_PATIENCE)) notAnswered(player->failure());
    }
}

LateBodies::LateBodies(const Server& server, int threads, std::chrono::milliseconds late) {
    for (int thread = 0; thread < threads; ++thread) _threads.emplace_back([=, this] { run(server, late); });
}

LateBodies::~LateBodies() {
    stop();
}

void LateBodies::stop() {
    _stopping = true;
    for (std::thread& thread : _threads) {
        if (thread.joinable()) thread.join();
    }
}

LateBodies::Figures LateBodies::figures() const {
    const std::lock_guard lock(_mutex);
    Figures figures = _figures;
    std::ranges::sort(figures.answered);
    return figures;
}

void LateBodies::run(const Server& server, std::chrono::milliseconds late) {
    const std::string body = msg::encodeRequest({}, msg::GetNetCheck());
    const std::string head = fmt::format("POST /client_post HTTP/1.1\r\nContent-Length: {}\r\n\r\n", body.size());
    while (!_stopping) {
        const int connection = connectTo(server);
        if (connection < 0) {
            const std::lock_guard lock(_mutex);
            ++_figures.sent;
            ++_figures.otherStatuses[0];
            std::this_thread::sleep_for(late);
            continue;
        }
        const timeval wait{static_cast<time_t>(REPLY_PATIENCE.count()), 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        send(connection, head.data(), head.size(), MSG_NOSIGNAL);
        std::this_thread::sleep_for(late);
        send(connection, body.data(), body.size(), MSG_NOSIGNAL);
        const auto sent = Clock::now();
        std::string answer;
        char buffer[4096];
        for (ssize_t size; (size = recv(connection, buffer, sizeof buffer, 0)) > 0;) {
            answer.append(buffer, static_cast<size_t>(size));
        }
        const double seconds = Seconds(Clock::now() - sent).count();
        ::close(connection);
        int status = 0;
        if (answer.starts_with("HTTP/1.1 ") && answer.size() >= 12) status = std::atoi(answer.substr(9, 3).c_str());
        const std::lock_guard lock(_mutex);
        ++_figures.sent;
        if (status == 200) {
            _figures.answered.push_back(seconds);
        } else {
            ++_figures.otherStatuses[status];
        }
    }
}

} // namespace load
