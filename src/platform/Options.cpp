// The command line, through CLI11.
#include "platform/Options.h"

#include "base/Immortal.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace platform {

namespace {

constexpr int MIN_WIDTH = 480;
constexpr int MIN_HEIGHT = 320;
constexpr int MAX_SIDE = 4096;
constexpr int USAGE_ERROR = 2;

void readSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char cross = 0;
    std::istringstream in(text);
    if (!(in >> width >> cross >> height) || cross != 'x' || !in.eof()) {
        throw CLI::ValidationError("--size", fmt::format("'{}' is not a size such as 1365x768", text));
    }
    if (width < MIN_WIDTH || height < MIN_HEIGHT || width > MAX_SIDE || height > width) {
        throw CLI::ValidationError("--size", fmt::format("the window is at least {}x{}, at most {} wide, and no taller "
                                                         "than it is wide",
                                                         MIN_WIDTH, MIN_HEIGHT, MAX_SIDE));
    }
    options().width = width;
    options().height = height;
}

std::string checkLocale(const std::string& tag) {
    const bool plausible =
        tag.size() >= 2 && std::isalpha(static_cast<unsigned char>(tag[0])) &&
        std::ranges::all_of(tag, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
    return plausible ? "" : fmt::format("'{}' is not a language tag such as fr-FR", tag);
}

std::string checkServer(const std::string& url) {
    const bool plausible = url.starts_with("http://") || url.starts_with("https://");
    return plausible ? "" : fmt::format("'{}' does not begin with http:// or https://", url);
}

std::string checkLink(const std::string& link) {
    return link.find("://") != std::string::npos ? "" : fmt::format("'{}' is not a link such as pelmo://hole/3", link);
}

} // namespace

Options& options() {
    return immortal<Options>();
}

CommandLine::CommandLine(const std::string& description)
    : _parser(std::make_unique<CLI::App>(description)) {
    Options& chosen = options();
    _parser->add_option_function<std::string>("--size", &readSize, "The size of the window")->type_name("WxH");
    _parser->add_flag("--fullscreen", chosen.fullscreen, "Fill the display");
    _parser->add_flag("--console", chosen.console, "Open the developer console with the backquote key");
    _parser->add_option("--locale", chosen.locale, "The language, such as de-DE")
        ->type_name("TAG")
        ->check(&checkLocale);
    _parser->add_option("--data-dir", chosen.dataDir, "Where progress is kept")->type_name("DIR");
    _parser->add_option("--server", chosen.server, "A game server to use in place of the built-in one")
        ->type_name("URL")
        ->check(&checkServer);
}

CommandLine::~CommandLine() = default;

void CommandLine::add(const std::string& name, std::string& value, const std::string& help) {
    _parser->add_option(name, value, help)->required(!name.starts_with('-'));
}

void CommandLine::add(const std::string& name, int& value, const std::string& help) {
    _parser->add_option(name, value, help)->required(!name.starts_with('-'));
}

void CommandLine::addFlag(const std::string& name, bool& value, const std::string& help) {
    _parser->add_flag(name, value, help);
}

void CommandLine::setFooter(const std::string& text) {
    _parser->footer(text);
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv) {
    _parser->add_option("link", options().link, "A link to open, such as pelmo://hole/3")
        ->type_name("URL")
        ->check(&checkLink);
    try {
        _parser->parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        return _parser->exit(error) == 0 ? 0 : USAGE_ERROR;
    }
}

} // namespace platform
