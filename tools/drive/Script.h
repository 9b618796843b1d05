// Scripts: one command a line, words apart by blanks or in double quotes, "#" beginning a comment.
#pragma once

#include "drive/session/Session.h"

#include <iosfwd>

namespace drive {

// The words after a command's name. Reading one that is missing or malformed throws a Failure.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words)
        : _words(std::move(words)) {}

    size_t size() const { return _words.size(); }
    const std::string& text(size_t index) const;
    // Never negative.
    double number(size_t index) const;
    double number(size_t index, double fallback) const { return index < size() ? number(index) : fallback; }
    // The words from that one on, joined by blanks.
    std::string rest(size_t index = 0) const;

private:
    std::vector<std::string> _words;
};

// Defining one, in any file under commands/, adds it to the language:
//     const Command skip("skip HOURS", "Moves the clock on", [](Session& session, const Arguments& arguments) {...});
struct Command {
    using Action = void (*)(Session&, const Arguments&);

    // The usage is the name, then a word for each argument; one that holds "..." stands for any number.
    Command(std::string usage, std::string help, Action action);

    std::string usage;
    std::string help;
    Action action;
};

// Stops at the first failure, and throws it with the line's number and text.
void runScript(Session& session, std::istream& script);
std::string describeCommands();

} // namespace drive
