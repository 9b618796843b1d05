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

} // namespace

std::optional<std::string> post(const Server& server, const std::string& path, const std::string& body,
                                std::chrono::seconds patience) {
    const int connection = connectTo(server);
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
        return std::nullopt;
    }
    http::request<http::string_body> request(http::verb::post, path, 11);
    request.set(http::field::host, server.host);
    request.set(http::field::content_type, path == "/client_post" ? msg::FRAME_CONTENT_TYPE : "application/json");
    request.body() = body;
    request.prepare_payload();
    http::write(socket, request, error);
    if (error) return std::nullopt;

    boost::beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(LARGEST_REPLY);
    http::read(socket, buffer, parser, error);
    if (error || parser.get().result() != http::status::ok) return std::nullopt;
    return std::move(parser.get().body());
}

Server parseServer(const std::string& url) {
    static const std::regex form(R"(http://(127(?:\.[0-9]{1,3}){3}):([0-9]{1,5})/?)");
    std::smatch parts;
    if (!std::regex_match(url, parts, form)) throw std::runtime_error("not a loopback URL: " + url);
    return {parts[1], std::stoi(parts[2])};
}

Server newcomer(const Server& server) {
    // 127.1.0.1 onwards: each of the 250 last numbers of each of the 65,536 before them.
    static std::atomic<uint32_t> made = 0;
    const uint32_t number = made++;
    Server from = server;
    from.from = fmt::format("127.1.{}.{}", number / 250 % 256, number % 250 + 1);
    return from;
}

int connectTo(const Server& server) {
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port));
    inet_pton(AF_INET, server.host.c_str(), &address.sin_addr);
    if (!server.from.empty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (inet_pton(AF_INET, server.from.c_str(), &source.sin_addr) != 1 ||
            ::bind(connection, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
            ::close(connection);
            return -1;
        }
    }
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(connection);
        return -1;
    }
    const int on = 1;
    setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return connection;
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
    const std::optional<std::string> body =
        post(_server, "/client_post", msg::encodeRequest(_header, request), patience);
    if (!body) return nullptr;
    try {
        msg::MessagePtr reply = msg::ReplyReader(*body).readReply();
        if (const auto* error = dynamic_cast<const msg::ErrorReply*>(reply.get())) {
            _refusal = error->message();
            return nullptr;
        }
        return reply;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace load
