// A real HTTP server on the loopback interface whose answers the test dictates.
#include "net/ScriptedServer.h"

#include "messages/proto/session.pb.h"
#include "platform/Clock.h"

#include <httplib.h>

using namespace std::chrono_literals;

// Runs an HTTP server on a thread of its own and answers posts from a queue that the test fills,
// and GETs under /assets/ from a table of files. The test's thread and the server's handlers share
// the script, the files and the records, so each access takes the one mutex, and readers are given
// copies. Questions about the server's identity are answered apart, without touching the script or
// the record of posts.
ScriptedServer::Answer ScriptedServer::reply(const msg::Message& message, const std::vector<msg::Push>& pushes) {
    return {msg::encodeReply(1, &message, pushes)};
}

// The error travels in an ordinary reply frame with status 200; a test that needs another status
// sets it on the returned answer. The code is a plain number, so codes can be tried without a
// named constant.
ScriptedServer::Answer ScriptedServer::error(int code, const std::string& text) {
    msg::ErrorReply error;
    error.set_error_code(code);
    error.set_message(text);
    return reply(error);
}

ScriptedServer::ScriptedServer()
    : _http(std::make_unique<httplib::Server>()) {
    // The handlers capture this by value, as they go on running after the constructor has
    // returned.
    const auto respond = [](const Answer& answer, httplib::Response& response) {
        response.status = answer.status;
        response.set_content(answer.body, msg::FRAME_CONTENT_TYPE);
    };
    _http->Post("/client_post", [this, respond](const httplib::Request& request, httplib::Response& response) {
        respond(answerPost(request.body, request.get_header_value("messageType")), response);
    });
    _http->Get("/assets/(.*)", [this, respond](const httplib::Request& request, httplib::Response& response) {
        // The name is the path without its query, used to find the file, while the target keeps
        // the query for the record. The size of the literal counts its closing zero, hence the
        // minus one: "/assets/netcheck?t=1" loses 8 characters and is recorded as "netcheck?t=1".
        respond(answerGet(request.matches[1], request.target.substr(std::size("/assets/") - 1)), response);
    });
    _http->Get("/silence", [this](const httplib::Request&, httplib::Response&) {
        while (!_stopping) std::this_thread::sleep_for(1ms);
    });
    // The system picks a free port, so servers running side by side do not collide. The port is
    // known before the thread starts, and url() can rely on it.
    _port = _http->bind_to_any_port("127.0.0.1");
    // The constructor then waits until the server is running, so that a test's first request finds
    // it listening.
    _thread = std::thread([this] { _http->listen_after_bind(); });
    while (!_http->is_running()) std::this_thread::sleep_for(1ms);
}

ScriptedServer::~ScriptedServer() {
    // Set before the stop, because a handler of /silence leaves its loop only on this flag, and
    // the join below would otherwise wait for it forever.
    _stopping = true;
    _http->stop();
    _thread.join();
}

std::string ScriptedServer::url() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void ScriptedServer::script(std::initializer_list<Answer> answers) {
    const std::lock_guard lock(_mutex);
    // Added behind the answers still waiting, so several calls make up one sequence.
    _script.insert(_script.end(), answers);
}

void ScriptedServer::setFile(const std::string& name, std::string content) {
    const std::lock_guard lock(_mutex);
    _files[name] = std::move(content);
}

void ScriptedServer::nameItself(std::string identity) {
    const std::lock_guard lock(_mutex);
    _identity = std::move(identity);
}

int ScriptedServer::askedWhoItIs() const {
    const std::lock_guard lock(_mutex);
    return _identityAsked;
}

std::vector<ScriptedServer::Received> ScriptedServer::received() const {
    const std::lock_guard lock(_mutex);
    return _received;
}

std::vector<std::string> ScriptedServer::receivedNames() const {
    std::vector<std::string> names;
    // received() takes the lock and returns a copy. Locking here as well would deadlock, since the
    // mutex is not recursive.
    for (const Received& request : received()) names.push_back(request.message->GetDescriptor()->name());
    return names;
}

std::vector<std::string> ScriptedServer::fetched() const {
    const std::lock_guard lock(_mutex);
    return _fetched;
}

ScriptedServer::Answer ScriptedServer::answerPost(const std::string& body, std::string typeHeader) {
    const std::lock_guard lock(_mutex);
    msg::Request request = msg::decodeRequest(body);
    // Every sign-in first asks who the server is; the script answers only what comes after.
    if (dynamic_cast<const msg::GetServerIdentity*>(request.message.get())) {
        // Returns before the post is recorded, so tests can count sign-ins without allowing for
        // the question that goes before each of them.
        ++_identityAsked;
        msg::GetServerIdentityReply identity;
        if (!_identity.empty()) identity.set_server(_identity);
        return reply(identity);
    }
    // Recorded before an answer is chosen, so a post that meets an empty script still counts. The
    // time is that of arrival, which is what the tests of the retry waits compare.
    _received.push_back({std::move(request), std::move(typeHeader), platform::Clock::milliseconds()});
    if (_script.empty()) return {"", 500};
    Answer answer = std::move(_script.front());
    _script.pop_front();
    return answer;
}

ScriptedServer::Answer ScriptedServer::answerGet(const std::string& name, std::string target) {
    const std::lock_guard lock(_mutex);
    // Recorded before the lookup, so a file that does not exist is listed too.
    _fetched.push_back(std::move(target));
    const auto file = _files.find(name);
    return file == _files.end() ? Answer{"Not found", 404} : Answer{file->second};
}
