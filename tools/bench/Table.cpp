// The measuring processes, and the table that holds each figure to the floor.
#include "bench/Table.h"

#include "bench/Measures.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

namespace {

// Starts this program again as one measuring process after another, reads the figures that each
// prints on its standard output, and sets them in a table of ratios, goals and loads. runProcess
// turns one process into Figures: parseLine picks out the report lines, and the machine's load
// before and after goes in beside them. measure fixes the order of the runs, merges their figures
// with takeIn, builds the Rows and has formatRow write them. VirtualDisplay outlasts the runs and
// lends its display, through Shown, to those that measure a window at rest. A failed process, or a
// figure that need does not find, ends the bench with an exception instead of a table.
constexpr int FLOOR_FRAMES = 300;
constexpr int QUICK_FLOOR_FRAMES = 30;
// A minute in the background.
constexpr int MINIMISED_FRAMES = 3600;
// One second, at the rate that makes 3600 frames a minute.
constexpr int QUICK_MINIMISED_FRAMES = 60;

// The machine's load as its processes are counted over the last minute, of every user: what the other work on a shared
// machine took while a figure was measured.
double loadAverage() {
    // Stays -1 when the file cannot be opened or read. No real load is negative, so loadOf can
    // tell this apart and write "unknown".
    double load = -1;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) load = -1;
        std::fclose(file);
    }
    return load;
}

// The processes do not report these two: runProcess adds them under names of their own, so that
// they travel in the same map as the figures and takeIn can widen them.
constexpr const char* LEAST_LOAD = "load.least";
constexpr const char* MOST_LOAD = "load.most";

// Figures of another process, taken in with theirs: the loads span both.
void takeIn(Figures& figures, const Figures& more, bool leastOfEach = false) {
    // A name new to the target is copied. For a name in both, the later value wins unless
    // leastOfEach is set: a floor frame of 5.2 ms and then 4.9 ms leaves 4.9 either way, but 4.9
    // and then 5.2 leaves 4.9 only with it.
    for (const auto& [name, value] : more) {
        const auto known = figures.find(name);
        if (known == figures.end()) {
            figures[name] = value;
        } else if (name == LEAST_LOAD) {
            // An unknown load of -1 survives the minimum, so one unreadable load makes the whole
            // span unknown.
            known->second = std::min(known->second, value);
        } else if (name == MOST_LOAD) {
            known->second = std::max(known->second, value);
        } else {
            known->second = leastOfEach ? std::min(known->second, value) : value;
        }
    }
}

// The load over the processes that a figure came from, as "12" or "12 to 30".
std::string loadOf(std::initializer_list<const Figures*> sources) {
    Figures all;
    for (const Figures* source : sources) takeIn(all, *source);
    const auto least = all.find(LEAST_LOAD);
    const auto most = all.find(MOST_LOAD);
    // Sources without loads, or with a failed reading among them, give no span.
    if (least == all.end() || most == all.end() || least->second < 0) return "unknown";
    const std::string from = fmt::format("{:.0f}", least->second);
    const std::string to = fmt::format("{:.0f}", most->second);
    // The rounded texts are compared, not the numbers: 12.1 and 12.4 both read "12" and are
    // written once.
    return from == to ? from : from + " to " + to;
}

struct Row {
    std::string figure;
    // Text of the measure itself, such as "6.1 ms".
    std::string measured;
    // The ratio, or the plain value where there is no floor to hold it to; nothing where it was not measured.
    std::optional<double> value;
    // The highest value that still meets the goal, in the same unit as value; 0 stands for a goal
    // of nothing at all.
    double limit;
    // Written straight after the number, so it brings its own space where it needs one: " x" gives
    // "1.31 x", "%" gives "0.80%".
    std::string unit;
    // The machine's load while it was measured.
    std::string load;
};

// The goal is judged on the unrounded value. With a limit of 1.5, a ratio of 1.62 is "missed by
// 8%", as 1.62 / 1.5 is 1.08; 1.503 prints as 1.50 and is still "missed by 0%". With a limit of 0,
// where a percentage would divide by zero, 3 loads are "missed by 3 loads".
std::string formatRow(const Row& row) {
    // A goal of nothing at all is missed by what there is, not by a ratio.
    const std::string goal = row.limit == 0 ? std::string("none") : fmt::format("at most {}{}", row.limit, row.unit);
    if (!row.value) {
        return fmt::format("| {} | {} | not measured | {} | | {} |\n", row.figure, row.measured, goal, row.load);
    }
    const bool met = *row.value <= row.limit;
    const std::string missedBy = row.limit == 0 ? fmt::format("{:.0f}{}", *row.value, row.unit)
                                                : fmt::format("{:.0f}%", 100 * (*row.value / row.limit - 1));
    return fmt::format("| {} | {} | {:.2f}{} | {} | {} | {} |\n", row.figure, row.measured, *row.value, row.unit, goal,
                       met ? std::string("met") : "missed by " + missedBy, row.load);
}

// Throws rather than answering 0, since a missing figure taken as 0 would pass for a goal that is
// met.
double need(const Figures& figures, const std::string& name) {
    const auto found = figures.find(name);
    if (found == figures.end()) throw std::runtime_error("a measuring process did not report " + name);
    return found->second;
}

// Takes lines of the form mark, name, number, and passes over all others, so a process may print
// other text on the same output. A moment needs a number on its line too, although the clock here
// replaces it. A name reported twice keeps its last value.
void parseLine(const std::string& line, double started, Figures& figures) {
    std::istringstream words(line);
    std::string mark;
    std::string name;
    double value = 0;
    if (!(words >> mark >> name >> value) || mark != REPORT_MARK) return;
    // Moments are told as they happen, and timed here from the start of the process.
    figures[name] = name == "first" || name == "splashGone" ? wallMilliseconds() - started : value;
}

// A display of its own, when the bench has none: the figures at rest are of a real window. The X server picks a display
// that is free and tells it once it takes windows; one that does not start stops the bench before it measures.
class VirtualDisplay {
public:
    // An empty DISPLAY counts as none. Where one is set, no server is started: _server stays 0 and
    // _name empty, which turns stop and Shown into no-ops.
    VirtualDisplay() {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return;
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error(std::string("no pipe: ") + std::strerror(errno));
        // Taken before the fork, so that the child can tell whether its parent is still the bench.
        const pid_t bench = getpid();
        _server = fork();
        if (_server < 0) throw std::runtime_error(std::string("no process: ") + std::strerror(errno));
        if (_server == 0) {
            close(ends[0]);
            // The display ends with the bench, however the bench ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the bench ended before prctl took effect, no signal will come for it. The child
            // then already has another parent, and leaves by itself.
            if (getppid() != bench) _exit(1);
            // The write end stays open across exec, and the server gets its descriptor number as
            // text to write the display's number to.
            const std::string told = std::to_string(ends[1]);
            // Never started anew when its last client leaves, which would turn away a window that opens meanwhile.
            execlp("Xvfb", "Xvfb", "-displayfd", told.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", nullptr);
            _exit(127);
        }
        // With the bench's own copy closed, the server holds the last write end. Should it die,
        // the read sees the end of the pipe at once instead of waiting out the whole timeout.
        close(ends[1]);
        const std::string problem = readDisplay(ends[0]);
        close(ends[0]);
        if (!problem.empty()) {
            // A constructor that throws gets no destructor call, so the server has to be ended
            // here.
            stop();
            throw std::runtime_error(fmt::format(
                "Xvfb did not start: {}; the bench needs a display for a window, in DISPLAY or its own", problem));
        }
    }
    ~VirtualDisplay() { stop(); }
    // A copy would end and await the same server twice.
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Makes the display the one of the processes started meanwhile; the others run with no display named.
    class Shown {
    public:
        // Processes inherit the environment as they start, so only those started during this
        // object's life see the display. The last argument of setenv replaces a DISPLAY that is
        // set but empty.
        explicit Shown(const VirtualDisplay& display)
            : _own(!display._name.empty()) {
            if (_own) setenv("DISPLAY", display._name.c_str(), 1);
        }
        // Also runs when a measuring process throws, so the variable does not outlive the block.
        ~Shown() {
            if (_own) unsetenv("DISPLAY");
        }
        Shown(const Shown&) = delete;
        Shown& operator=(const Shown&) = delete;

    private:
        bool _own;
    };

private:
    static constexpr int START_SECONDS = 30;

    // Takes ":N" as the server tells it on the pipe; answers what went wrong otherwise.
    std::string readDisplay(int pipeEnd) {
        std::string number;
        // One deadline for the whole answer, so that a server that sends its digits slowly cannot
        // extend the wait with each of them.
        const double until = wallMilliseconds() + START_SECONDS * 1000.0;
        for (;;) {
            pollfd waiting{.fd = pipeEnd, .events = POLLIN, .revents = 0};
            const int left = static_cast<int>(until - wallMilliseconds());
            // A time left of zero or less is caught before poll, which would take a negative
            // timeout as waiting without end.
            if (left <= 0 || poll(&waiting, 1, left) <= 0)
                return fmt::format("it named no display within {} s", START_SECONDS);
            char character = 0;
            // One byte at a time, as poll vouches only for the next read. The bytes "99" and a
            // newline make ":99"; a newline before any digit falls through to the digit check and
            // is refused.
            if (read(pipeEnd, &character, 1) != 1) return "it ended before it took windows";
            if (character == '\n' && !number.empty()) {
                _name = ":" + number;
                return "";
            }
            if (!std::isdigit(static_cast<unsigned char>(character))) return "it named no display";
            number.push_back(character);
        }
    }

    // Can be called more than once. The guard matters beyond that: kill with 0 would signal the
    // bench's own process group, and with -1 every process it may signal. Waiting afterwards
    // leaves no zombie behind.
    void stop() {
        if (_server <= 0) return;
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
        _server = 0;
    }

    // Above 0 only while a server of the bench's own is running.
    pid_t _server = 0;
    std::string _name;
};

} // namespace

// Blocks until the child closes its output and exits. Throws when it cannot be started, exits with
// anything but 0 or is ended by a signal; what it had reported by then is dropped.
Figures runProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error(std::string("no pipe: ") + std::strerror(errno));
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // These pointers lead into the strings in words, which must not change or go away before exec.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // Taken before the fork, so that a moment such as "first" includes the cost of starting the
    // process.
    const double started = wallMilliseconds();
    const double loadBefore = loadAverage();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error(std::string("no process: ") + std::strerror(errno));
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // execv does not search PATH, so program must be a path. On failure the child leaves with
        // 127, which the parent reports like any other failed process.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held this end open, the loop below would never see the end of the output.
    close(pipeEnds[1]);
    Figures figures;
    FILE* output = fdopen(pipeEnds[0], "r");
    std::string line;
    // Reads until the end of the output before waiting for the child, which could otherwise block
    // on a full pipe while the parent waits for it. Lines are parsed as they arrive, because
    // parseLine takes the time of a moment at that point; the child has to flush such a line at
    // once for the time to be right. Only a line that ends in a newline counts.
    for (int character = 0; (character = std::fgetc(output)) != EOF;) {
        if (character != '\n') {
            line.push_back(static_cast<char>(character));
            continue;
        }
        parseLine(line, started, figures);
        line.clear();
    }
    std::fclose(output);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(fmt::format("the measuring process \"{}\" failed", fmt::join(arguments, " ")));
    }
    const double loadAfter = loadAverage();
    // If either reading failed, the least is -1 and the load shows as unknown.
    figures[LEAST_LOAD] = std::min(loadBefore, loadAfter);
    figures[MOST_LOAD] = std::max(loadBefore, loadAfter);
    return figures;
}

// The processes run one at a time, so that none disturbs another's timing. Zero holes leaves the
// row on memory growth out.
std::string measure(const std::string& program, bool quick, int holes) {
    const VirtualDisplay display;
    const std::vector<std::string> floorArguments{
        "--run",    "floor",          "--size",
        "1024x768", "--floor-frames", std::to_string(quick ? QUICK_FLOOR_FRAMES : FLOOR_FRAMES)};
    Figures floor = runProcess(program, floorArguments);
    const Figures game = runProcess(program, {"--run", "play"});
    // Shared by three processes: one fills it with the finished player, and the runs with
    // "--veteran" and at rest under the welcome start from it. It has to stay in scope until the
    // last of them is done, and the filling has to come first.
    const platform::TemporaryFolder veteranFolder;
    const std::string veteranData = veteranFolder.path().string();
    // Run for the folder that it leaves; its figures are not used.
    runProcess(program, {"--run", "play", "--no-gpu", "--make-veteran", "--data-dir", veteranData});
    std::vector<std::string> veteranArguments{"--run", "play", "--veteran", "--data-dir", veteranData};
    if (!quick) veteranArguments.emplace_back("--every-region");
    const Figures veteran = runProcess(program, veteranArguments);
    const Figures work =
        runProcess(program, {"--run", "play", "--no-gpu", "--play-holes", std::to_string(holes), "--minimised-frames",
                             std::to_string(quick ? QUICK_MINIMISED_FRAMES : MINIMISED_FRAMES)});
    Figures rest;
    // Each process's own, for the load while it measured.
    std::map<std::string, Figures> restOf;
    {
        // Only the processes in this block get the window's display. It ends before the second run
        // of the floor, so both floor runs start with the same environment.
        const VirtualDisplay::Shown shown(display);
        // Each screen is measured over 10 s of the real frame loop.
        const std::string seconds = quick ? "1" : "10";
        rest = restOf["play"] = runProcess(program, {"--run", "play", "--rest", "play", "--rest-seconds", seconds});
        const std::vector<std::vector<std::string>> others{
            {"--rest", "lesson", "--rest-seconds", seconds},
            {"--rest", "returning", "--rest-seconds", seconds},
            {"--rest", "welcome", "--rest-seconds", seconds, "--data-dir", veteranData}};
        for (const std::vector<std::string>& arguments : others) {
            std::vector<std::string> all{"--run", "play"};
            all.insert(all.end(), arguments.begin(), arguments.end());
            // Kept under the screen's name, the second argument, for its own load. The merged
            // figures in rest span the loads of all these processes and would blur it.
            restOf[arguments.at(1)] = runProcess(program, all);
            takeIn(rest, restOf[arguments.at(1)]);
        }
    }
    // The floor is the least that a frame costs here: once more after the game, and the better of the two, so that
    // a moment of load on a shared machine does not lower every ratio.
    takeIn(floor, runProcess(program, floorArguments), true);

    const double floorFrame = need(floor, "frame");
    const auto ms = [](double value) { return fmt::format("{:.2f} ms", value); };
    const double table = need(game, "table.median");
    const double map = need(game, "map.median");
    const double dialog = need(game, "dialog.median");
    // One row covers three screens and is judged by the slowest: medians of 6, 7 and 9 ms over a
    // floor of 5 ms give 1.80 x, which misses 1.5 by 20%.
    const double medianFrame = std::max({table, map, dialog});
    const double ownWork = std::max({need(game, "table.own"), need(game, "map.own"), need(game, "dialog.own")});
    const double pelmo = need(game, "pelmo.p99");
    const double change = need(game, "change.longest");
    std::vector<Row> rows{
        {"median frame on the table, on the map and under a dialog",
         fmt::format("{} / {} / {}", ms(table), ms(map), ms(dialog)), medianFrame / floorFrame, 1.5, " x",
         loadOf({&game, &floor})},
        {"99th-percentile frame in Pelmo mode with particles", ms(pelmo), pelmo / floorFrame, 3.5, " x",
         loadOf({&game, &floor})},
        {"our own work in a frame (update and GL calls, without rasterising)", ms(ownWork), ownWork / floorFrame, 0.25,
         " x", loadOf({&game, &floor})},
        {"longest frame when any dialog opens, a hole starts or the course changes", ms(change), change / floorFrame,
         12, " x", loadOf({&game, &floor})},
        {"launch to first picture", fmt::format("{:.2f} s", need(game, "first") / 1000),
         need(game, "first") / need(floor, "first"), 1.5, " x", loadOf({&game, &floor})},
        {"loading left when the 3.5 s splash ends",
         fmt::format("{:.0f} loads, {:.2f} s after launch", need(game, "splash.loads"),
                     need(game, "splashGone") / 1000),
         need(game, "splash.loads"), 0, " loads", loadOf({&game})},
        {"tap to changed picture", fmt::format("{:.0f} frames", need(game, "tap.frames")), need(game, "tap.frames"), 1,
         " frames", loadOf({&game})},
        {"peak memory over the tour / over a hole of every region with every hole finished",
         fmt::format("{:.0f} MiB / {:.0f} MiB", need(game, "peak"), need(veteran, "peak")),
         std::max(need(game, "peak"), need(veteran, "peak")) / need(floor, "peak"), 2.5, " x",
         loadOf({&game, &veteran, &floor})},
    };
    const double save = need(game, "save.own");
    const double veteranSave = need(veteran, "save.own");
    rows.push_back({"longest save, its own work (a new player / one with every hole finished)",
                    fmt::format("{} / {}, {:.0f} / {:.0f} KiB", ms(save), ms(veteranSave),
                                need(game, "save.bytes") / 1024, need(veteran, "save.bytes") / 1024),
                    std::max(save, veteranSave) / floorFrame, 0.1, " x", loadOf({&game, &veteran, &floor})});
    const double start = need(game, "launch.longest");
    const double veteranStart = need(veteran, "launch.longest");
    // Held to the new player's start instead of the floor, so the row shows what a full record of
    // finished holes adds. The floor's load is left out for the same reason.
    rows.push_back({"longest frame of the start, with every hole finished, to a new player's",
                    fmt::format("{} / {}", ms(veteranStart), ms(start)), veteranStart / start, 1.25, " x",
                    loadOf({&game, &veteran})});
    const double frameSaving = std::max(need(game, "save.frame"), need(veteran, "save.frame"));
    rows.push_back({"longest frame in which the game saves", ms(frameSaving), frameSaving / floorFrame, 12, " x",
                    loadOf({&game, &veteran, &floor})});
    // A quick run passes 0 and plays no holes for this. Otherwise the count must lie above
    // MEASURED_AFTER_HOLES, which the range of the option sees to. Growth from 200 to 203 MiB is
    // 100 * 3 / 200, or 1.50%.
    if (holes > 0) {
        const double first = need(work, "holes.first");
        const double last = need(work, "holes.last");
        rows.push_back({fmt::format("memory growth from the 10th to the {}th hole", holes),
                        fmt::format("{:.0f} to {:.0f} MiB, of it heap {:.0f} to {:.0f}", first, last,
                                    need(work, "holes.first.heap"), need(work, "holes.last.heap")),
                        100 * (last - first) / first, 2, "%", loadOf({&work})});
    }
    // The process reports a share of one core, so 0.004 becomes 0.40%.
    rows.push_back({"CPU while minimised", fmt::format("{:.2f}% of a core", 100 * need(work, "minimised.cpu")),
                    100 * need(work, "minimised.cpu"), 1, "%", loadOf({&work})});
    // Reads the merged figures, so a screen is found whichever process measured it. Throws through
    // need when none did.
    const auto percent = [&rest](const char* screen) { return 100 * need(rest, fmt::format("rest.{}", screen)); };
    rows.push_back({"CPU at rest in a window on the table, after the deal (the peers: 0%)",
                    fmt::format("{:.1f}% of a core", percent("table")), percent("table"), 5, "%",
                    loadOf({&restOf["play"]})});
    rows.push_back(
        {"CPU at rest in a window on the map / under a dialog / at a new player's first lesson (the peers: 0%)",
         fmt::format("{:.1f}% / {:.1f}% / {:.1f}% of a core", percent("map"), percent("dialog"), percent("lesson")),
         std::max({percent("map"), percent("dialog"), percent("lesson")}), 25, "%",
         loadOf({&restOf["play"], &restOf["lesson"]})});
    rows.push_back({"CPU at rest in a window on a returning player's map, a tournament and a perk on its footer / "
                    "under a pin's dialog there (the peers: 0%)",
                    fmt::format("{:.1f}% / {:.1f}% of a core", percent("returning"), percent("returningDialog")),
                    std::max(percent("returning"), percent("returningDialog")), 25, "%",
                    loadOf({&restOf["returning"]})});
    rows.push_back({"CPU at rest in a window on a returning player's title, under its welcome (the peers: 0%)",
                    fmt::format("{:.1f}% of a core", percent("welcome")), percent("welcome"), 25, "%",
                    loadOf({&restOf["welcome"]})});
    rows.push_back({"CPU at rest in a window, minimised", fmt::format("{:.2f}% of a core", percent("minimised")),
                    percent("minimised"), 0.1, "%", loadOf({&restOf["play"]})});

    // These are the lesser values of the floor's two runs, the same ones that the ratios above
    // divide by.
    std::string text = fmt::format("Floor: {:.2f} ms a frame, {:.0f} MiB, {:.2f} s to its first picture.\n\n",
                                   floorFrame, need(floor, "peak"), need(floor, "first") / 1000);
    // The load is the machine's, over the last minute, as each measuring process began and ended.
    text += "| Figure | Measured | Ratio | Goal | | Load |\n|-|-|-|-|-|-|\n";
    for (const Row& row : rows) text += formatRow(row);
    text += "\nThe median frame's work without rasterising, which noise does not move:\n\n"
            "| Screen | Instructions | Allocations | Draw calls |\n|-|-|-|-|\n";
    // The one figure that may be absent without failing the bench; allocations and draw calls go
    // through need.
    const auto instructions = [&work](const std::string& kind) {
        const auto found = work.find(kind + ".instructions");
        // Virtual machines often lend no performance counters.
        return found == work.end() ? std::string("no counter") : fmt::format("{:.2f} M", found->second / 1e6);
    };
    for (const char* kind : {"map", "dialog", "table", "pelmo"}) {
        text += fmt::format("| {} | {} | {:.0f} | {:.0f} |\n", kind, instructions(kind),
                            need(work, std::string(kind) + ".allocations"), need(work, std::string(kind) + ".draws"));
    }
    return text;
}

} // namespace bench
