// The command line that the game and its tools share.
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace platform {

struct Options {
    // The window's size; 0 lets the game choose one that suits the display.
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    // Each is empty when not given.
    std::string locale;
    std::string dataDir;
    std::string server;
    std::string link;
};

// The options of this run.
Options& options();

// Makes a parser fill options(); a tool then adds its own.
void addOptions(CLI::App& parser);
// Fills options(). After --help or a mistake it has printed the answer, and gives the status to exit with.
std::optional<int> parseOptions(int argc, const char* const* argv);

} // namespace platform
