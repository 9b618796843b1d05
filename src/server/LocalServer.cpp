// The HTTP routes, and the thread that listens.
#include "server/LocalServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "base/Log.h"
#include "messages/Frames.h"
#include "server/Service.h"

namespace server {
namespace {

constexpr size_t LARGEST_REQUEST = 1 << 20;
// Enough that a few clients that never finish their requests leave the others served.
constexpr size_t WORKER_COUNT = 16;
constexpr int WRITE_TIMEOUT_MS = 5000;
// How long a connection stays to take in the rest of a body that was refused, so that the refusal reaches the client.
constexpr int LINGER_MS = 1000;
constexpr int HTTP_BAD_REQUEST = 400;
constexpr int HTTP_TOO_LARGE = 413;
constexpr int HTTP_UNAVAILABLE = 503;

using Request = httplib::Request;
using Response = httplib::Response;
using SteadyClock = std::chrono::steady_clock;

// True when the socket is ready before the deadline: after it, not even bytes that have already come count.
bool await(int socket, short events, SteadyClock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        if (left <= 0) return false;
        pollfd ready{socket, events, 0};
        const int count = poll(&ready, 1, static_cast<int>(left));
        if (count >= 0 || errno != EINTR) return count > 0;
    }
}

void describeAddress(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    } else {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    }
    ip = text;
}

// A connection whose request must have arrived by a deadline, however slowly its bytes come: the library's own
// time-out only bounds the wait for each of them.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int socket, SteadyClock::time_point deadline)
        : _socket(socket)
        , _deadline(deadline) {}

    using httplib::Stream::write;

    bool is_readable() const override { return await(_socket, POLLIN, _deadline); }
    bool is_writable() const override {
        return await(_socket, POLLOUT, SteadyClock::now() + std::chrono::milliseconds(WRITE_TIMEOUT_MS));
    }

    ssize_t read(char* bytes, size_t size) override {
        if (!is_readable()) return -1;
        return recvRetried(bytes, size);
    }

    ssize_t write(const char* bytes, size_t size) override {
        if (!is_writable()) return -1;
        for (;;) {
            const ssize_t sent = send(_socket, bytes, size, MSG_NOSIGNAL);
            if (sent >= 0 || errno != EINTR) return sent;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getpeername(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describeAddress(address, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describeAddress(address, ip, port);
    }

    socket_t socket() const override { return _socket; }

    // Takes in what the client still sends, so that closing does not reset the answer away before it is read.
    void linger() {
        shutdown(_socket, SHUT_WR);
        const auto until = SteadyClock::now() + std::chrono::milliseconds(LINGER_MS);
        char ignored[4096];
        while (await(_socket, POLLIN, until) && recvRetried(ignored, sizeof ignored) > 0) {
        }
    }

private:
    ssize_t recvRetried(char* bytes, size_t size) const {
        for (;;) {
            const ssize_t received = recv(_socket, bytes, size, 0);
            if (received >= 0 || errno != EINTR) return received;
        }
    }

    const int _socket;
    const SteadyClock::time_point _deadline;
};

// One request a connection, which must arrive in time.
class HttpServer : public httplib::Server {
public:
    explicit HttpServer(std::chrono::milliseconds readingTime)
        : _readingTime(readingTime) {}

private:
    bool process_and_close_socket(socket_t socket) override {
        DeadlineStream stream(socket, SteadyClock::now() + _readingTime);
        bool closed = false;
        const bool answered = process_request(stream, true, closed, nullptr);
        stream.linger();
        close(socket);
        return answered;
    }

    const std::chrono::milliseconds _readingTime;
};

void send(Response& response, const Answer& answer, const char* contentType) {
    response.status = answer.status;
    response.set_content(answer.body, contentType);
}

// The library's own limit misses chunked and compressed bodies.
httplib::Server::HandlerWithContentReader withBody(const char* contentType,
                                                   std::function<Answer(const Request&, std::string_view)> answer) {
    return [=](const Request& request, Response& response, const httplib::ContentReader& read) {
        std::string body;
        const auto append = [&body](const char* data, size_t size) {
            return body.append(data, size).size() <= LARGEST_REQUEST;
        };
        if (!request.is_multipart_form_data() && read(append))
            return send(response, answer(request, body), contentType);
        if (body.size() > LARGEST_REQUEST) response.status = HTTP_TOO_LARGE;
        if (response.status != HTTP_TOO_LARGE) response.status = HTTP_BAD_REQUEST;
    };
}

} // namespace

class LocalServer::Listener {
public:
    explicit Listener(const Options& options)
        : address(options.address)
        , _http(options.readingTime) {
        if (!options.openInBackground) _service = std::make_unique<Service>(options);
        configure();
        route();
        port = options.port == 0 ? _http.bind_to_any_port(address)
                                 : (_http.bind_to_port(address, options.port) ? options.port : -1);
        if (port < 0) throw std::runtime_error(fmt::format("Cannot listen on {} port {}", address, options.port));
        _thread = std::thread([this, options] {
            if (!_service) open(options);
            if (!_stopping) _http.listen_after_bind();
            _finished = true;
        });
        // A stop() that came before the loop runs would be missed.
        if (!options.openInBackground) waitUntilListening();
    }

    ~Listener() { stop(); }

    void stop() {
        if (!_thread.joinable()) return;
        _stopping = true;
        // The loop may not have begun yet, and a stop() before it would be missed.
        while (!_finished) {
            if (_http.is_running()) _http.stop();
            std::this_thread::yield();
        }
        _thread.join();
    }

    const std::string address;
    int port = 0;

private:
    void waitUntilListening() {
        while (!_http.is_running() && !_finished) std::this_thread::yield();
    }

    // Before the loop, on its thread, so that no request finds the service half built.
    void open(const Options& options) {
        try {
            _service = std::make_unique<Service>(options);
        } catch (const std::exception& error) {
            Log::error(fmt::format("The local server cannot open its data: {}", error.what()));
        }
    }

    void configure() {
        _http.new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(WORKER_COUNT).release(); };
        _http.set_payload_max_length(LARGEST_REQUEST);
        // Refused before its body is read: the library would first take in all of it, however large it says it is.
        _http.set_pre_routing_handler([](const Request& request, Response& response) {
            if (request.get_header_value<uint64_t>("Content-Length") <= LARGEST_REQUEST) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            response.status = HTTP_TOO_LARGE;
            return httplib::Server::HandlerResponse::Handled;
        });
        _http.set_tcp_nodelay(true);
        // An idle connection would hold a worker, and delay stop().
        _http.set_keep_alive_max_count(1);
        // The default would let a second server share the port unnoticed.
        _http.set_socket_options([](int socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
    }

    void route() {
        const auto unavailable = [](auto&&...) { return Answer{.status = HTTP_UNAVAILABLE}; };
        _http.Post("/client_post", withBody(msg::FRAME_CONTENT_TYPE, [=, this](const Request&, std::string_view body) {
                       return _service ? _service->post(body) : unavailable();
                   }));
        _http.Post("/social/([a-z]{1,32})",
                   withBody("application/json", [=, this](const Request& request, std::string_view body) {
                       return _service ? _service->social(request.matches[1].str(), body) : unavailable();
                   }));
        _http.Get("/assets/(.{1,255})", [=, this](const Request& request, Response& response) {
            send(response, _service ? _service->asset(request.matches[1].str()) : unavailable(),
                 "application/octet-stream");
        });
    }

    // Built before the loop begins, and never again.
    std::unique_ptr<Service> _service;
    HttpServer _http;
    std::atomic<bool> _stopping = false;
    std::atomic<bool> _finished = false;
    std::thread _thread;
};

LocalServer::LocalServer(Options options)
    : _listener(std::make_unique<Listener>(options)) {}

LocalServer::~LocalServer() = default;

void LocalServer::stop() {
    _listener->stop();
}

int LocalServer::port() const {
    return _listener->port;
}

std::string LocalServer::url() const {
    const std::string& address = _listener->address;
    const bool isIpv6 = address.find(':') != std::string::npos;
    return fmt::format("http://{}:{}", isIpv6 ? "[" + address + "]" : address, port());
}

} // namespace server
