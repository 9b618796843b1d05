// The server as a socket sees it.
#include <arpa/inet.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "base/Digest.h"
#include "base/Json.h"
#include "messages/Frames.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/ScratchFolder.h"
#include "server/Service.h"
#include "support/LogCapture.h"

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

int connectTo(int port) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
    EXPECT_EQ(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return connection;
}

// What came before the server closed the connection; nothing when it did not close it in time.
std::optional<std::string> readUntilClosed(int connection, std::chrono::milliseconds patience) {
    const timeval wait{0, static_cast<suseconds_t>(std::chrono::microseconds(patience).count())};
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
