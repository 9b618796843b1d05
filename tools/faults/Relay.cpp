// The two connections of an exchange, over plain sockets: the faults need control of every byte and every close.
#include "Relay.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

namespace faults {

namespace {

constexpr std::string_view HEAD_END = "\r\n\r\n";
// Checked before each read, so a message may pass 64 MiB by up to one buffer of 16384 bytes.
constexpr size_t LARGEST_MESSAGE = 64u << 20;
// Limits each single wait for the peer, not the whole exchange.
constexpr int SOCKET_TIMEOUT_SECONDS = 30;

// HTTP header names ignore case. The casts are needed because std::tolower is undefined for
// negative char values.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The value of a header, without surrounding blanks.
std::optional<std::string_view> headerOf(std::string_view head, std::string_view name) {
    // Starting at the first line break skips the request or status line, which is no header even
    // if it holds a colon.
    size_t start = head.find("\r\n");
    while (start != std::string_view::npos && start + 2 < head.size()) {
        const size_t end = head.find("\r\n", start + 2);
        // Without a further line break `end` is npos, the length becomes huge, and substr stops at
        // the end of the head.
        const std::string_view line = head.substr(start + 2, end - start - 2);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && equalsIgnoringCase(line.substr(0, colon), name)) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
            // The first header of that name wins. The result points into `head` and must not
            // outlive it.
            return value;
        }
        start = end;
    }
    return std::nullopt;
}

// The head with one header given a new value, or added.
std::string withHeader(std::string_view head, std::string_view name, std::string_view value) {
    // Each header of that name is left out and one is added at the end, so duplicates can't leave
    // two values that disagree. With Connection set to close, "Connection: keep-alive" before
    // "Host: a" becomes "Host: a" and then "Connection: close".
    std::string out;
    size_t start = head.find("\r\n");
    out.append(head.substr(0, start));
    while (start != std::string_view::npos && start + 2 < head.size()) {
        const size_t end = head.find("\r\n", start + 2);
        const std::string_view line = head.substr(start + 2, end - start - 2);
        // This is the blank line that ends the head; it is written again with the new header
        // below.
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || !equalsIgnoringCase(line.substr(0, colon), name)) {
            out.append("\r\n").append(line);
        }
        start = end;
    }
    out.append("\r\n").append(name).append(": ").append(value).append(HEAD_END);
    return out;
}

// The whole value must be a number that fits size_t. "12abc", an empty value or an overflow counts
// the same as a missing header.
std::optional<size_t> contentLength(std::string_view head) {
    const auto value = headerOf(head, "Content-Length");
    if (!value) return std::nullopt;
    size_t length = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), length);
    if (error != std::errc() || end != value->data() + value->size()) return std::nullopt;
    return length;
}

// Owns one descriptor and closes it when it goes out of scope, which is how the early returns in
// relay end a connection.
class Socket {
public:
    explicit Socket(int descriptor)
        : _descriptor(descriptor) {
        // A silent peer makes recv or send fail after this time instead of holding the exchange's
        // thread for good.
        const timeval limit{SOCKET_TIMEOUT_SECONDS, 0};
        setsockopt(_descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(_descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        const int on = 1;
        // Small pieces go out at once instead of waiting to be joined with later ones.
        setsockopt(_descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { close(); }

    static std::optional<Socket> connectTo(const Upstream& upstream) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(upstream.port));
        // Takes numeric IPv4 addresses only; a host name is not looked up and gives no connection.
        if (inet_pton(AF_INET, upstream.host.c_str(), &address.sin_addr) != 1) return std::nullopt;
        const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
        if (descriptor < 0) return std::nullopt;
        // No Socket owns the descriptor yet, so a failed connect has to close it by hand.
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        // Built in place, because the deleted copy operations leave Socket without a move too.
        return std::optional<Socket>(std::in_place, descriptor);
    }

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            // The system may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // connection closed by the peer into an error; the signal would by default end the
            // process with all its exchanges.
            const ssize_t sent = ::send(_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

    // Reads a whole message: to the end of its Content-Length, or with `untilClosed` to the peer's close.
    std::optional<HttpMessage> receive(bool untilClosed) {
        std::string received;
        char buffer[16384];
        while (received.size() < LARGEST_MESSAGE) {
            if (!untilClosed) {
                // Tried before each read, so that a complete message is returned without waiting
                // for more from a peer that keeps its connection open.
                if (auto message = parseHttp(received, false)) return message;
            }
            const ssize_t count = ::recv(_descriptor, buffer, sizeof buffer, 0);
            // Zero is the peer's close, less than zero an error or the timeout; both end the
            // reading.
            if (count <= 0) break;
            received.append(buffer, static_cast<size_t>(count));
        }
        // What came is used even if the body is shorter than its Content-Length. Only an
        // incomplete head gives nothing.
        return parseHttp(received, true);
    }

    // Tells the peer that nothing more comes, so that it may answer a body that ended early.
    void shutdownSending() { ::shutdown(_descriptor, SHUT_WR); }

    void close() {
        // Setting -1 makes a second close do nothing; the system may have given the old number to
        // another thread's socket by then.
        if (_descriptor >= 0) ::close(std::exchange(_descriptor, -1));
    }

private:
    int _descriptor;
};

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The request as the server should get it: on a connection of its own, which the server then closes.
HttpMessage forUpstream(HttpMessage request) {
    // receive(true) in exchange reads until the server closes, so a connection kept alive would
    // hold it until the timeout.
    request.head = withHeader(request.head, "Connection", "close");
    return request;
}

// Gives nothing when the server can't be reached, the request can't be sent whole or no complete
// head comes back.
std::optional<HttpMessage> exchange(const Upstream& upstream, const HttpMessage& request) {
    std::optional<Socket> server = Socket::connectTo(upstream);
    if (!server || !server->send(request.bytes())) return std::nullopt;
    return server->receive(true);
}

} // namespace

std::string HttpMessage::firstLine() const {
    return head.substr(0, head.find("\r\n"));
}

std::string HttpMessage::headWithLength(size_t bytes) const {
    return withHeader(head, "Content-Length", std::to_string(bytes));
}

// With a Content-Length of 10 and 4 body bytes, the result is empty while more may come, and a
// message with 4 bytes once `untilClosed` is set.
std::optional<HttpMessage> parseHttp(std::string_view received, bool untilClosed) {
    const size_t headEnd = received.find(HEAD_END);
    if (headEnd == std::string_view::npos) return std::nullopt;
    HttpMessage message{std::string(received.substr(0, headEnd + HEAD_END.size())), {}};
    const std::string_view body = received.substr(message.head.size());
    const std::optional<size_t> length = contentLength(message.head);
    // Bytes beyond the length are dropped: 12 that came for a length of 10 leave the first 10.
    if (length && body.size() >= *length) {
        // A GET without a length ends at its blank line. Another message without one is complete
        // only at the close.
        message.body = body.substr(0, *length);
    } else if (untilClosed || (!length && message.head.starts_with("GET "))) {
        message.body = body;
    } else {
        return std::nullopt;
    }
    return message;
}

void relay(int gameSocket, const Upstream& upstream, const Lot& lot, int64_t number, const ExtremeNumbers* numbers,
           uint64_t seed, const LongTexts* texts) {
    // Takes the descriptor over, so each return from here on closes the game's connection.
    Socket game(gameSocket);
    const std::optional<HttpMessage> received = game.receive(false);
    if (!received) return;
    const HttpMessage request = forUpstream(*received);
    std::ostringstream told;
    // Cuts the HTTP version off: "POST /a HTTP/1.1" is told as "POST /a".
    told << '#' << number << ' ' << received->firstLine().substr(0, received->firstLine().rfind(' '));
    if (const auto type = headerOf(received->head, "messageType")) told << ' ' << *type;
    told << ": " << nameOf(lot.request) << ", " << nameOf(lot.reply);
    if (lot.request == Fault::DelayRequest || lot.reply == Fault::DelayReply)
        told << ", " << lot.delayMilliseconds << " ms";
    // Requests without this header still suffer the lot's drops, cuts, repeats and delays, but the
    // bodies of their replies are not rewritten.
    const bool gameServer = headerOf(received->head, "messageType").has_value();
    if (lot.garbage && gameServer) told << ", garbage";
    // The line is put together first and written as one string, as other exchanges print from
    // their own threads.
    std::cout << told.str() + '\n' << std::flush;

    std::optional<HttpMessage> reply;
    switch (lot.request) {
    case Fault::DropRequest: return;
    case Fault::CutRequest: {
        if (std::optional<Socket> server = Socket::connectTo(upstream)) {
            // The head still promises the full length: of a body of 100 bytes, 50 are sent, and
            // leaving the block closes the connection.
            server->send(request.head + request.body.substr(0, request.body.size() / 2));
        }
        return;
    }
    case Fault::RepeatRequest:
        // The second request goes out only after the first has been answered or has failed; the
        // first answer is thrown away.
        exchange(upstream, request);
        reply = exchange(upstream, request);
        break;
    case Fault::DelayRequest:
        pause(lot.delayMilliseconds);
        reply = exchange(upstream, request);
        break;
    default: reply = exchange(upstream, request);
    }
    // A server that is down, or restarting, leaves the game with a closed connection.
    if (!reply) return;
    // Numbers and texts are changed before garbage, because both must decode the answer. Each step
    // sets Content-Length anew; with the old one the game would wait for bytes that never come, or
    // stop too early.
    if (numbers && gameServer) {
        reply->body = numbers->spoil(reply->body, number);
        reply->head = reply->headWithLength(reply->body.size());
    }
    if (texts && gameServer) {
        reply->body = texts->stretch(reply->body, number);
        reply->head = reply->headWithLength(reply->body.size());
    }
    if (lot.garbage && gameServer) {
        reply->body = garbageBody(seed, number);
        reply->head = reply->headWithLength(reply->body.size());
    }

    // Taken after the changes above, so the cut falls in the body that the game would have got.
    const std::string halfBody = reply->body.substr(0, reply->body.size() / 2);
    switch (lot.reply) {
    case Fault::DropReply: return;
    case Fault::RepeatReply: game.send(reply->bytes() + reply->bytes()); break;
    // For a body of 1000 bytes the head says 1000 and 500 come. ShortReply sends the same 500
    // under a head that says 500.
    case Fault::CutReply: game.send(reply->head + halfBody); break;
    case Fault::ShortReply: game.send(reply->headWithLength(halfBody.size()) + halfBody); break;
    case Fault::DelayReply:
        pause(lot.delayMilliseconds);
        game.send(reply->bytes());
        break;
    default: game.send(reply->bytes());
    }
    game.shutdownSending();
}

} // namespace faults
