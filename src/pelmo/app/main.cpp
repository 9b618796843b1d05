// The game's program.
#include "pelmo/app/Shell.h"
#include "platform/Options.h"
#include "platform/Window.h"

#include <cstdlib>

int main(int argc, char** argv) {
    platform::CommandLine commandLine("Tolvane Pelmo, the golf solitaire game.");
    if (const std::optional<int> status = commandLine.parse(argc, argv)) return *status;
    try {
        make<Shell>(Shell::Display::Window)->run();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        platform::Window::showFailure(Shell::TITLE, error.what());
        return EXIT_FAILURE;
    }
}
