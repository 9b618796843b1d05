// Plain HTTP over loopback, one request a connection, with the frames of messages/.
#include "Wire.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <fmt/format.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <regex>
#include <stdexcept>

#include "messages/proto/session.pb.h"

namespace load {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

constexpr size_t LARGEST_REPLY = 64u << 20;

// A socket's own time-out, SO_RCVTIMEO or SO_SNDTIMEO, ran out.
bool timedOut(const boost::system::error_code& error) {
    return error == asio::error::would_block || error == asio::error::try_again || error == asio::error::timed_out;
}

// A connection to the server, or -1 with errno set; then `failure`, when given, says which step failed and why.
int connect(const Server& server, std::string* failure) {
    const auto fail = [&](int connection, const std::string& step) {
        const int cause = errno;
        if (connection >= 0) ::close(connection);
        if (failure) *failure = fmt::format("{}: {}", step, std::strerror(cause));
        errno = cause;
        return -1;
    };
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return fail(connection, "no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port));
    inet_pton(AF_INET, server.host.c_str(), &address.sin_addr);
    if (!server.from.empty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (inet_pton(AF_INET, server.from.c_str(), &source.sin_addr) != 1) {
            errno = EINVAL;
            return fail(connection, "not an address to connect from: " + server.from);
        }
        // The port is taken at the connect, by the whole address pair, as the floods take theirs. A port that bind()
        // takes is one that no connection without an address of its own may share, for as long as it lingers in
        // TIME_WAIT after the close too: a flood's connections from their addresses had held half of the machine's
        // ports so, and the clients of the usual address found none left ("Cannot assign requested address").
        const int on = 1;
        setsockopt(connection, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
        if (::bind(connection, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0)
            return fail(connection, "not bound to " + server.from);
    }
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail(connection, "not connected");
    const int noDelay = 1;
    setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    return connection;
}

} // namespace

std::optional<std::string> post(const Server& server, const std::string& path, const std::string& body,
                                std::chrono::seconds patience, std::string* failure) {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (failure) *failure = why;
        return std::nullopt;
    };
    const int connection = connect(server, failure);
    if (connection < 0) return std::nullopt;
    const timeval wait{static_cast<time_t>(patience.count()), 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);

    asio::io_context context;
    tcp::socket socket(context);
    boost::system::error_code error;
    socket.assign(server.host.find(':') == std::string::npos ? tcp::v4() : tcp::v6(), connection, error);
    if (error) {
        ::close(connection);
        return fail("no socket: " + error.message());
    }
    http::request<http::string_body> request(http::verb::post, path, 11);
    request.set(http::field::host, server.host);
    request.set(http::field::content_type, path == "/client_post" ? msg::FRAME_CONTENT_TYPE : "application/json");
    request.body() = body;
    request.prepare_payload();
    http::write(socket, request, error);
    if (error)
        return fail(timedOut(error) ? fmt::format("not sent within {} s", patience.count())
                                    : "not sent: " + error.message());

    boost::beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(LARGEST_REPLY);
    http::read(socket, buffer, parser, error);
    if (error) {
        if (timedOut(error)) return fail(fmt::format("no answer within {} s", patience.count()));
        if (error == http::error::end_of_stream && !parser.got_some())
            return fail("the server closed the connection without an answer");
        return fail(std::string(parser.got_some() ? "the answer was cut short: " : "no answer: ") + error.message());
    }
    if (parser.get().result() != http::status::ok) {
        return fail(fmt::format("status {} {}", parser.get().result_int(), std::string(parser.get().reason())));
    }
    return std::move(parser.get().body());
}

Server parseServer(const std::string& url) {
    static const std::regex form(R"(http://(127(?:\.[0-9]{1,3}){3}):([0-9]{1,5})/?)");
    std::smatch parts;
    if (!std::regex_match(url, parts, form)) throw std::runtime_error("not a loopback URL: " + url);
    return {parts[1], std::stoi(parts[2])};
}

Server newcomer(const Server& server) {
    // Each from a network of its own, as new players come from many, first of 16 bits and then of 24 within them: a
    // server bounds the new accounts of those too. 127.8.0.1 onwards: the next of 240 networks of 16 bits, then the
    // next of its 256 of 24 bits, then the next of their 250 addresses, 15,360,000 in all.
    static std::atomic<uint32_t> made = 0;
    const uint32_t number = made++;
    Server from = server;
    from.from = fmt::format("127.{}.{}.{}", 8 + number % 240, number / 240 % 256, number / 61'440 % 250 + 1);
    return from;
}

int connectTo(const Server& server) {
    return connect(server, nullptr);
}

msg::SignIn guestSignIn(const std::string& id) {
    msg::SignIn signIn;
    signIn.set_method(msg::SignIn::ZEZE);
    signIn.set_fbuid(id);
    signIn.set_auth_key(id + "-secret");
    signIn.set_guest(true);
    signIn.set_create_guest_account(true);
    return signIn;
}

Player::Player(const Server& server, const std::string& id)
    : _server(server) {
    _server = newcomer(server);
    const auto reply = std::dynamic_pointer_cast<msg::SignInReply>(ask(guestSignIn(id)));
    _server = server;
    if (!reply || !reply->success()) throw std::runtime_error("the server did not sign in " + id);
    _header.sessionId = static_cast<uint32_t>(reply->session_id());
    _header.sessionKey = static_cast<uint32_t>(reply->session_key());
}

msg::MessagePtr Player::ask(const msg::Message& request, std::chrono::seconds patience) {
    ++_header.messageNumber;
    _refusal.clear();
    _failure.clear();
    const std::optional<std::string> body =
        post(_server, "/client_post", msg::encodeRequest(_header, request), patience, &_failure);
    if (!body) return nullptr;
    try {
        msg::MessagePtr reply = msg::ReplyReader(*body).readReply();
        if (const auto* error = dynamic_cast<const msg::ErrorReply*>(reply.get())) {
            _refusal = error->message();
            _failure = "refused: " + _refusal;
            return nullptr;
        }
        return reply;
    } catch (const std::exception& error) {
        _failure = std::string("an unreadable answer: ") + error.what();
        return nullptr;
    }
}

} // namespace load
