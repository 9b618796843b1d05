// Reads a script and runs its commands.
#include "drive/Script.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

namespace drive {

namespace {

// Runs a script line by line against a Session, looking each line's first word up in a registry of
// commands. A Command enters itself there when it is constructed. The map is a local static, built
// on first use, so commands that are global objects can register in any order of initialisation.
// It holds plain pointers, so a Command must outlive the scripts that use it, and a later one with
// the same first word replaces the earlier.
std::map<std::string, const Command*>& commands() {
    static std::map<std::string, const Command*> byName;
    return byName;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    // A '#' ends the line only where a word would begin: "tap a#b # note" gives "tap" and "a#b".
    for (std::string word; (in >> std::ws).peek() != '#' && in >> std::quoted(word);) words.push_back(word);
    // The stream also fails at an ordinary end of line, so an odd count of quotes is what tells an
    // open one.
    if (in.fail() && std::ranges::count(line, '"') % 2 != 0) throw Failure("a quote is not closed");
    return words;
}

void runLine(Session& session, const std::string& line) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty()) return;
    const auto found = commands().find(words.front());
    if (found == commands().end()) throw Failure("no such command; --help lists them");
    const Command& command = *found->second;
    // The usage sets the most words a line may have, the command's name included; "..." lifts that
    // limit. Too few are found when the action asks for the missing one.
    if (!Text::contains(command.usage, "...") && words.size() > wordsOf(command.usage).size()) {
        throw Failure("too many arguments for: " + command.usage);
    }
    command.action(session, Arguments({words.begin() + 1, words.end()}));
    session.checkLog();
}

} // namespace

const std::string& Arguments::text(size_t index) const {
    if (index >= size()) throw Failure("an argument is missing");
    return _words[index];
}

// Rejects infinities and NaN as well as what lies outside the range.
double Arguments::number(size_t index, Meaning::Range meaning) const {
    const std::optional<double> value = parseNumber(text(index));
    if (!value || !std::isfinite(*value) || !meaning.holds(*value)) {
        throw Failure(fmt::format("'{}' is not a number from {} to {}", text(index), meaning.lowest, meaning.highest));
    }
    return *value;
}

int Arguments::whole(size_t index, Meaning::Range meaning) const {
    const double value = number(index, meaning);
    if (value != std::trunc(value)) {
        throw Failure(fmt::format("'{}' is not a number from {} to {} without a fraction", text(index), meaning.lowest,
                                  meaning.highest));
    }
    return toInt(value);
}

// Words are joined by one space each, whatever stood between them in the script.
std::string Arguments::rest(size_t index) const {
    std::string joined = text(index);
    while (++index < size()) joined += " " + _words[index];
    return joined;
}

Command::Command(std::string commandUsage, std::string commandHelp, Action commandAction)
    : usage(std::move(commandUsage))
    , help(std::move(commandHelp))
    , action(commandAction) {
    commands()[wordsOf(usage).front()] = this;
}

void runScript(Session& session, std::istream& script) {
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        // Blank lines and comments count too, so the number matches the script's own lines. The
        // first failure ends the script.
        ++number;
        try {
            runLine(session, line);
        } catch (const std::exception& error) {
            throw Failure(fmt::format("line {}: {}: {}", number, Text::trimmed(line), error.what()));
        }
    }
}

std::string describeCommands() {
    std::string lines = "Commands:\n";
    for (const auto& [name, command] : commands()) {
        // A usage too wide for its column puts the help on a line of its own, as the options above do.
        const std::string_view gap = command->usage.size() < 28 ? "" : "\n                              ";
        lines += fmt::format("  {:<28}{}{}\n", command->usage, gap, command->help);
    }
    return lines;
}

} // namespace drive
