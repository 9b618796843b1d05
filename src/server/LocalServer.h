// The game, asset and social-login servers in one, served by threads of their own. See docs/server.md.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace server {

class Registry;

// Milliseconds since 1970 UTC. Called on the server's threads.
using Clock = std::function<int64_t()>;

struct Options {
    std::filesystem::path dataFolder;     // Holds the database, and is created. Empty keeps all state in memory.
    std::filesystem::path packagedFolder; // Holds data/ and server/. Empty is the one beside this program.
    std::filesystem::path assetFolder;    // Served under /assets/. Empty is server/assets/ of the packaged folder.
    std::string address = "127.0.0.1";
    int port = 0; // 0 takes a free one.
    Clock clock;  // Empty is the system's.
    bool debugCommands = false;
    // Takes the wins of games played online however soon they end after one another, as scripted play and tests end
    // them; otherwise each takes at least as long as a hole takes to play.
    bool instantWins = false;
    // A connection whose request has not wholly arrived by then is answered "Request Timeout" and closed.
    std::chrono::milliseconds readingTime{10'000};
    // Connections that wait for their requests or for their answers, at most. Beyond them, room is made from the
    // address that holds the most: the one of its connections that has waited longest for its request is cut off, or
    // else its newest request that waits for its turn is refused with 503; when there is none to give, the new one is
    // refused at once with 503. Fewer when the open-file limit allows fewer.
    size_t mostConnections = 4096;
    // The bodies of requests that the connections hold, at most, in bytes: beyond them, those that have waited longest
    // of the address whose waiting ones hold the most are cut off as above, so that many large bodies sent slowly cost
    // no more memory than this.
    size_t mostRequestBytes = 256 << 20;
    std::function<void(Registry&)> extraFeature; // Added after all others, for tests and tools.
    // The database and the data files are then opened on the listening thread, which answers nothing before; an
    // unusable one is logged as an error, and every request is refused with 503. For a game that must not wait.
    bool openInBackground = false;
    // A database that changed is copied once no request has come for this long (and at most every 15 times as long,
    // or every 150 times as long while requests never pause), and at the stop; a damage is restored from the copy.
    // Zero copies only at the stop.
    std::chrono::milliseconds quietBeforeCopy{2'000};
};

class LocalServer {
public:
    // Accepts connections on return. Throws std::exception when the port is unusable, and, unless it opens them in
    // the background, the database or a data file.
    explicit LocalServer(Options options);
    ~LocalServer();

    // Finishes the requests in progress, frees the port and closes the data, copying a database that changed. Every
    // thread of the server has ended on return, so a program calls it before its exit handlers run. May run twice.
    void stop();

    int port() const;
    // "http://127.0.0.1:PORT", under which lie "/client_post", "/assets/" and "/social/".
    std::string url() const;

private:
    class Listener;
    std::unique_ptr<Listener> _listener;
};

} // namespace server
