// The game, asset and social-login servers in one, listening on threads of their own. See docs/server.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace server {

// Milliseconds since 1970 UTC. Called on the server's threads.
using Clock = std::function<int64_t()>;

struct Options {
    std::filesystem::path dataFolder;     // Holds the database, and is created. Empty keeps all state in memory.
    std::filesystem::path packagedFolder; // Holds data/ and server/.
    std::string address = "127.0.0.1";
    int port = 0; // 0 takes a free one.
    Clock clock;  // Empty is the system's.
    bool debugCommands = false;
};

class LocalServer {
public:
    // Accepts connections on return. Throws std::exception when the port, the database or a data file is unusable.
    explicit LocalServer(Options options);
    ~LocalServer();

    // Finishes the requests in progress and frees the port. May run twice.
    void stop();

    int port() const;
    // "http://127.0.0.1:PORT", under which lie "/client_post", "/assets/" and "/social/".
    std::string url() const;

private:
    class Listener;
    std::unique_ptr<Listener> _listener;
};

} // namespace server
