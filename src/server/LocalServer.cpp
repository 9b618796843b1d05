// The HTTP routes, and the thread that listens.
#include "server/LocalServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "base/Log.h"
#include "messages/Frames.h"
#include "server/Service.h"

namespace server {
namespace {

constexpr size_t LARGEST_REQUEST = 1 << 20;
constexpr size_t WORKER_COUNT = 4;
constexpr int HTTP_BAD_REQUEST = 400;
constexpr int HTTP_TOO_LARGE = 413;
constexpr int HTTP_UNAVAILABLE = 503;

using Request = httplib::Request;
using Response = httplib::Response;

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
        : address(options.address) {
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
    httplib::Server _http;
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
