// The server's HTTP front as a connection from the loopback address brings it bytes: the request line, the headers
// and the body, each read as the front reads them, then routed to the game, asset and social-login services. The
// input, stretched (see support/Setup.h) so that a line, a header or a body of a mebibyte can be sent, goes over one
// connection that is then half closed; whatever the front answers is read to its end.
#include "server/LocalServer.h"
#include "support/Setup.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <memory>

namespace {

// A connection that the front neither answers nor closes within this is a fault of its own.
constexpr int MOST_SECONDS = 8;

server::LocalServer& frontDoor() {
    static const auto server = [] {
        server::Options options;
        options.clock = [] { return int64_t{1'800'000'000'000}; };
        options.readingTime = std::chrono::milliseconds(2'000);
        options.quietBeforeCopy = std::chrono::milliseconds(0);
        return std::make_unique<server::LocalServer>(options);
    }();
    return *server;
}

int connectTo(int port) {
    const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval wait{.tv_sec = MOST_SECONDS, .tv_usec = 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) __builtin_trap();
    return connection;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        startPlatform();
        frontDoor();
        return true;
    }();
    (void)started;
    const std::string request = stretched(asText(data, size));
    const int connection = connectTo(frontDoor().port());
    // The front may answer and close before it has read all: what it did not take is no fault.
    for (size_t sent = 0; sent < request.size();) {
        const ssize_t count = ::send(connection, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) break;
        sent += static_cast<size_t>(count);
    }
    ::shutdown(connection, SHUT_WR);
    char answer[1 << 16];
    while (::recv(connection, answer, sizeof answer, 0) > 0) {
    }
    ::close(connection);
    return 0;
}
