// pelmo-server: the local server on its own, for several copies of the game to share.
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

#include "base/NumberOption.h"
#include "server/LocalServer.h"

// Turns the command line into options, starts one server with them and holds it until SIGINT or
// SIGTERM arrives. An exception on the way is printed to stderr and gives exit code 1.
int main(int argc, char** argv) {
    server::Options options;
    // Set before the option is declared, since capture_default_str copies the value held at that
    // moment into the help text.
    options.port = 8470;

    CLI::App app("A server for Tolvane Pelmo. Join it with: pelmo --server URL");
    app.add_option("--port", options.port, "Port to listen on; 0 takes a free one")
        ->check(numberWithin(0, 65535))
        ->capture_default_str();
    app.add_option("--data-dir", options.dataFolder, "Folder for the players' accounts")->required();
    app.add_option("--listen", options.address, "Address to listen on")->capture_default_str();
    app.add_flag("--debug-commands", options.debugCommands, "Carry out the developer console's commands");
    app.add_flag("--instant-wins", options.instantWins,
                 "Take wins played online however soon they end, as scripted play ends them");
    CLI11_PARSE(app, argc, argv);

    // Blocked before any thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const server::LocalServer running(options);
        std::cout << "Listening on " << running.url() << std::endl;
        int received = 0;
        // A stop signal that came during startup is still pending and ends this wait at once.
        // Leaving the block then destroys the server, and main returns 0.
        sigwait(&stopSignals, &received);
    } catch (const std::exception& error) {
        std::cerr << "pelmo-server: " << error.what() << '\n';
        return 1;
    }
}
