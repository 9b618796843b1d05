// Connections that hold the server's attention without a whole request: some send nothing, the others a byte of
// their head every two seconds. Each that the server times out is opened again, so that as many stay open.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "Wire.h"

namespace load {

class IdleConnections {
public:
    // Returns once all are open. Throws when one cannot be opened.
    IdleConnections(const Server& server, int count);
    ~IdleConnections();

    // Those that the server has closed, and how many of them it answered "Request Timeout".
    int closed() const { return _closed; }
    int timedOut() const { return _timedOut; }

private:
    void keep(std::vector<int> connections);

    const Server _server;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _closed = 0;
    std::atomic<int> _timedOut = 0;
    std::thread _thread;
};

} // namespace load
