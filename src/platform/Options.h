// The command line that the game and its tools share.
#pragma once

#include <memory>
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
    // The developer console, and a built-in server that carries out its commands.
    bool console = false;
    // Each is empty when not given.
    std::string locale;
    std::string dataDir;
    std::string server;
    std::string link;
};

// The options of this run.
Options& options();

// Reads a command line into options(). A tool adds options of its own before parsing.
class CommandLine {
public:
    explicit CommandLine(const std::string& description);
    ~CommandLine();

    // A name without dashes stands for a plain argument, which is required.
    void add(const std::string& name, std::string& value, const std::string& help);
    // A number is refused outside least .. most (see NumberOption.h).
    void add(const std::string& name, int& value, const std::string& help, int least, int most);
    void addFlag(const std::string& name, bool& value, const std::string& help);
    void setFooter(const std::string& text);

    // After --help or a mistake it has printed the answer, and gives the status to exit with.
    std::optional<int> parse(int argc, const char* const* argv);

private:
    std::unique_ptr<CLI::App> _parser;
};

} // namespace platform
