// The text console's command table, its parser and its built-in commands.
#include "zeph/console/TextConsole.h"

#include "base/Immortal.h"
#include "base/Text.h"
#include "platform/App.h"
#include "platform/Device.h"
#include "platform/InputEvents.h"
#include "platform/clips/Stage.h"
#include "zeph/Util.h"
#include "zeph/console/ConsolePanel.h"
#include "zeph/console/TouchConsole.h"

#include <fmt/format.h>

namespace Console {

namespace {

// Turns a typed or tapped line into a call of a command's handler. init builds the panel, replays
// the buffered log into it and fills the command table; it must come before addCommands and
// setErrorHandler, which do nothing without a panel. handleInput, which the panel calls on Enter
// and the touch console on a tap, splits the line, looks up the first word, checks the argument
// count and runs the handler. The functions share one State object, whose panel also tells whether
// the console exists, and destroy puts that object back to empty.
constexpr int TILDE_PRIORITY = 10000;
constexpr int CLICK_DEBUG_PRIORITY = 1000;

struct State {
    Ref<ConsolePanel> panel;
    // By lower-case name.
    CommandTable commands;
    // The next press, once clickdebug asks for it.
    Subscription nextPress;
    Subscription tildeKey;
};

const Ref<ConsolePanel>& panel() {
    return immortal<State>().panel;
}

// Compares the argument count with the words of `params`. "hole [stars]" has two words, one of
// them optional: 1 and 2 pass, 0 fails since 0 + 1 is less than 2, and 3 fails as more than 2. In
// "hole ..." the dots are at index 1, so 1 or more pass.
bool accepts(const Command& command, size_t count) {
    const std::vector<std::string> words = Util::split(command.params, " ");
    size_t optional = 0;
    for (size_t index = 0; index < words.size(); ++index) {
        if (words[index] == "...") return count >= index;
        if (words[index].starts_with('[') && words[index].ends_with(']')) ++optional;
    }
    return count <= words.size() && count + optional >= words.size();
}

// Returns a pointer into the table, or null once the error is logged, so a caller need only return
// on null.
const Command* find(const std::string& typedName) {
    const std::string name = Text::asciiLower(typedName);
    const CommandTable& commands = immortal<State>().commands;
    if (commands.contains(name)) return &commands.at(name);
    error("Unknown command: " + name);
    return nullptr;
}

void onKeyDown(platform::KeyEvent& event) {
    if (event.keyCode == platform::Key::BACKQUOTE && !event.shiftKey) toggle();
}

void help(const Arguments& arguments) {
    if (!arguments.empty()) return showCommandHelp(arguments[0]);
    info("All console commands:");
    for (const auto& [name, command] : immortal<State>().commands) info(name + " :\t\t" + command.help);
}

// Logs the pressed object and then its parents up to the root; a press on nothing starts at the
// stage. The subscription is dropped first, so one clickdebug covers one press.
void describePressedObject(platform::PointerEvent& event) {
    immortal<State>().nextPress.reset();
    event.stopImmediatePropagation();
    const Ref<clips::DisplayObject> pressed = clips::Stage::instance().objectAt(event.position);
    for (Ref<clips::DisplayObject> object = pressed ? pressed : &clips::Stage::instance(); object;
         object = object->parent()) {
        info("Obj: " + object->toString() + " " + object->name());
    }
}

void collectGarbage() {
    platform::Device::releaseFreeMemory();
    info("Garbage collected");
}

void toggleConsole() {
    toggle();
    info("Use a two finger swipe (in any direction) to close the console.");
}

// The handlers use panel() without a test because handleInput runs none of them while there is no
// panel.
CommandTable builtInCommands() {
    return {{"help", {"[commandname]", "Lists commands, or describes the given command", &help}},
            {"clearconsole", {"", "Clears console text", [] { panel()->clearLog(); }}},
            {"systemcapabilities",
             {"", "Prints the system's capabilities",
              [] { info("System capabilities: " + platform::Device::description()); }}},
            {"memoryusage",
             {"", "Prints the total memory in use",
              [] { info(fmt::format("Memory use in bytes: {}", platform::Device::memoryInUse())); }}},
            {"collectgarbage", {"", "Forces immediate garbage collection", &collectGarbage}},
            {"clip",
             {"", "Copies all text from console to clipboard",
              [] { platform::Device::setClipboardText(panel()->logText()); }}},
            {"clickdebug",
             {"", "Prints debug information for the next clicked object",
              [] {
                  immortal<State>().nextPress = platform::app().addEventListener(
                      platform::MOUSE_DOWN, &describePressedObject, CLICK_DEBUG_PRIORITY);
              }}},
            {"toggleconsole", {"", "Toggle the text console...uhh useful for touch", &toggleConsole}}};
}

} // namespace

void init(const CommandTable& commands) {
    if (panel()) return;
    immortal<State>().panel = make<ConsolePanel>(&handleInput);
    for (const LogItem& item : takeBufferedLogItems()) panel()->addLine(item.level, item.text);
    // The panel must exist by now, or addCommands returns at once. The built-in commands go first,
    // so one of the caller's with the same name takes its place in the table.
    addCommands(builtInCommands());
    addCommands(commands);
}

void destroy() {
    // Has to come before the state is emptied, since hide reaches the panel through it.
    hide();
    setTildeTrigger(false);
    immortal<State>() = {};
}

void addCommands(const CommandTable& commands) {
    if (!panel()) return;
    TouchConsole::addCommands(commands);
    for (const auto& [name, command] : commands) immortal<State>().commands[Text::asciiLower(name)] = command;
}

void setTildeTrigger(bool trigger) {
    // Assigning replaces the held subscription, so repeated calls with true leave one listener.
    immortal<State>().tildeKey =
        trigger ? platform::app().addEventListener(platform::KEY_DOWN, &onKeyDown, TILDE_PRIORITY) : Subscription();
}

void toggle() {
    isShown() ? hide() : show();
}

void show() {
    if (panel() && !isShown()) panel()->show();
}

void hide() {
    if (isShown()) panel()->hide();
}

bool isShown() {
    return panel() && panel()->stage();
}

void handleInput(const std::string& input) {
    const std::vector<std::string> words = Util::split(input, " ");
    if (!panel() || words.empty()) return;
    // This one does not show in the panel, where addLine skips Debug; echo shows the line instead.
    // Echoing before the lookup puts the command above its own output or error.
    Log::debug("DEBUG > " + input);
    panel()->echo(input);

    const Command* command = find(words[0]);
    if (!command) return;
    // The name itself does not count: "help clip" has one argument.
    if (accepts(*command, words.size() - 1)) return command->handler({words.begin() + 1, words.end()});
    error("Incorrect number of arguments");
    showCommandHelp(words[0]);
}

void showCommandHelp(const std::string& commandName) {
    const Command* command = find(commandName);
    if (!command) return;
    info("Syntax: " + Text::asciiLower(commandName) + " " + command->params);
    info(command->help);
}

void setErrorHandler(const Callback<const std::string&>& handler) {
    if (panel()) panel()->errorHandler = handler;
}

} // namespace Console
