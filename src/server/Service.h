// The server without its sockets: a request's body in, the answer's body out.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/LocalServer.h"

namespace server {

class Call;

struct Answer {
    int status = 200; // HTTP.
    std::string body;
};

// Safe on any thread: requests take turns, each in a transaction that is committed before it is answered. A thread of
// its own copies the database at quiet moments.
class Service {
public:
    explicit Service(Options options);
    ~Service();

    // `from` is the client's address, which is held to what one address may do (`Guard.h`).
    Answer post(std::string_view body, const std::string& from);
    Answer social(std::string_view name, std::string_view json, const std::string& from);
    Answer asset(const std::string& name) const;

    // Runs a step as a request would, for tests and tools.
    void transact(const std::function<void(Call&)>& step);
    // Copies the database now, in steps between which requests go on, as at a quiet moment. False when nothing has
    // changed since the last copy, or the copy failed and the last one stays.
    bool backUp();

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace server
