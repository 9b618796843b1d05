// The server as a socket sees it.
#include <arpa/inet.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/Digest.h"
#include "base/Json.h"
#include "messages/Frames.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/settings.pb.h"
#include "messages/proto/tournaments.pb.h"
#include "server/Registry.h"
#include "server/ScratchFolder.h"
#include "server/Service.h"
#include "support/LogCapture.h"
#include "support/Threads.h"

class ServerHttp : public testing::Test {
protected:
    server::Options options() const { return {.assetFolder = folder.path / "public"}; }

    // Status 0 when nothing came back.
    // To `running`, unless given another server's port.
    server::Answer exchange(const std::string& request, bool hangUp = false, int port = 0) {
        const int connection = socket(AF_INET, SOCK_STREAM, 0);
        const auto wire = htons(static_cast<uint16_t>(port ? port : running.port()));
        const sockaddr_in address{AF_INET, wire, {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        send(connection, request.data(), request.size(), MSG_NOSIGNAL);
        if (hangUp) shutdown(connection, SHUT_WR);
        std::string text;
        char buffer[4096];
        for (ssize_t size; (size = read(connection, buffer, sizeof buffer)) > 0;) text.append(buffer, size);
        close(connection);
        if (text.empty()) return {0, {}};
        return {std::stoi(text.substr(text.find(' '))), text.substr(text.find("\r\n\r\n") + 4)};
    }

    server::Answer get(const std::string& path) { return exchange("GET " + path + " HTTP/1.1\r\n\r\n"); }

    server::Answer post(const std::string& body, const std::string& path = "/client_post", int port = 0) {
        return exchange(fmt::format("POST {} HTTP/1.1\r\nContent-Length: {}\r\n\r\n{}", path, body.size(), body), false,
                        port);
    }

    ScratchFolder folder;
    server::LocalServer running{options()};
};

TEST_F(ServerHttp, ListsAndServesAssetsAndNothingOutsideTheirFolder) {
    folder.write("private.txt", "private");
    folder.write("public/a/holes.json", "{}");
    folder.write("public/assets.json", R"({"assets": [{"filename": "holes.json", "source": "a/holes.json"}]})");

    const server::Answer answer = post(msg::encodeRequest({}, msg::GetGameSettings()));
    const auto reply = std::dynamic_pointer_cast<msg::GetGameSettingsReply>(msg::ReplyReader(answer.body).readReply());
    ASSERT_TRUE(reply);
    const Value listed = Json::parse(reply->game_settings()).value()["assets"].at(0);
    EXPECT_EQ(listed["md5"].asString(), Digest::md5Hex("{}"));
    EXPECT_EQ(get("/assets/a/holes.json?version=" + listed["version"].asString()).body, "{}");
    EXPECT_NE(get("/assets/netcheck?t=1").body, "");

    const std::string outside[] = {"../private.txt", "a/%2e%2e/%2E%2E/private.txt", folder.path / "private.txt",
                                   "a/holes.json%00", "a"};
    for (const std::string& name : outside) EXPECT_EQ(get("/assets/" + name).status, 404) << name;
}

TEST_F(ServerHttp, BadBodiesGetAnErrorAndTheServerCarriesOn) {
    const std::string good = msg::encodeRequest({}, msg::GetNetCheck());
    const std::string unknownId = good.substr(0, 27) + "\x7F\x7F";
    for (const std::string& body :
         {std::string(), std::string(99, 'x'), good.substr(0, 28), unknownId, good + "\x0A\x05"}) {
        const server::Answer answer = post(body);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(msg::ReplyReader(answer.body).readReply()->GetTypeName(), "msg.ErrorReply");
    }
    EXPECT_EQ(post(good + std::string(1 << 20, 'x')).status, 413);
    EXPECT_NE(exchange("POST /client_post HTTP/1.1\r\nContent-Length: 99\r\n\r\n" + good, true).status, 200);
    EXPECT_EQ(post(good).status, 200);
    EXPECT_EQ(post(R"({"ids": []})", "/social/users").body, R"({"users":[]})");
}

TEST_F(ServerHttp, APortIsHeldUntilTheServerStops) {
    server::Options samePort = options();
    samePort.port = running.port();
    get("/assets/netcheck");
    EXPECT_THROW(server::LocalServer{samePort}, std::runtime_error);
    running.stop();
    EXPECT_EQ(server::LocalServer(samePort).url(), running.url());
}

namespace {

using namespace std::chrono_literals;

// From a loopback address of its own, when given one, as from another machine.
int connectTo(int port, uint32_t from = 0) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    if (from != 0) {
        const sockaddr_in source{AF_INET, 0, {htonl(from)}};
        EXPECT_EQ(bind(connection, reinterpret_cast<const sockaddr*>(&source), sizeof source), 0);
    }
    const sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
    EXPECT_EQ(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return connection;
}

// What came before the server closed the connection; nothing when it did not close it in time.
std::optional<std::string> readUntilClosed(int connection, std::chrono::milliseconds patience) {
    const auto micros = std::chrono::microseconds(patience).count();
    const timeval wait{static_cast<time_t>(micros / 1'000'000), static_cast<suseconds_t>(micros % 1'000'000)};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t size = recv(connection, buffer, sizeof buffer, 0);
        if (size > 0) {
            text.append(buffer, static_cast<size_t>(size));
        } else if (size == 0 || errno == ECONNRESET) {
            return text;
        } else {
            return std::nullopt;
        }
    }
}

} // namespace

TEST_F(ServerHttp, ABodyLargerThanTheLimitIsRefusedBeforeItIsRead) {
    const int connection = connectTo(running.port());
    const std::string head = "POST /client_post HTTP/1.1\r\nContent-Length: 1000000000000\r\n\r\n";
    send(connection, head.data(), head.size(), MSG_NOSIGNAL);
    send(connection, std::string(1000, 'x').data(), 1000, MSG_NOSIGNAL);
    const std::optional<std::string> answer = readUntilClosed(connection, 900ms);
    close(connection);
    ASSERT_TRUE(answer) << "still waiting for the body";
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 413")) << *answer;
}

// Each of them would otherwise hold a worker for as long as it kept sending a byte now and then.
TEST_F(ServerHttp, ClientsThatSendSlowlyAreCutOffAndHoldUpNoOther) {
    server::Options quick = options();
    quick.readingTime = 1s;
    const server::LocalServer server(quick);
    std::vector<int> slow;
    for (int client = 0; client < 6; ++client) {
        slow.push_back(connectTo(server.port()));
        send(slow.back(), "POST /client_post HTTP/1.1\r\nX-Slow: ", 37, MSG_NOSIGNAL);
    }
    std::this_thread::sleep_for(100ms);
    const auto started = std::chrono::steady_clock::now();
    auto other = std::async(std::launch::async, [&] {
        return post(msg::encodeRequest({}, msg::GetNetCheck()), "/client_post", server.port()).status;
    });
    // A byte each quarter of a second: well within the wait for each byte, but never the whole request.
    for (int tick = 0; tick < 10; ++tick) {
        std::this_thread::sleep_for(250ms);
        for (const int connection : slow) send(connection, "x", 1, MSG_NOSIGNAL);
    }
    ASSERT_EQ(other.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(other.get(), 200);
    for (const int connection : slow) {
        EXPECT_TRUE(readUntilClosed(connection, 500ms)) << "a slow client is still connected";
        close(connection);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

namespace {

// Nothing has come from the server on it, nor has it been closed.
bool isWaiting(int connection) {
    char byte = 0;
    return recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

// The whole exchange on a connection of its own; nothing when it is not over within `patience`.
std::optional<std::string> exchangeWithin(int port, const std::string& request, std::chrono::milliseconds patience,
                                          uint32_t from = 0) {
    const int connection = connectTo(port, from);
    send(connection, request.data(), request.size(), MSG_NOSIGNAL);
    std::optional<std::string> answer = readUntilClosed(connection, patience);
    close(connection);
    return answer;
}

std::string postOf(const std::string& body, const std::string& path = "/client_post") {
    return fmt::format("POST {} HTTP/1.1\r\nContent-Length: {}\r\n\r\n{}", path, body.size(), body);
}

} // namespace

// Idle connections, slow ones and ones in the middle of a large body each wait on their own, and cost the others no
// turn: an ordinary request is answered while they all still wait, long before the first of them is timed out.
TEST_F(ServerHttp, AnOrdinaryRequestIsAnsweredWhileAThousandConnectionsWaitForTheirRequests) {
    const std::string starts[] = {
        "",
        "POST /client_post HTTP/1.1\r\nX-Slow: ",
        "POST /client_post HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n" + std::string(1 << 19, 'x'),
    };
    std::vector<int> waiting;
    for (int client = 0; client < 1000; ++client) {
        waiting.push_back(connectTo(running.port()));
        const std::string& start = starts[client % 100 == 99 ? 2 : client % 2];
        send(waiting.back(), start.data(), start.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    const std::optional<std::string> answer =
        exchangeWithin(running.port(), postOf(msg::encodeRequest({}, msg::GetNetCheck())), 2 * options().readingTime);
    const auto timedOut = std::ranges::count_if(waiting, [](int connection) { return !isWaiting(connection); });
    for (const int connection : waiting) close(connection);

    ASSERT_TRUE(answer) << "no answer while they wait";
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
    EXPECT_EQ(timedOut, 0) << "the answer came only once some of them had been timed out";
}

// Large bodies sent slowly are held within the server's bound on them: the connections that have waited longest are cut
// off, those that fit go on waiting, and an ordinary request is answered beside them.
TEST_F(ServerHttp, ManyLargeBodiesSentSlowlyAreHeldWithinTheirBound) {
    server::Options bounded = options();
    bounded.mostRequestBytes = 4 << 20;
    bounded.readingTime = 1h; // None is timed out meanwhile.
    const server::LocalServer server(bounded);
    const std::string start =
        "POST /client_post HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n" + std::string(1 << 19, 'x');
    std::vector<int> waiting;
    for (int client = 0; client < 12; ++client) {
        waiting.push_back(connectTo(server.port()));
        send(waiting.back(), start.data(), start.size(), MSG_NOSIGNAL);
    }
    const std::optional<std::string> answer =
        exchangeWithin(server.port(), postOf(msg::encodeRequest({}, msg::GetNetCheck())), 10s);
    // The kernel may still hold some of what was sent, until the server reads it.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    auto stillWaiting = std::ranges::count_if(waiting, isWaiting);
    while (stillWaiting > 4 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        stillWaiting = std::ranges::count_if(waiting, isWaiting);
    }
    const bool oldestWaits = isWaiting(waiting.front());
    for (const int connection : waiting) close(connection);

    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
    EXPECT_GE(stillWaiting, 1);
    EXPECT_LE(stillWaiting, 4) << "more bodies held than the bound allows";
    EXPECT_FALSE(oldestWaits) << "the oldest was not the one cut off";
}

// Room is made from the address that holds most of it: however many connections another opens, and however much of
// bodies it holds, a request that waits for the rest of its body is not the one cut off, and is answered once it is
// whole.
TEST_F(ServerHttp, ARequestIsNotCutOffToMakeRoomForAnotherAddresssFlood) {
    const uint32_t honest = INADDR_LOOPBACK + 1;
    const uint32_t flooding = INADDR_LOOPBACK + 2;
    const std::string good = msg::encodeRequest({}, msg::GetNetCheck());
    const std::string halfBody =
        "POST /client_post HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n" + std::string(1 << 19, 'x');
    struct Flood {
        const char* what;
        size_t mostConnections;
        size_t mostRequestBytes;
        const std::string& start;
        int connections;
    };
    const std::string nothing;
    const Flood floods[] = {
        {"connections past the most", 16, 256 << 20, nothing, 64},
        {"bodies past their bound", 4096, 4 << 20, halfBody, 12},
    };
    for (const Flood& flood : floods) {
        server::Options bounded = options();
        bounded.mostConnections = flood.mostConnections;
        bounded.mostRequestBytes = flood.mostRequestBytes;
        bounded.readingTime = 1h; // None is timed out meanwhile.
        const server::LocalServer server(bounded);
        const auto netCheck = [&] {
            return exchangeWithin(server.port(), postOf(good), 30s).value_or("").substr(0, 12);
        };

        // Its head and the first byte of its body; the rest comes once the flood is in.
        const int waiting = connectTo(server.port(), honest);
        const std::string head =
            fmt::format("POST /client_post HTTP/1.1\r\nContent-Length: {}\r\n\r\n", good.size()) + good.substr(0, 1);
        send(waiting, head.data(), head.size(), MSG_NOSIGNAL);
        EXPECT_EQ(netCheck(), "HTTP/1.1 200") << flood.what;
        std::vector<int> floodConnections;
        for (int index = 0; index < flood.connections; ++index) {
            floodConnections.push_back(connectTo(server.port(), flooding));
            send(floodConnections.back(), flood.start.data(), flood.start.size(), MSG_NOSIGNAL);
        }
        // Taken in by the server once another request is answered after them.
        EXPECT_EQ(netCheck(), "HTTP/1.1 200") << flood.what;
        send(waiting, good.data() + 1, good.size() - 1, MSG_NOSIGNAL);
        const std::optional<std::string> answer = readUntilClosed(waiting, 30s);
        close(waiting);
        const auto cut = std::ranges::count_if(floodConnections, [](int connection) { return !isWaiting(connection); });
        for (const int connection : floodConnections) close(connection);

        ASSERT_TRUE(answer) << flood.what;
        EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << flood.what << ": " << *answer;
        EXPECT_GT(cut, 0) << flood.what << ": the flood was not cut off";
    }
}

// A flood from many addresses, one connection each, as from as many machines or IPv6 networks: its connections that
// came first are cut off, and a client that was sending its body before the flood began is answered.
TEST_F(ServerHttp, AFloodFromManyAddressesCutsOffItsOwnOldestConnections) {
    server::Options bounded = options();
    bounded.mostConnections = 16;
    bounded.readingTime = 1h; // None is timed out meanwhile.
    const server::LocalServer server(bounded);
    const std::string good = msg::encodeRequest({}, msg::GetNetCheck());
    const int waiting = connectTo(server.port(), INADDR_LOOPBACK + 1);
    const std::string head =
        fmt::format("POST /client_post HTTP/1.1\r\nContent-Length: {}\r\n\r\n", good.size()) + good.substr(0, 1);
    send(waiting, head.data(), head.size(), MSG_NOSIGNAL);
    const auto netCheck = [&] { return exchangeWithin(server.port(), postOf(good), 30s).value_or("").substr(0, 12); };
    // Its head and the first byte of its body are in once another request is answered after them.
    EXPECT_EQ(netCheck(), "HTTP/1.1 200");
    std::vector<int> flood;
    for (uint32_t address = 0; address < 64; ++address) {
        flood.push_back(connectTo(server.port(), INADDR_LOOPBACK + 256 + address));
        send(flood.back(), "P", 1, MSG_NOSIGNAL);
    }
    EXPECT_EQ(netCheck(), "HTTP/1.1 200");
    send(waiting, good.data() + 1, good.size() - 1, MSG_NOSIGNAL);
    const std::optional<std::string> answer = readUntilClosed(waiting, 30s);
    close(waiting);
    std::vector<bool> cut;
    cut.reserve(flood.size());
    for (const int connection : flood) cut.push_back(!isWaiting(connection));
    for (const int connection : flood) close(connection);

    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
    EXPECT_TRUE(cut.front()) << "the oldest of the flood";
    EXPECT_FALSE(cut.back()) << "the newest of the flood";
}

// Whole requests that wait for their address's turn hold connections too: when they hold them all, the newest of the
// address with the most is refused to make room for another address's request.
TEST_F(ServerHttp, WholeRequestsThatWaitTheirTurnMakeRoomForAnotherAddresss) {
    std::promise<void> entered;
    std::promise<void> release;
    server::Options few = options();
    few.mostConnections = 16;
    few.readingTime = 1h;
    few.extraFeature = [&, released = release.get_future().share()](server::Registry& registry) {
        registry.social["hold"] = [&entered, released, first = true](server::Call&, const Value&) mutable {
            if (std::exchange(first, false)) {
                entered.set_value();
                released.wait();
            }
            return Value(Value::Object{});
        };
    };
    const server::LocalServer server(few);
    const std::string held = postOf("{}", "/social/hold");
    std::vector<int> flood{connectTo(server.port(), INADDR_LOOPBACK + 2)};
    send(flood.back(), held.data(), held.size(), MSG_NOSIGNAL);
    entered.get_future().wait();
    while (flood.size() < 16) {
        flood.push_back(connectTo(server.port(), INADDR_LOOPBACK + 2));
        send(flood.back(), held.data(), held.size(), MSG_NOSIGNAL);
    }
    // Time for the server to take them in, so that they all wait for their turn.
    std::this_thread::sleep_for(300ms);

    // A file, as the service is busy with the first of the flood's.
    const std::optional<std::string> answer =
        exchangeWithin(server.port(), "GET /assets/netcheck HTTP/1.1\r\n\r\n", 30s, INADDR_LOOPBACK + 1);
    release.set_value();
    std::vector<std::string> floodAnswers;
    for (const int connection : flood) {
        floodAnswers.push_back(readUntilClosed(connection, 30s).value_or("").substr(0, 12));
        close(connection);
    }

    EXPECT_THAT(answer.value_or(""), testing::StartsWith("HTTP/1.1 200"));
    EXPECT_EQ(floodAnswers.front(), "HTTP/1.1 200");
    EXPECT_EQ(floodAnswers.back(), "HTTP/1.1 503") << "the newest was not the one refused";
    EXPECT_EQ(std::ranges::count(floodAnswers, "HTTP/1.1 503"), 1);
}

// However slowly its bytes come, and though each comes well within any wait for one byte, a request that is not
// whole by the deadline is answered "Request Timeout".
TEST_F(ServerHttp, ARequestThatIsNotWholeInTimeIsAnswered408) {
    server::Options quick = options();
    quick.readingTime = 1s;
    const server::LocalServer server(quick);
    const std::string good = msg::encodeRequest({}, msg::GetNetCheck());
    const std::string starts[] = {
        "",
        "POST /client_post HTTP/1.1\r\nX-Slow: ",
        fmt::format("POST /client_post HTTP/1.1\r\nContent-Length: {}\r\n\r\n", good.size() + 100) + good,
    };
    std::vector<int> connections;
    for (const std::string& start : starts) {
        connections.push_back(connectTo(server.port()));
        send(connections.back(), start.data(), start.size(), MSG_NOSIGNAL);
    }
    for (int tick = 0; tick < 25 && std::ranges::any_of(connections, isWaiting); ++tick) {
        std::this_thread::sleep_for(200ms);
        for (const int connection : connections) {
            if (isWaiting(connection)) send(connection, "x", 1, MSG_NOSIGNAL);
        }
    }
    for (size_t index = 0; index < connections.size(); ++index) {
        const std::optional<std::string> answer = readUntilClosed(connections[index], 2s);
        close(connections[index]);
        ASSERT_TRUE(answer) << starts[index];
        EXPECT_TRUE(answer->starts_with("HTTP/1.1 408 ")) << starts[index] << " got: " << *answer;
    }
}

// Were it to wait for them, a client that never sends its request would hold up the game's exit.
TEST_F(ServerHttp, StoppingClosesTheConnectionsThatWaitAndFinishesTheRequestInProgress) {
    std::promise<void> entered;
    std::promise<void> release;
    server::Options patient = options();
    patient.readingTime = 1h;
    patient.extraFeature = [&, released = release.get_future().share()](server::Registry& registry) {
        registry.social["hold"] = [&entered, released](server::Call&, const Value&) {
            entered.set_value();
            released.wait();
            return Value(Value::Object{});
        };
    };
    server::LocalServer server(patient);
    auto held = std::async(std::launch::async,
                           [&] { return exchangeWithin(server.port(), postOf("{}", "/social/hold"), 60s); });
    entered.get_future().wait();

    std::vector<int> waiting;
    for (int client = 0; client < 20; ++client) {
        waiting.push_back(connectTo(server.port()));
        if (client % 2) send(waiting.back(), "GET /assets/netcheck HTTP/1.1\r\n", 32, MSG_NOSIGNAL);
    }
    // Accepted, or stop() might find them still in the queue of the listening socket.
    const std::optional<std::string> netCheck =
        exchangeWithin(server.port(), "GET /assets/netcheck HTTP/1.1\r\n\r\n", 30s);
    auto stopping = std::async(std::launch::async, [&] { server.stop(); });
    for (const int connection : waiting) {
        EXPECT_TRUE(readUntilClosed(connection, 30s)) << "a connection that waits outlived stop()";
        close(connection);
    }
    EXPECT_EQ(stopping.wait_for(0s), std::future_status::timeout) << "stop() did not wait for the request in progress";
    release.set_value();
    stopping.get();
    const std::optional<std::string> answer = held.get();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
    EXPECT_THAT(netCheck.value_or(""), testing::StartsWith("HTTP/1.1 200"));
}

// As other clients than the game may send them.
TEST_F(ServerHttp, ChunkedBodiesAndAnExpectedContinueAreTakenAndCompressedOnesRefused) {
    const std::string good = msg::encodeRequest({}, msg::GetNetCheck());
    const std::string chunked = "POST /client_post HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string large(1 << 20, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {chunked + fmt::format("{:x}\r\n{}\r\n0\r\n\r\n", good.size(), good), "HTTP/1.1 200 "},
        {chunked + fmt::format("{:x}\r\n{}\r\n1\r\nx\r\n0\r\n\r\n", large.size(), large), "HTTP/1.1 413 "},
        {fmt::format("POST /client_post HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: {}\r\n\r\n{}", good.size(),
                     good),
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 "},
        {fmt::format("POST /client_post HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: {}\r\n\r\n{}",
                     good.size(), good),
         "HTTP/1.1 415 "},
        {"GET /client_post HTTP/1.1\r\n\r\n", "HTTP/1.1 404 "},
        {"POST /social/Users HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", "HTTP/1.1 404 "},
    };
    for (const auto& [request, answerStart] : cases) {
        EXPECT_THAT(exchangeWithin(running.port(), request, 30s).value_or(""), testing::StartsWith(answerStart))
            << request.substr(0, 120);
    }
}

// A connection beyond them would otherwise wait in the queue of the listening socket, behind those that hold the room.
TEST_F(ServerHttp, ConnectionsBeyondTheMostThatItTakesMakeRoomOrAreRefusedAtOnce) {
    std::promise<void> entered;
    std::promise<void> release;
    server::Options few = options();
    few.mostConnections = 1;
    few.readingTime = 1h;
    few.extraFeature = [&, released = release.get_future().share()](server::Registry& registry) {
        registry.social["hold"] = [&entered, released](server::Call&, const Value&) {
            entered.set_value();
            released.wait();
            return Value(Value::Object{});
        };
    };
    const server::LocalServer server(few);
    const std::string netCheck = "GET /assets/netcheck HTTP/1.1\r\n\r\n";

    auto held = std::async(std::launch::async,
                           [&] { return exchangeWithin(server.port(), postOf("{}", "/social/hold"), 60s); });
    entered.get_future().wait();
    EXPECT_THAT(exchangeWithin(server.port(), netCheck, 30s).value_or(""), testing::StartsWith("HTTP/1.1 503 "));
    release.set_value();
    EXPECT_THAT(held.get().value_or(""), testing::StartsWith("HTTP/1.1 200 "));

    const int waiting = connectTo(server.port());
    send(waiting, "GET /assets/", 12, MSG_NOSIGNAL);
    EXPECT_THAT(exchangeWithin(server.port(), netCheck, 30s).value_or(""), testing::StartsWith("HTTP/1.1 200 "));
    EXPECT_THAT(readUntilClosed(waiting, 30s).value_or(""), testing::StartsWith("HTTP/1.1 408 "));
    close(waiting);
}

// A game starts one so, and sends its first request at once.
TEST_F(ServerHttp, OneThatOpensInTheBackgroundAnswersOnceOpenAndRefusesAllIfItCannot) {
    const LogCapture log;
    const std::string netCheck = msg::encodeRequest({}, msg::GetNetCheck());
    server::Options background = options();
    background.openInBackground = true;
    background.dataFolder = folder.path / "state";
    {
        const server::LocalServer opening(background);
        EXPECT_EQ(post(netCheck, "/client_post", opening.port()).status, 200);
    }
    // Stopped before it has opened anything.
    server::LocalServer(background).stop();

    folder.write("taken", "a file where the database's folder would be");
    background.dataFolder = folder.path / "taken";
    const server::LocalServer broken(background);
    EXPECT_EQ(post(netCheck, "/client_post", broken.port()).status, 503);
    EXPECT_EQ(post(R"({"ids": []})", "/social/users", broken.port()).status, 503);
    EXPECT_TRUE(log.contains("The local server cannot open its data: "));
}

// A program stops its server before the exit handlers run, OpenSSL's among them: none of the server's threads may
// outlive the stop, the database's copier and the work done ahead as little as the workers, however the server ended.
TEST_F(ServerHttp, AStoppedServerHasEndedEveryThreadOfItsOwn) {
    const std::string netCheck = msg::encodeRequest({}, msg::GetNetCheck());
    for (const bool inBackground : {false, true}) {
        SCOPED_TRACE(inBackground ? "opened in the background" : "opened at once");
        const std::ptrdiff_t before = threadCount();
        server::Options stored = options();
        stored.dataFolder = folder.path / (inBackground ? "background" : "at-once");
        stored.openInBackground = inBackground;
        server::LocalServer server(stored);
        EXPECT_EQ(post(netCheck, "/client_post", server.port()).status, 200);
        EXPECT_GT(threadCount(), before + 1);
        server.stop();
        EXPECT_EQ(threadsFallTo(before), before);
    }
}

// Every client takes its turn, whatever another asks: one that sends fifty requests at once holds up another's for one
// of them, under one session or under a new one each time, and clients slow to take in their answers hold up nobody.
class ServerTurns : public ServerHttp, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(Sessions, ServerTurns, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EachItsOwn" : "One"; });

TEST_P(ServerTurns, AClientWaitsForOneOfAnothersRequestsHoweverManyItSends) {
    const bool newSessions = GetParam();
    // The busy client's, as from another machine when it makes up sessions; the other's from the usual one.
    const uint32_t busyAddress = newSessions ? INADDR_LOOPBACK + 1 : 0;
    std::mutex mutex;
    std::vector<int> order; // Of the requests, by the client that sent each.
    std::promise<void> entered;
    std::promise<void> release;
    server::Options held = options();
    held.readingTime = 1h;
    held.extraFeature = [&, released = release.get_future().share()](server::Registry& registry) {
        registry.handle<msg::GetFriendTournamentScores>(
            [&, released](server::Call&, const msg::GetFriendTournamentScores& request) {
                const std::lock_guard lock(mutex);
                order.push_back(request.tournament_id());
                if (order.size() == 1) {
                    entered.set_value();
                    released.wait();
                }
            },
            server::Access::Anyone);
    };
    // Larger than the sockets hold between them, so that its answer waits on the reader.
    folder.write("public/large.bin", std::string(8 << 20, 'x'));
    server::LocalServer server(held);

    // Each asks for a large file and reads nothing of it: the answers wait on the loop, which goes on reading the
    // others.
    std::vector<int> slowReaders;
    for (int reader = 0; reader < 3; ++reader) {
        slowReaders.push_back(socket(AF_INET, SOCK_STREAM, 0));
        const int smallBuffer = 4096;
        setsockopt(slowReaders.back(), SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
        const sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(server.port())), {htonl(INADDR_LOOPBACK)}};
        ASSERT_EQ(connect(slowReaders.back(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        const std::string request = "GET /assets/large.bin HTTP/1.1\r\n\r\n";
        send(slowReaders.back(), request.data(), request.size(), MSG_NOSIGNAL);
    }

    const auto ask = [&](uint32_t session, int client, uint32_t from) {
        msg::GetFriendTournamentScores request;
        request.set_tournament_id(client);
        const std::string body = msg::encodeRequest({.sessionId = session}, request);
        return std::async(std::launch::async,
                          [&, body, from] { return exchangeWithin(server.port(), postOf(body), 60s, from); });
    };
    std::vector<std::future<std::optional<std::string>>> answers;
    answers.push_back(ask(7, 1, busyAddress));
    entered.get_future().wait();
    for (uint32_t request = 1; request < 50; ++request) {
        answers.push_back(ask(newSessions ? 100 + request : 7, 1, busyAddress));
    }
    // Time for the server to take them in, so that they are all queued before the other client's comes.
    std::this_thread::sleep_for(500ms);
    answers.push_back(ask(8, 2, 0));
    std::this_thread::sleep_for(100ms);
    release.set_value();
    for (auto& answer : answers) EXPECT_THAT(answer.get().value_or(""), testing::StartsWith("HTTP/1.1 200"));
    for (const int reader : slowReaders) close(reader);

    ASSERT_EQ(order.size(), 51u);
    EXPECT_EQ(std::ranges::find(order, 2) - order.begin(), 1) << "the other client's request waited for more than one";
}
