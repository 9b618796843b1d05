// The command line, through CLI11.
#include "platform/Options.h"

#include "base/Immortal.h"
#include "base/NumberOption.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <ranges>

namespace platform {

namespace {

constexpr int MIN_WIDTH = 480;
constexpr int MIN_HEIGHT = 320;
// Compared with the width alone; the height is held under it as well, since it may not exceed the
// width.
constexpr int MAX_SIDE = 4096;
constexpr int USAGE_ERROR = 2;
constexpr int MAX_PORT = 65535;
constexpr int MAX_ADDRESS_PART = 255;
constexpr int IPV4_PARTS = 4;
// Enough for any port or part of an address, and few enough that the number cannot overflow.
constexpr size_t MAX_NUMBER_DIGITS = 5;

// CLI11 calls this during parse with the text after --size. One text fills two fields, so it is a
// function and not a bound variable. A ValidationError is a ParseError, so CommandLine::parse
// catches what is thrown here.
void readSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char cross = 0;
    std::istringstream in(text);
    // The eof test refuses anything left after the height, as in "1365x768px". A number too large
    // for an int makes the extraction itself fail.
    if (!(in >> width >> cross >> height) || cross != 'x' || !in.eof()) {
        throw CLI::ValidationError("--size", fmt::format("'{}' is not a size such as 1365x768", text));
    }
    if (width < MIN_WIDTH || height < MIN_HEIGHT || width > MAX_SIDE || height > width) {
        throw CLI::ValidationError("--size", fmt::format("the window is at least {}x{}, at most {} wide, and no taller "
                                                         "than it is wide",
                                                         MIN_WIDTH, MIN_HEIGHT, MAX_SIDE));
    }
    // Set only once both numbers have passed, so a refused size leaves the options as they were.
    options().width = width;
    options().height = height;
}

// As with the other check functions here, CLI11 takes an empty result as acceptance and any other
// text as the error to show.
std::string checkLocale(const std::string& tag) {
    const bool plausible =
        tag.size() >= 2 && std::isalpha(static_cast<unsigned char>(tag[0])) &&
        std::ranges::all_of(tag, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
    return plausible ? "" : fmt::format("'{}' is not a language tag such as fr-FR", tag);
}

bool isNumber(std::string_view text) {
    return !text.empty() && text.size() <= MAX_NUMBER_DIGITS &&
           std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c); });
}

// Call it only after isNumber has accepted the text: the result of from_chars is not looked at,
// and text without leading digits would give 0.
int numberOf(std::string_view text) {
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Four numbers of 0 to 255; a name made only of digits and dots is taken for such an address.
bool isIPv4(std::string_view host) {
    int parts = 0;
    for (const auto part : std::views::split(host, '.')) {
        const std::string_view number(part.begin(), part.end());
        // An empty part, as in "1..2.3" or after a last dot, fails isNumber.
        if (!isNumber(number) || numberOf(number) > MAX_ADDRESS_PART) return false;
        ++parts;
    }
    return parts == IPV4_PARTS;
}

bool isHost(std::string_view host) {
    // An IPv6 address stands in brackets, such as [::1], because its own colons would be confused
    // with the one before a port. "[]" is refused by the size.
    if (host.starts_with('[')) {
        return host.size() > 2 && host.ends_with(']') &&
               std::ranges::all_of(host.substr(1, host.size() - 2),
                                   [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; });
    }
    const bool nameLike =
        !host.empty() && host.front() != '.' && host.front() != '-' &&
        std::ranges::all_of(host, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
    if (!nameLike) return false;
    const bool numeric = std::ranges::all_of(host, [](unsigned char c) { return std::isdigit(c) || c == '.'; });
    return !numeric || isIPv4(host);
}

// What is wrong with "host" or "host:port", the part of a URL between its scheme and its path.
std::string authorityProblem(std::string_view authority) {
    const size_t bracket = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    // A colon begins a port only after the closing bracket. In "[::1]:8080" the last colon is at 5
    // and the bracket at 4, so the port is 8080; in "[::1]" the last colon is at 2, inside the
    // address, so there is none.
    const bool hasPort = colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket);
    const std::string_view host = hasPort ? authority.substr(0, colon) : authority;
    if (!isHost(host)) return fmt::format("'{}' is not a host name or address", host);
    if (!hasPort) return "";
    const std::string_view port = authority.substr(colon + 1);
    // isNumber comes first, as numberOf relies on it. It also refuses the empty port of "host:".
    if (!isNumber(port) || numberOf(port) < 1 || numberOf(port) > MAX_PORT) {
        return fmt::format("'{}' is not a port from 1 to {}", port, MAX_PORT);
    }
    return "";
}

std::string checkServer(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    const std::string_view scheme = std::string_view(url).substr(0, schemeEnd);
    if (schemeEnd == std::string::npos || (scheme != "http" && scheme != "https")) {
        return fmt::format("'{}' does not begin with http:// or https://", url);
    }
    const std::string_view rest = std::string_view(url).substr(schemeEnd + 3);
    const std::string problem = authorityProblem(rest.substr(0, rest.find_first_of("/?#")));
    return problem.empty() ? "" : fmt::format("'{}': {}", url, problem);
}

// Options uses an empty dataDir for "not given", so an empty name that was typed must not pass for
// one.
std::string checkFolder(const std::string& folder) {
    return folder.empty() ? "an empty name is no folder" : "";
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
    // The parser keeps references to these fields and writes to them during parse, so they have to
    // outlive it.
    Options& chosen = options();
    _parser->add_option_function<std::string>("--size", &readSize, "The size of the window")->type_name("WxH");
    _parser->add_flag("--fullscreen", chosen.fullscreen, "Fill the display");
    _parser->add_flag("--console", chosen.console, "Open the developer console with the backquote key");
    _parser->add_option("--locale", chosen.locale, "The language, such as de-DE")
        ->type_name("TAG")
        ->check(&checkLocale);
    _parser->add_option("--data-dir", chosen.dataDir, "Where progress is kept")->type_name("DIR")->check(&checkFolder);
    _parser->add_option("--server", chosen.server, "A game server to use in place of the built-in one")
        ->type_name("URL")
        ->check(&checkServer);
}

// Defined here, where CLI::App is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
CommandLine::~CommandLine() = default;

// `value` is bound by reference and filled by parse, so it must live until then. What it holds
// beforehand stays when an optional argument is not given.
void CommandLine::add(const std::string& name, std::string& value, const std::string& help) {
    _parser->add_option(name, value, help)->required(!name.starts_with('-'));
}

void CommandLine::add(const std::string& name, int& value, const std::string& help, int least, int most) {
    _parser->add_option(name, value, help)->required(!name.starts_with('-'))->check(numberWithin(least, most));
}

void CommandLine::addFlag(const std::string& name, bool& value, const std::string& help) {
    _parser->add_flag(name, value, help);
}

void CommandLine::setFooter(const std::string& text) {
    _parser->footer(text);
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv) {
    // Added here and not in the constructor because CLI11 fills plain arguments in the order they
    // were added, and those of a tool are to come before the link. Parse once only: adding "link"
    // a second time makes CLI11 throw, outside the try.
    _parser->add_option("link", options().link, "A link to open, such as pelmo://hole/3")
        ->type_name("URL")
        ->check(&checkLink);
    try {
        _parser->parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help as a ParseError too, with the code 0. exit prints the help or the
        // message, and every other code becomes USAGE_ERROR.
        return _parser->exit(error) == 0 ? 0 : USAGE_ERROR;
    }
}

} // namespace platform
