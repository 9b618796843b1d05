// The HTTP routes, and the loop that reads the requests.
//
// One thread reads every connection's request, however many there are and however slowly they come, and hands only
// a whole one to a worker. A connection that waits for its request so costs a little memory, and no worker's turn.
//
// Whole requests are queued by the address that they come from, and each address has one of them with the workers at
// a time: the next waits until it is answered, and then goes behind those of every other address. Within an address
// the sessions that its requests name take turns the same way. However many heavy requests one client sends at once,
// under however many sessions, another's waits for one of them at most.
//
// Room for more connections, or for more of the bodies that they hold, is made from the address whose connections
// hold most of it, so that one address's flood cuts off its own before another's.
#include "server/LocalServer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/read_size.hpp>
#include <boost/beast/http.hpp>
#include <boost/endian/conversion.hpp>
#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "messages/Frames.h"
#include "server/Service.h"

namespace server {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr size_t LARGEST_REQUEST = 1 << 20;
// Requests take turns in the service, so more workers would only wait there. These few let the files of /assets/
// and the decoding of a large body go on beside a request that holds the turn.
constexpr size_t WORKER_COUNT = 4;
// How long an answer may wait for the client to take in more of it.
constexpr auto WRITE_PATIENCE = 5s;
// How long a connection stays to take in what the client still sends, so that closing does not reset the answer away
// before it is read, as it would after a refused body.
constexpr auto LINGER = 1s;
// Files that the database, the assets and the log may need beside the connections.
constexpr rlim_t SPARE_FILES = 256;
// The most connections that are taken at once from the listening socket's queue. Beyond one a turn, so that a
// connection waits there behind few others however many the loop's other work lets come meanwhile.
constexpr size_t ACCEPTED_AT_ONCE = 256;
// How long the listener rests when there is no file left for a connection, and none that waits to close for it.
constexpr auto REST_WITHOUT_FILES = 50ms;
constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr const char* JSON_CONTENT_TYPE = "application/json";

struct Reply {
    http::status status = http::status::ok;
    std::string body;
    const char* contentType = nullptr; // None for an answer of the HTTP layer's own.
};

// The soft limit raised to the hard one, since each connection takes a file. Returns the limit now in force.
rlim_t raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? rlim_t{1} << 20 : limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return raised.rlim_cur;
    }
    return limit.rlim_cur;
}

// "%41" as "A"; a "%" that two hexadecimal digits do not follow stays as it is.
std::string decodePercents(std::string_view text) {
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && digit(text[at + 1]) >= 0 && digit(text[at + 2]) >= 0) {
            decoded.push_back(static_cast<char>(digit(text[at + 1]) * 16 + digit(text[at + 2])));
            at += 2;
        } else {
            decoded.push_back(text[at]);
        }
    }
    return decoded;
}

bool isSocialName(std::string_view name) {
    return !name.empty() && name.size() <= 32 && std::ranges::all_of(name, [](char c) { return c >= 'a' && c <= 'z'; });
}

bool isAssetName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name.find_first_of("\r\n") == std::string_view::npos;
}

class Connection;

// The connections of one address that wait for their requests, and the bytes of bodies that they hold; and how many
// of its requests are whole, until they are answered.
struct Holding {
    std::string address;
    std::list<Connection*> waiting; // Oldest first.
    std::list<Connection*> holders; // Those of them that hold some of a body, oldest first.
    size_t bytes = 0;
    size_t working = 0;
};
using Holdings = std::map<std::string, Holding, std::less<>>; // By address.

// Where a connection is listed while it waits for its request.
struct Listing {
    Holdings::iterator holding;
    std::list<Connection*>::iterator waiting;
    std::optional<std::list<Connection*>::iterator> holder;
};

// What the room runs short of.
enum class Shortage { connections, bytes };

// The most addresses that are asked for room in turn when the connections run short, the one with the most first: past
// them, those with the most have none to give but requests with the workers, and so has every other.
constexpr int MOST_ASKED_FOR_ROOM = 8;

// The listening socket, the connections and the workers, all driven by one thread.
class Loop {
public:
    // A request, and the address that it comes from.
    using Router = std::function<Reply(const Request&, const std::string&)>;

    Loop(const Options& options, Router router)
        : _router(std::move(router))
        , _readingTime(options.readingTime)
        , _mostRequestBytes(options.mostRequestBytes)
        , _acceptor(_context)
        , _rest(_context) {
        const rlim_t files = raiseOpenFileLimit();
        _mostConnections =
            std::min<size_t>(options.mostConnections, files > 2 * SPARE_FILES ? files - SPARE_FILES : files / 2);
        listen(options);
        accept();
    }

    ~Loop() { stop(); }

    // Runs until stop(), on the calling thread.
    void run() {
        while (!_context.stopped()) {
            try {
                _context.run();
            } catch (const std::exception& error) {
                Log::error(fmt::format("The local server's loop failed: {}", error.what()));
            }
        }
    }

    // Stops listening and closes every connection that waits for its request; those already whole are answered.
    // Returns at once: run() returns once they are all done.
    void shutDown();

    void stop() {
        shutDown();
        _workers.join();
    }

    int port() const { return _port; }

    asio::io_context& context() { return _context; }
    std::chrono::milliseconds readingTime() const { return _readingTime; }
    char* drain() { return _drain.data(); }
    size_t drainSize() const { return _drain.size(); }
    uint64_t numberOfNext() { return ++_taken; }

    using Then = std::function<void(Reply)>;

    // From the thread of the loop; the answer comes back to it. `client` names where the request comes from and
    // `session` whose it is there: it goes to the workers once that address has none there, in its session's turn.
    void work(const std::string& client, const std::string& session, const Request& request, Then then) {
        const std::lock_guard lock(_queuing);
        Address& address = _queues[client];
        Queue& queue = address.sessions[session];
        queue.push_back({&request, std::move(then)});
        if (queue.size() == 1) address.turns.push_back(session);
        if (!address.busy) next(client, address);
    }

    // Each connection that waits for its request is listed under its address, oldest first, until it is whole or
    // closed.
    Listing listWaiting(Connection& connection, const std::string& address);
    void unlist(Connection& connection, Listing& listing);
    // A connection's request is whole until it is answered.
    void startWork(Holdings::iterator holding) {
        ++_working;
        reweigh(holding, [](Holding& holding) { ++holding.working; });
    }
    void endWork(Holdings::iterator holding) {
        --_working;
        reweigh(holding, [](Holding& holding) { --holding.working; });
    }

    // The bytes of bodies that a connection holds change by `change`, to `held`. Beyond the bound, connections are
    // cut off from the address whose waiting ones hold most, the one that grew among them; false when that one was.
    bool hold(Connection& connection, Listing* listing, size_t held, ptrdiff_t change);

private:
    void listen(const Options& options) {
        ErrorCode error;
        tcp::resolver resolver(_context);
        const auto found = resolver.resolve(options.address, std::to_string(options.port),
                                            tcp::resolver::numeric_service | tcp::resolver::passive, error);
        if (!error && found.empty()) error = asio::error::host_not_found;
        if (!error) {
            const tcp::endpoint endpoint = *found.begin();
            _acceptor.open(endpoint.protocol(), error);
            // So that a port can be taken again while its last connections linger in the kernel. It still refuses a
            // port that another server listens on, unlike SO_REUSEPORT.
            if (!error) _acceptor.set_option(tcp::acceptor::reuse_address(true), error);
            if (!error) _acceptor.bind(endpoint, error);
            if (!error) _acceptor.listen(asio::socket_base::max_listen_connections, error);
            // For takeWaiting(); async_accept goes on waiting as before.
            if (!error) _acceptor.non_blocking(true, error);
            if (!error) _port = _acceptor.local_endpoint(error).port();
        }
        if (error) {
            throw std::runtime_error(
                fmt::format("Cannot listen on {} port {}: {}", options.address, options.port, error.message()));
        }
    }

    struct Job {
        const Request* request;
        Then then;
    };
    // A session's requests that wait, the first of them with the workers while its address is busy with it.
    using Queue = std::deque<Job>;
    struct Address {
        std::map<std::string, Queue, std::less<>> sessions;
        // The sessions that have requests, in their turn; the first is the one with the workers while busy.
        std::deque<std::string> turns;
        bool busy = false;
    };

    // Hands the first request of the session whose turn it is to the workers.
    void next(const std::string& client, Address& address) {
        address.busy = true;
        dispatch(client, address.sessions[address.turns.front()].front());
    }

    void dispatch(const std::string& client, const Job& job) {
        asio::post(_workers, [this, client, &request = *job.request, guard = asio::make_work_guard(_context)] {
            Reply reply;
            try {
                reply = _router(request, client);
            } catch (const std::exception& error) {
                Log::error(
                    fmt::format("The local server failed on {}: {}", std::string(request.target()), error.what()));
                reply.status = http::status::internal_server_error;
            }
            done(client, std::move(reply));
        });
    }

    // On the worker, so that the address's next request does not wait for the loop's turn: it goes behind those that
    // the workers have of the others, and its session behind the other sessions of the address. The answer goes to
    // the loop.
    void done(const std::string& client, Reply reply) {
        const std::lock_guard lock(_queuing);
        const auto found = _queues.find(client);
        Address& address = found->second;
        const std::string session = std::move(address.turns.front());
        address.turns.pop_front();
        const auto queue = address.sessions.find(session);
        Then then = std::move(queue->second.front().then);
        queue->second.pop_front();
        if (queue->second.empty()) {
            address.sessions.erase(queue);
        } else {
            address.turns.push_back(session);
        }
        if (address.turns.empty()) {
            _queues.erase(found);
        } else {
            next(client, address);
        }
        asio::post(_context, [then = std::move(then), reply = std::move(reply)]() mutable { then(std::move(reply)); });
    }

    void accept();
    // Takes in what the listening socket's queue holds, as far as the files allow.
    void takeWaiting();
    void accepted(tcp::socket socket);
    // Makes room from the address that holds the most connections: closes the oldest of them that still waits for its
    // request, or else refuses the newest request of it that waits for its turn. When bytes run short, closes the
    // oldest that holds some of a body of the address whose waiting connections hold the most bytes. False when
    // there is none to close or refuse so.
    bool makeRoom(Shortage shortage);
    bool refuseWaitingTurn(const std::string& address);

    // An address by what its connections hold, least first: by their number, or by the bytes of those that wait. Of
    // addresses that hold as many connections, as a flood from many addresses holds one each, the one that holds
    // fewest bytes weighs most, and then the one whose oldest waiting connection came first: so a client that is
    // sending its body is not cut off before those that send nothing, which cost no bytes to send.
    using Weight = std::tuple<size_t, size_t, uint64_t, const Holding*>;
    static size_t connections(const Holding& holding) { return holding.waiting.size() + holding.working; }
    static Weight byConnections(const Holding& holding);
    static Weight byBytes(const Holding& holding) { return {holding.bytes, connections(holding), 0, &holding}; }
    // Changes what an address holds, and keeps the addresses in their order.
    template <class Changing>
    void reweigh(Holdings::iterator holding, Changing changing) {
        _byConnections.erase(byConnections(holding->second));
        _byBytes.erase(byBytes(holding->second));
        changing(holding->second);
        if (connections(holding->second) == 0) {
            _holdings.erase(holding);
            return;
        }
        _byConnections.insert(byConnections(holding->second));
        _byBytes.insert(byBytes(holding->second));
    }

    const Router _router;
    const std::chrono::milliseconds _readingTime;
    const size_t _mostRequestBytes;
    size_t _requestBytes = 0;
    size_t _mostConnections = 0;
    int _port = 0;
    bool _stopping = false;
    Holdings _holdings;
    std::set<Weight> _byConnections;
    std::set<Weight> _byBytes;
    size_t _waiting = 0;
    size_t _working = 0;
    uint64_t _taken = 0;
    std::array<char, 4096> _drain{};
    std::mutex _queuing; // Over the queues, which the loop and the workers share.
    std::map<std::string, Address, std::less<>> _queues;
    // Destroyed before the lists above, so that connections that it still holds can leave them.
    asio::io_context _context{1};
    tcp::acceptor _acceptor;
    asio::steady_timer _rest;
    asio::thread_pool _workers{WORKER_COUNT};
};

// One connection, from its acceptance to its close: it reads one request by its deadline, has it answered by a
// worker, writes the answer and closes.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Loop& loop, tcp::socket socket)
        : _loop(loop)
        , _number(loop.numberOfNext())
        , _socket(std::move(socket))
        , _timer(loop.context()) {
        _parser.body_limit(LARGEST_REQUEST);
    }

    ~Connection() {
        leaveWaiting();
        letGo();
    }

    bool isListed() const { return _listing.has_value(); }
    // Counts the connections that the loop took in, from 1.
    uint64_t number() const { return _number; }
    size_t held() const { return _held; }

    void start() {
        ErrorCode error;
        const tcp::endpoint remote = _socket.remote_endpoint(error);
        if (!error) _address = remote.address().to_string();
        _listing = _loop.listWaiting(*this, _address);
        // What has come already is taken in now, so that a cut that comes before the first read's turn knows of it.
        _socket.non_blocking(true, error);
        if (!error) {
            const size_t size = _socket.read_some(_buffer.prepare(boost::beast::read_size(_buffer, 1 << 16)), error);
            if (!error) _buffer.commit(size);
        }
        _timer.expires_after(_loop.readingTime());
        _timer.async_wait([self = shared_from_this()](ErrorCode error) {
            if (!error && self->isListed()) {
                self->_late = true;
                ErrorCode ignored;
                self->_socket.cancel(ignored);
            }
        });
        http::async_read_header(_socket, _buffer, _parser,
                                [self = shared_from_this()](ErrorCode error, size_t) { self->headRead(error); });
    }

    // Answers at once, without reading the request, as when there is no room for it.
    void refuse(http::status status) { answer({.status = status}); }

    // Closes it at once while it waits for its request: with a "Request Timeout" when `answer` is set and some of the
    // request came, written only as far as the socket takes it at once. What the client still sends is not waited
    // for, so that the loop's work for a cut is small, and a client that goes on sending may meet a reset instead.
    void cutOff(bool answer) {
        leaveWaiting();
        letGo();
        ErrorCode ignored;
        _timer.cancel();
        if (answer) answer = _buffer.size() > 0 || _parser.got_some() || _socket.available(ignored) > 0;
        if (answer) {
            static constexpr std::string_view timeout =
                "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
            _socket.non_blocking(true, ignored);
            _socket.write_some(asio::buffer(timeout), ignored);
            _socket.shutdown(tcp::socket::shutdown_send, ignored);
        }
        _socket.close(ignored);
    }

private:
    void headRead(ErrorCode error) {
        if (!isListed()) return; // Cut off.
        if (error || _late) return failed(error);
        const Request& request = _parser.get();
        const auto encoding = request.find(http::field::content_encoding);
        if (encoding != request.end() && !boost::beast::iequals(encoding->value(), "identity")) {
            // The body would have to be inflated, beyond the limit that its length shows: no client sends one so.
            return answer({.status = http::status::unsupported_media_type});
        }
        if (_parser.is_done()) return whole();
        if (boost::beast::iequals(request[http::field::expect], "100-continue")) {
            asio::async_write(_socket, asio::buffer(CONTINUE), [self = shared_from_this()](ErrorCode error, size_t) {
                if (!self->isListed()) return;
                if (error || self->_late) return self->failed(error);
                self->readBody();
            });
            return;
        }
        readBody();
    }

    // A piece at a time, so that what the body holds is counted as it grows.
    void readBody() {
        http::async_read_some(_socket, _buffer, _parser, [self = shared_from_this()](ErrorCode error, size_t) {
            if (!self->isListed()) return;
            if (error || self->_late) return self->failed(error);
            if (!self->holdWhatCame()) return;
            if (self->_parser.is_done()) return self->whole();
            self->readBody();
        });
    }

    bool holdWhatCame() {
        const size_t holding = _parser.get().body().capacity() + _buffer.capacity();
        const auto change = static_cast<ptrdiff_t>(holding) - static_cast<ptrdiff_t>(_held);
        _held = holding;
        return _loop.hold(*this, _listing ? &*_listing : nullptr, _held, change);
    }

    // Until it closes; a whole request's body is held while it waits for its turn too.
    void letGo() {
        if (_held == 0) return;
        _loop.hold(*this, _listing ? &*_listing : nullptr, 0, -static_cast<ptrdiff_t>(std::exchange(_held, 0)));
    }

    // The request did not arrive whole.
    void failed(ErrorCode error) {
        if (error == http::error::body_limit) return answer({.status = http::status::payload_too_large});
        if (_late) return answer({.status = http::status::request_timeout});
        // Gone before it said anything.
        if (error == http::error::end_of_stream) return close();
        // Malformed, or cut short by a client that still waits for the answer.
        if (error.category() == ErrorCode(http::error::partial_message).category())
            return answer({.status = http::status::bad_request});
        close();
    }

    void whole() {
        if (!_listing) return; // Never so: its callers see first that it was not cut off.
        const Holdings::iterator holding = _listing->holding;
        _loop.startWork(holding);
        leaveWaiting();
        _timer.cancel();
        const auto [address, session] = client();
        _loop.work(address, session, _parser.get(), [self = shared_from_this(), holding](Reply reply) {
            self->_loop.endWork(holding);
            self->answer(std::move(reply));
        });
    }

    // Where the request comes from, and whose it is there: the session that a framed request names, else none. The
    // files of /assets/ are queued apart, so that a download holds up none of the player's requests.
    std::pair<std::string, std::string> client() const {
        std::string address = _address;
        std::string session;
        const Request& request = _parser.get();
        const std::string_view target(request.target().data(), request.target().size());
        const std::string& body = request.body();
        if (target.starts_with("/client_post") && body.size() >= sizeof(uint32_t)) {
            uint32_t id = 0;
            std::memcpy(&id, body.data(), sizeof id);
            id = boost::endian::big_to_native(id);
            if (id != 0) session = std::to_string(id);
        } else if (target.starts_with("/assets/")) {
            address += " assets";
        }
        return {std::move(address), std::move(session)};
    }

    void answer(Reply reply) {
        leaveWaiting();
        _response.result(reply.status);
        _response.version(11);
        _response.keep_alive(false);
        if (reply.contentType) _response.set(http::field::content_type, reply.contentType);
        _response.body() = std::move(reply.body);
        _response.prepare_payload();
        _serializer = std::make_unique<http::response_serializer<http::string_body>>(_response);
        writeSome();
    }

    // A piece at a time, each within its own patience, so that a large answer may go to a slow client.
    void writeSome() {
        _timer.expires_after(WRITE_PATIENCE);
        _timer.async_wait([self = shared_from_this()](ErrorCode error) {
            if (!error) self->close();
        });
        http::async_write_some(_socket, *_serializer, [self = shared_from_this()](ErrorCode error, size_t) {
            if (error) return self->close();
            if (!self->_serializer->is_done()) return self->writeSome();
            self->linger();
        });
    }

    void linger() {
        ErrorCode ignored;
        _socket.shutdown(tcp::socket::shutdown_send, ignored);
        _timer.expires_after(LINGER);
        _timer.async_wait([self = shared_from_this()](ErrorCode error) {
            if (!error) self->close();
        });
        takeIn();
    }

    void takeIn() {
        _socket.async_read_some(asio::buffer(_loop.drain(), _loop.drainSize()),
                                [self = shared_from_this()](ErrorCode error, size_t) {
                                    if (error) return self->close();
                                    self->takeIn();
                                });
    }

    void close() {
        leaveWaiting();
        ErrorCode ignored;
        _timer.cancel();
        _socket.close(ignored);
    }

    void leaveWaiting() {
        if (!_listing) return;
        _loop.unlist(*this, *_listing);
        _listing.reset();
    }

    Loop& _loop;
    const uint64_t _number;
    tcp::socket _socket;
    asio::steady_timer _timer;
    boost::beast::flat_buffer _buffer;
    http::request_parser<http::string_body> _parser;
    Response _response;
    std::unique_ptr<http::response_serializer<http::string_body>> _serializer;
    std::string _address;            // Where it comes from; empty when unknown.
    std::optional<Listing> _listing; // While it waits for its request.
    bool _late = false;
    size_t _held = 0; // Bytes of the body, as the loop counts them.
};

void Loop::accept() {
    _acceptor.async_accept([this](ErrorCode error, tcp::socket socket) {
        if (_stopping || error == asio::error::operation_aborted) return;
        if (error == boost::system::errc::too_many_files_open ||
            error == boost::system::errc::too_many_files_open_in_system || error == asio::error::no_buffer_space ||
            error == asio::error::no_memory) {
            // The connection stays in the listening socket's queue, and the others carry on meanwhile.
            if (makeRoom(Shortage::connections)) return accept();
            _rest.expires_after(REST_WITHOUT_FILES);
            _rest.async_wait([this](ErrorCode rested) {
                if (!rested && !_stopping) accept();
            });
            return;
        }
        if (!error) {
            accepted(std::move(socket));
            takeWaiting();
        }
        accept();
    });
}

void Loop::takeWaiting() {
    for (size_t count = 0; count < ACCEPTED_AT_ONCE && !_stopping; ++count) {
        ErrorCode error;
        tcp::socket socket(_context);
        _acceptor.accept(socket, error);
        // Out of files, as much as out of connections: async_accept meets it again, and makes room.
        if (error) return;
        accepted(std::move(socket));
    }
}

void Loop::accepted(tcp::socket socket) {
    ErrorCode ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    auto connection = std::make_shared<Connection>(*this, std::move(socket));
    if (_waiting + _working >= _mostConnections && !makeRoom(Shortage::connections)) {
        connection->refuse(http::status::service_unavailable);
    } else {
        connection->start();
    }
}

Loop::Weight Loop::byConnections(const Holding& holding) {
    const uint64_t oldest = holding.waiting.empty() ? UINT64_MAX : holding.waiting.front()->number();
    return {connections(holding), SIZE_MAX - holding.bytes, UINT64_MAX - oldest, &holding};
}

Listing Loop::listWaiting(Connection& connection, const std::string& address) {
    ++_waiting;
    Listing listing{.holding = _holdings.try_emplace(address, Holding{.address = address}).first};
    reweigh(listing.holding,
            [&](Holding& holding) { listing.waiting = holding.waiting.insert(holding.waiting.end(), &connection); });
    return listing;
}

void Loop::unlist(Connection& connection, Listing& listing) {
    --_waiting;
    reweigh(listing.holding, [&](Holding& holding) {
        holding.waiting.erase(listing.waiting);
        if (listing.holder) {
            holding.holders.erase(*listing.holder);
            holding.bytes -= connection.held();
        }
    });
}

bool Loop::hold(Connection& connection, Listing* listing, size_t held, ptrdiff_t change) {
    _requestBytes = static_cast<size_t>(static_cast<ptrdiff_t>(_requestBytes) + change);
    if (listing) {
        reweigh(listing->holding, [&](Holding& holding) {
            holding.bytes = static_cast<size_t>(static_cast<ptrdiff_t>(holding.bytes) + change);
            if (held > 0 && !listing->holder) {
                listing->holder = holding.holders.insert(holding.holders.end(), &connection);
            } else if (held == 0 && listing->holder) {
                holding.holders.erase(*listing->holder);
                listing->holder.reset();
            }
        });
    }
    while (change > 0 && _requestBytes > _mostRequestBytes && makeRoom(Shortage::bytes)) {
    }
    return connection.isListed();
}

bool Loop::makeRoom(Shortage shortage) {
    if (shortage == Shortage::connections) {
        auto weight = _byConnections.rbegin();
        for (int asked = 0; asked < MOST_ASKED_FOR_ROOM && weight != _byConnections.rend(); ++asked, ++weight) {
            const Holding& holding = *std::get<const Holding*>(*weight);
            if (!holding.waiting.empty()) {
                holding.waiting.front()->cutOff(true);
                return true;
            }
            if (refuseWaitingTurn(holding.address)) return true;
        }
        return false;
    }
    if (_byBytes.empty()) return false;
    const Holding& heaviest = *std::get<const Holding*>(*_byBytes.rbegin());
    if (heaviest.holders.empty()) return false;
    heaviest.holders.front()->cutOff(true);
    return true;
}

// As if it had found no room: it has not gone to the workers yet, and its answer comes at once.
bool Loop::refuseWaitingTurn(const std::string& address) {
    Then then;
    {
        const std::lock_guard lock(_queuing);
        for (const std::string& client : {address, address + " assets"}) {
            const auto found = _queues.find(client);
            if (found == _queues.end()) continue;
            Address& queued = found->second;
            const auto queue = queued.sessions.find(queued.turns.back());
            // The first of the session whose turn it is is with the workers.
            if (queued.turns.size() == 1 && queue->second.size() == 1) continue;
            then = std::move(queue->second.back().then);
            queue->second.pop_back();
            if (queue->second.empty()) {
                queued.sessions.erase(queue);
                queued.turns.pop_back();
            }
            break;
        }
    }
    if (!then) return false;
    then({.status = http::status::service_unavailable});
    return true;
}

void Loop::shutDown() {
    asio::post(_context, [this] {
        _stopping = true;
        ErrorCode ignored;
        _acceptor.close(ignored);
        _rest.cancel();
        std::vector<Connection*> waiting;
        for (const auto& [address, holding] : _holdings)
            waiting.insert(waiting.end(), holding.waiting.begin(), holding.waiting.end());
        for (Connection* connection : waiting) connection->cutOff(false);
    });
}

} // namespace

class LocalServer::Listener {
public:
    explicit Listener(const Options& options)
        : address(options.address)
        , _loop(options, [this](const Request& request, const std::string& from) { return route(request, from); }) {
        if (!options.openInBackground) _service = std::make_unique<Service>(options);
        port = _loop.port();
        _thread = std::thread([this, options] {
            if (!_service) open(options);
            _loop.run();
        });
    }

    ~Listener() { stop(); }

    void stop() {
        if (!_thread.joinable()) return;
        _loop.shutDown();
        _thread.join();
        _loop.stop();
        // No worker is left to route a request to it: its copier and its worker end, and a database that changed is
        // copied.
        _service.reset();
    }

    const std::string address;
    int port = 0;

private:
    // Before the loop, on its thread, so that no request finds the service half built.
    void open(const Options& options) {
        try {
            _service = std::make_unique<Service>(options);
        } catch (const std::exception& error) {
            Log::error(fmt::format("The local server cannot open its data: {}", error.what()));
        }
    }

    // On a worker.
    Reply route(const Request& request, const std::string& from) const {
        const std::string_view target(request.target().data(), request.target().size());
        const std::string path = decodePercents(target.substr(0, target.find('?')));
        const std::string_view name = path;
        const bool isPost = request.method() == http::verb::post;
        const bool isGet = request.method() == http::verb::get;
        if (isPost && name == "/client_post")
            return withBody(request, msg::FRAME_CONTENT_TYPE, [&](auto body) { return _service->post(body, from); });
        if (isPost && name.starts_with("/social/") && isSocialName(name.substr(8))) {
            return withBody(request, JSON_CONTENT_TYPE,
                            [&](auto body) { return _service->social(name.substr(8), body, from); });
        }
        if (isGet && name.starts_with("/assets/") && isAssetName(name.substr(8))) {
            if (!_service) return {.status = http::status::service_unavailable};
            const Answer answer = _service->asset(std::string(name.substr(8)));
            return {static_cast<http::status>(answer.status), answer.body, msg::FRAME_CONTENT_TYPE};
        }
        return {.status = http::status::not_found};
    }

    template <class Answering>
    Reply withBody(const Request& request, const char* contentType, Answering answering) const {
        if (request[http::field::content_type].starts_with("multipart/form-data"))
            return {.status = http::status::bad_request};
        if (!_service) return {.status = http::status::service_unavailable};
        Answer answer = answering(std::string_view(request.body()));
        return {static_cast<http::status>(answer.status), std::move(answer.body), contentType};
    }

    // Built before the loop begins, and never again; gone once stopped.
    std::unique_ptr<Service> _service;
    Loop _loop;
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
