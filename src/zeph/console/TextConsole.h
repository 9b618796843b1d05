// The developer's text console: a panel with the log and a command line, and the table of commands.
#pragma once

#include "base/Callback.h"
#include "zeph/console/Console.h"

#include <map>
#include <vector>

// Until init there is no console, and the other calls do nothing.
namespace Console {

using Arguments = std::vector<std::string>;

struct Command {
    // "hole [stars]": a word in brackets is optional, and "..." allows any number more.
    std::string params;
    std::string help;
    Callback<const Arguments&> handler;
    // The arguments that its button in the touch console passes.
    std::string touchParams = {};
};

// By name. Typed names match in any letter case.
using CommandTable = std::map<std::string, Command>;

// The log begins with the lines that were written before.
void init(const CommandTable& commands = {});
void destroy();
// A name that is there already is replaced.
void addCommands(const CommandTable& commands);

// Whether the backquote key shows and hides the panel.
void setTildeTrigger(bool trigger = true);
void toggle();
void show();
void hide();
bool isShown();

// Runs one command line. An exception from its handler reaches the caller.
void handleInput(const std::string& input);
void showCommandHelp(const std::string& commandName);

// Told the whole log after each error line.
void setErrorHandler(const Callback<const std::string&>& handler);

} // namespace Console
