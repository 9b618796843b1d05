// Scripts: one command a line, words apart by blanks or in double quotes, "#" beginning a comment.
#pragma once

#include "drive/session/Session.h"
#include "messages/Meanings.h"

#include <iosfwd>

namespace drive {

// The words after a command's name. Reading one that is missing or malformed throws a Failure.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words)
        : _words(std::move(words)) {}

    size_t size() const { return _words.size(); }
    const std::string& text(size_t index) const;
    // A number written out in full within what it means; any other is refused, naming the bounds.
    double number(size_t index, Meaning::Range meaning) const;
    double number(size_t index, Meaning::Range meaning, double fallback) const {
        return index < size() ? number(index, meaning) : fallback;
    }
    // The same, and whole.
    int whole(size_t index, Meaning::Range meaning) const;
    int whole(size_t index, Meaning::Range meaning, int fallback) const {
        return index < size() ? whole(index, meaning) : fallback;
    }
    // The words from that one on, joined by blanks.
    std::string rest(size_t index = 0) const;

private:
    std::vector<std::string> _words;
};

// What the commands' numbers mean, where no meaning of the game's fits.
namespace meanings {
// Seconds of the game's run: up to a year.
inline constexpr Meaning::Range SECONDS = {0, Meaning::SECONDS.highest};
// Frames of the game's run, up to a year of them.
inline constexpr Meaning::Range FRAMES = {0, SECONDS.highest * 60};
// Points of the stage, and a window's side.
inline constexpr Meaning::Range PIXELS = {0, 8192};
// Any hole's id, a tournament's or a daily hole's too.
inline constexpr Meaning::Range HOLE = {1, Meaning::ID.highest};
// What a command is asked to do so many times: holes, moves, handfuls.
inline constexpr Meaning::Range TIMES = {0, 1e6};
} // namespace meanings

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
