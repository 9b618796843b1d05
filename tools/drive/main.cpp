// pelmo-drive: plays the game from a script.
#include "drive/Script.h"
#include "platform/Options.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>

int main(int argc, char** argv) {
    drive::Session::Settings settings;
    std::string scriptFile;
    platform::CommandLine commandLine("Runs the game without a display, on a virtual clock, from a script.");
    commandLine.add("--script", scriptFile, "A file to read in place of standard input");
    commandLine.add("--seed", settings.seed, "Seeds every random number; 1 when not given", 0,
                    std::numeric_limits<int>::max());
    commandLine.addFlag("--no-gpu", settings.noGpu, "Draw nothing: faster, with black pictures");
    commandLine.setFooter(drive::describeCommands());
    // A value here ends the program before any session is made, with that value as its exit
    // status.
    if (const std::optional<int> status = commandLine.parse(argc, argv)) return *status;

    try {
        std::ifstream file(scriptFile);
        // Without a name the stream is not open either, but standard input is read then, so only a
        // named file counts.
        if (!scriptFile.empty() && !file) throw drive::Failure("cannot read " + scriptFile);
        drive::Session session(settings);
        drive::runScript(session, scriptFile.empty() ? std::cin : file);
        // Reached only when the script threw nothing; an exception from here still fails the run.
        session.finish();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        // Giving this seed again repeats the random numbers of the failed run.
        std::cerr << "pelmo-drive, seed " << settings.seed << ": " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
