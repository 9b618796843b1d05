// pelmo-bench: plays the game, and holds its speed and memory to a floor measured in the same run.
#include "bench/Floor.h"
#include "bench/Play.h"
#include "bench/Table.h"
#include "platform/Options.h"

#include <cstdlib>
#include <iostream>

// Serves both as the bench that a person starts and as each measuring process that the bench
// starts from it. The option "--run" chooses: without it, measure runs the whole bench and calls
// this same program again by argv[0], with the options below that are marked as the bench's own. A
// process prints its figures on standard output, which its parent reads through a pipe, so errors
// go to standard error and a failure shows in the exit status.
int main(int argc, char** argv) {
    std::string run;
    bench::PlaySettings play;
    int floorFrames = 0;
    bool quick = false;
    int holes = bench::DEFAULT_HOLES;
    platform::CommandLine commandLine("Plays the game at 1024x768 and prints how fast and small it is, each figure "
                                      "as a ratio to a bare GPU loop run beforehand. Timings are noisy on a busy "
                                      "machine; counts of instructions, allocations and draws are not.");
    commandLine.addFlag("--quick", quick, "A short run that only shows that the bench works");
    // The lower bound is 11, one past the first measurement of memory, so that there is growth to
    // measure.
    commandLine.add("--holes", holes, "Holes played for the memory that they leave behind; 200 when not given",
                    bench::MEASURED_AFTER_HOLES + 1, bench::MOST_HOLES);
    commandLine.add("--run", run, "Used by the bench itself: one of its measuring processes");
    commandLine.add("--floor-frames", floorFrames, "Used by the bench itself", 1, bench::MOST_FRAMES);
    commandLine.add("--play-holes", play.holes, "Used by the bench itself", 0, bench::MOST_HOLES);
    commandLine.add("--minimised-frames", play.minimisedFrames, "Used by the bench itself", 0, bench::MOST_FRAMES);
    commandLine.addFlag("--no-gpu", play.noGpu, "Used by the bench itself");
    bool makeVeteran = false;
    bool returningVeteran = false;
    commandLine.addFlag("--make-veteran", makeVeteran, "Used by the bench itself");
    commandLine.addFlag("--veteran", returningVeteran, "Used by the bench itself");
    commandLine.addFlag("--every-region", play.everyRegion, "Used by the bench itself");
    commandLine.add("--rest", play.rest, "Used by the bench itself");
    commandLine.add("--rest-seconds", play.restSeconds, "Used by the bench itself", 1, bench::MOST_REST_SECONDS);
    // A status means that the command line has settled the outcome and nothing is to be run.
    if (const std::optional<int> status = commandLine.parse(argc, argv)) return *status;
    using Veteran = bench::PlaySettings::Veteran;
    // Making the player wins when both flags are given.
    play.veteran = makeVeteran ? Veteran::Make : returningVeteran ? Veteran::Return : Veteran::None;

    try {
        if (run == "floor") {
            bench::runFloor(floorFrames);
        } else if (run == "play") {
            bench::runPlay(play);
        } else if (run.empty()) {
            // The 0 of a quick run does not pass through the option's range; it tells measure to
            // leave out the row on memory growth.
            std::cout << bench::measure(argv[0], quick, quick ? 0 : holes);
        } else {
            throw std::runtime_error("no such measuring process: " + run);
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << "pelmo-bench: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
