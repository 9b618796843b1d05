// The game's program.
#include "pelmo/app/Shell.h"
#include "platform/Options.h"
#include "platform/Window.h"

#include <cstdlib>

int main(int argc, char** argv) {
    platform::CommandLine commandLine("Tolvane Pelmo, the golf solitaire game.");
    if (const std::optional<int> status = commandLine.parse(argc, argv)) return *status;
    int status = EXIT_SUCCESS;
    Ref<Shell> shell;
    try {
        shell = make<Shell>(Shell::Display::Window);
        // Until the player quits, closes the window or the game is sent SIGINT or SIGTERM.
        shell->run();
    } catch (const std::exception& error) {
        platform::Window::showFailure(Shell::TITLE, error.what());
        status = EXIT_FAILURE;
    }
    // A shell that failed to start took its server down with it, before any store was written.
    if (shell) shell->stopThreads();
    return status;
}
