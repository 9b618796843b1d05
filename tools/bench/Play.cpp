// One tour of the game: launch, map, a pin's dialog, a hole, its modes, the pause menu, the course picker.
#include "bench/Play.h"

#include "base/Text.h"
#include "bench/Allocations.h"
#include "bench/Measures.h"
#include "bench/Table.h"
#include "drive/Script.h"
#include "drive/session/Playing.h"
#include "drive/session/Scene.h"
#include "pelmo/app/Splash.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/modes/GameBoardEffects.h"
#include "platform/App.h"
#include "platform/FrameLoop.h"
#include "platform/InputEvents.h"
#include "platform/ObjectStore.h"
#include "platform/clips/Bitmap.h"
#include "platform/gpu/Gpu.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <fmt/format.h>
#include <iostream>
#include <sstream>

namespace bench {

namespace {

using namespace platform;

// The first hole played again and again for the memory that holes leave behind; the one measured against.
constexpr int FIRST_REPEATED_HOLE = 10;
constexpr int REACHED_HOLE = 19;
// A returning player's: one past the hole from which the weekly perks run and tournaments are open.
constexpr int RETURNING_HOLE = 20;
constexpr double BYTES_PER_MIB = 1024.0 * 1024.0;
constexpr int TAP_PATIENCE_FRAMES = 10;
// A frame that takes longer is told on standard error, with its times, for a profiler.
constexpr double LONG_FRAME_MILLISECONDS = 100;
// How long a finger stays down in a tap.
constexpr int PRESS_FRAMES = 3;

class Tour {
public:
    explicit Tour(const PlaySettings& settings)
        : _settings(settings)
        , _session({.seed = 1, .noGpu = settings.noGpu, .window = !settings.rest.empty()}) {
        _session.setFrameRunner([this] { frame(); });
    }

    void run() {
        if (_settings.veteran == PlaySettings::Veteran::Make) return makeVeteran();
        if (_settings.veteran == PlaySettings::Veteran::Return) return runVeteran();
        if (!_settings.rest.empty()) return measureRest();
        phase("launch", fmt::format("reach {}", REACHED_HOLE));
        reportLoadsLeft();
        phase("map", "wait 4");
        measureTap();
        phase("dialog", "wait-for holeDialog\nwait 3");
        phase("change", "tap \"holeDialog>inst_btn_1\"\nwait-gone holeDialog\nwait 3");
        phase("table", "play 6\nwait 2");
        startPelmoMode();
        phase("pelmo", "wait 5");
        phase("change", "key back\nwait-for holeDialog");
        phase("dialog", "wait 3");
        phase("change", "tap \"holeDialog>inst_btn_2b\"\nwait-gone holeDialog");
        phase("table", "play 6\nwait 2");
        phase("change", "give-up\nwait-for \"holeDialog>close\"\nwait 1");
        phase("dialog", "wait 2");
        phase("change", "tap \"holeDialog>close\"\nwait-gone holeDialog\nwait 4");
        phase("map", "wait 3");
        phase("change", "tap courseMap\nwait-for course1\nwait 1\ntap course1\nwait-for hole1\nwait 3");
        phase("map", "wait 3");
        reportFrames();
        if (_settings.minimisedFrames > 0) measureMinimised();
        if (_settings.holes > 0) measureHoles();
        report("peak", peakResidentMiB());
        _session.finish();
    }

private:
    // Each screen is left alone for a while first, so that what it starts with has played out.
    void measureRest() {
        if (_settings.rest == "lesson") {
            // A new player never rests on the title: the intro plays out into the first hole, whose start turns its
            // rays over the whole screen, and its first lesson drops in over the dealt cards and waits for a tap.
            // What stands then is the lesson, once the hole's objective has been told and rolled away.
            phase("launch", "wait-for tutorial\nwait-gone \"objective>shade\"\nwait 1");
            restOn("lesson");
        } else if (_settings.rest == "returning") {
            // Come back on the weekend, as players do: a tournament open and the weekend's perk running, their icons
            // on the footer with their turning rays, lit fuse and countdowns; then a pin's dialog over that map.
            phase("launch", fmt::format("reach {}\nsuspend\nskip 72\nresume\nwait 6\nclose-dialogs\n"
                                        "wait-for tournee_active\nwait-for wiboost_active",
                                        RETURNING_HOLE));
            phase("map", "wait 4");
            restOn("returning");
            phase("dialog", fmt::format("tap hole{}\nwait-for holeDialog\nwait 3", RETURNING_HOLE));
            restOn("returningDialog");
        } else if (_settings.rest == "welcome") {
            // A returning player who has not signed in: the short intro, then the title under its welcome.
            phase("launch", "wait-for loginPrompt\nwait 4");
            restOn("welcome");
        } else {
            phase("launch", fmt::format("reach {}", REACHED_HOLE));
            phase("map", "wait 4");
            restOn("map");
            phase("dialog", "tap hole19\nwait-for holeDialog\nwait 3");
            restOn("dialog");
            phase("table", "tap \"holeDialog>inst_btn_1\"\nwait-gone holeDialog\nwait 6");
            restOn("table");
            setActive(false);
            restOn("minimised");
            setActive(true);
        }
        _session.finish();
    }

    // The whole process, all its threads, in a share of one core.
    void restOn(const std::string& screen) {
        const double cpu = cpuMilliseconds();
        const double wall = wallMilliseconds();
        const int64_t drawCalls = gpu::statistics().drawCalls;
        const gpu::Damage damage = gpu::damage();
        _session.runInRealTime(_settings.restSeconds);
        const double share = (cpuMilliseconds() - cpu) / (wallMilliseconds() - wall);
        report("rest." + screen, share);
        const gpu::Damage now = gpu::damage();
        const int64_t drawn = now.framesDrawn - damage.framesDrawn;
        // The span is on the monotonic clock, in seconds, as `perf report --time` takes it.
        std::cerr << fmt::format(
            "At rest {} ({:.6f},{:.6f}): {:.2f}% of a core; {} frames, {} drawn, in {:.1f} areas "
            "and {:.1f}% of the screen each; {} draw calls recorded\n",
            screen, wall / 1000, wallMilliseconds() / 1000, 100 * share, now.frames - damage.frames, drawn,
            drawn ? 1.0 * (now.areas - damage.areas) / drawn : 0,
            drawn ? 100.0 * (now.pixels - damage.pixels) / drawn / stageWidth() / stageHeight() : 0,
            gpu::statistics().drawCalls - drawCalls);
    }

    // Once the server has every hole's result, the player's record is as it would be after years of play.
    void makeVeteran() {
        phase("launch", "reach all\nwait 2");
        _session.finish();
    }

    // That player starts again, plays the last hole a while, gives it up and goes back to the map: a save at each
    // step, of a record as large as it grows.
    void runVeteran() {
        // The login prompt and the offers of a returning player come first.
        phase("launch", "wait 8\nclose-dialogs\nwait 2\nclose-dialogs\nwait-for map\nwait 1");
        phase("map", "wait 4");
        phase("change", fmt::format("hole {}\nwait 2", MapCourses::MaxHoleID));
        phase("table", "play 6\nwait 2");
        phase("change", "give-up\nwait-for \"holeDialog>close\"\nwait 1");
        phase("change", "tap \"holeDialog>close\"\nwait-gone holeDialog\nwait 4");
        reportFrames();
        if (_settings.everyRegion) visitEveryRegion();
        report("peak", peakResidentMiB());
        _session.finish();
    }

    // A hole of each region, for the peak of memory: each has its own background and music. A finished hole given
    // up goes straight back to the map.
    void visitEveryRegion() {
        std::string visited;
        for (const Ref<CourseDescriptor>& course : MapCourses::getSortedCourses()) {
            if (course->holes().size() < 2 || Text::contains(visited, " " + course->mapType() + " ")) continue;
            visited += " " + course->mapType() + " ";
            phase("regions", fmt::format("hole {}\nwait 1\ngive-up\nwait 1\nclose-dialogs\nwait-for map",
                                         course->holes()[1]->id()));
        }
        std::cerr << "Regions visited:" << visited << '\n';
    }

    void phase(const std::string& name, const std::string& script) {
        _phase = name;
        _script = script;
        std::istringstream lines(script);
        drive::runScript(_session, lines);
    }

    void frame() {
        const int64_t drawCalls = gpu::statistics().drawCalls;
        const uint64_t allocations = Allocations::count();
        const uint64_t instructions = _instructions.read();
        const ObjectStore::Statistics stored = ObjectStore::statistics();
        const double start = wallMilliseconds();
        FrameLoop::update();
        double ownWork = 0;
        if (isActive()) {
            gpu::setScreenDrawing(true);
            FrameLoop::draw();
            // What the game asked of the GPU is issued, not yet drawn.
            ownWork = wallMilliseconds() - start;
            if (!_settings.noGpu) glFinish();
        }
        const double milliseconds = wallMilliseconds() - start;
        if (milliseconds > LONG_FRAME_MILLISECONDS) {
            // On the monotonic clock, in seconds, as `perf record -k CLOCK_MONOTONIC` and `perf report --time` take it.
            std::cerr << fmt::format("A long frame, {:.1f} ms, {:.6f},{:.6f}, during {}\n", milliseconds, start / 1000,
                                     (start + milliseconds) / 1000, _script.substr(0, _script.find('\n')));
        }
        if (_phase == "change" && milliseconds > _longestChange) {
            _longestChange = milliseconds;
            _longestChangeDuring = _script;
        }
        if (!_firstShown && isActive() && showsSomething()) {
            _firstShown = true;
            report("first", 0);
        }
        if (!_splashGone && Splash::loadsLeftAtEnd()) {
            _splashGone = true;
            report("splashGone", 0);
        }
        // Thousands of holes' frames would be the bench's own growth in memory, which those holes measure: nothing
        // of theirs is kept, not even their own work.
        if (_phase == "holes") return;
        if (ownWork > 0) _samples.add(_phase + ".own", ownWork);
        _samples.add(_phase, milliseconds);
        // The start's own writes, such as the check that the disk takes them, are the start's. A frame in which the
        // virtual clock waited for the disk to tell of a save counts as a save's too, but the wait is the disk's, not
        // the save's own work, and is kept apart.
        const ObjectStore::Statistics now = ObjectStore::statistics();
        if (_phase != "launch" && (now.writes > stored.writes || now.waits > stored.waits)) {
            const double saving = now.milliseconds - stored.milliseconds;
            _samples.add("save.wait", now.waitMilliseconds - stored.waitMilliseconds);
            if (saving > _samples.largest("save.own")) {
                std::cerr << fmt::format("The longest save yet, {:.2f} ms of {:.2f} ms, during {}\n", saving,
                                         milliseconds, _script.substr(0, _script.find('\n')));
            }
            _samples.add("save.own", saving);
            _samples.add("save.frame", milliseconds);
            _savedBytes = std::max(_savedBytes, now.bytesWritten - stored.bytesWritten);
        }
        if (_instructions.works()) {
            _samples.add(_phase + ".instructions", static_cast<double>(_instructions.read() - instructions));
        }
        _samples.add(_phase + ".allocations", static_cast<double>(Allocations::count() - allocations));
        _samples.add(_phase + ".draws", static_cast<double>(gpu::statistics().drawCalls - drawCalls));
    }

    // The first pictures may be all black, before the splash has its art; without a GPU, any counts.
    bool showsSomething() const {
        if (_settings.noGpu) return true;
        gpu::setRenderTarget(nullptr);
        return std::ranges::any_of(gpu::readPixels(), [](uint32_t pixel) { return (pixel & 0xFFFFFF) != 0; });
    }

    // Frames from the finger's last move on a pin until the picture shows it: its press, or else its release, which
    // opens the pin's dialog.
    void measureTap() {
        _phase = "tap";
        const drive::Scene scene;
        const drive::Element* pin = scene.find("hole19");
        const std::optional<Point> point = pin ? scene.tapPoint(*pin) : std::nullopt;
        if (!point) throw drive::Failure("the pin of hole 19 cannot be tapped");
        movePointer(*point);
        pressPointer(*point);
        int frames = framesUntilChanged(PRESS_FRAMES);
        if (frames > PRESS_FRAMES) {
            releasePointer(*point);
            frames = framesUntilChanged(TAP_PATIENCE_FRAMES);
        } else {
            _session.step(PRESS_FRAMES);
            releasePointer(*point);
        }
        _session.step();
        if (!_settings.noGpu) report("tap.frames", frames);
    }

    // One more than the most when the picture never changed.
    int framesUntilChanged(int most) {
        // Each picture is held while its pixels are compared, which are its own.
        const Ref<clips::Bitmap> before = _session.picture();
        for (int frames = 1; frames <= most; ++frames) {
            _session.step();
            const Ref<clips::Bitmap> after = _session.picture();
            if (!std::ranges::equal(before->pixels(), after->pixels())) return frames;
        }
        return most + 1;
    }

    // Vave and flawless together, with all their flames, vignette and particles.
    static void startPelmoMode() {
        GameBoardEffects& effects = *drive::boardInPlay().GameEffects;
        effects.startVaveMode();
        effects.startFlawlessMode();
        effects.startPelmoMode();
    }

    void reportFrames() {
        for (const char* kind : {"map", "dialog", "table", "pelmo"}) {
            report(fmt::format("{}.median", kind), _samples.quantile(kind, 0.5));
            report(fmt::format("{}.p99", kind), _samples.quantile(kind, 0.99));
        }
        for (const char* kind : {"map", "dialog", "table"}) {
            report(fmt::format("{}.own", kind), _samples.quantile(fmt::format("{}.own", kind), 0.5));
        }
        report("change.longest", _samples.largest("change"));
        std::cerr << fmt::format("The longest frame of a change, {:.1f} ms, came during:\n{}\n", _longestChange,
                                 _longestChangeDuring);
        report("launch.longest", _samples.largest("launch"));
        report("save.count", static_cast<double>(_samples.count("save.own")));
        report("save.own", _samples.largest("save.own"));
        report("save.frame", _samples.largest("save.frame"));
        report("save.bytes", static_cast<double>(_savedBytes));
        std::cerr << fmt::format("Frames that waited for the disk to tell of a save: {}, the longest wait {:.2f} ms\n",
                                 ObjectStore::statistics().waits, _samples.largest("save.wait"));
        for (const char* kind : {"map", "dialog", "table", "pelmo"}) {
            for (const char* measure : {"instructions", "allocations", "draws"}) {
                const std::string name = fmt::format("{}.{}", kind, measure);
                if (_samples.has(name)) report(name, _samples.quantile(name, 0.5));
            }
        }
    }

    // What the resource loader still had outstanding when the splash went; the map is up by now, so it has.
    static void reportLoadsLeft() {
        const auto left = Splash::loadsLeftAtEnd();
        if (!left) throw drive::Failure("the splash has not gone");
        for (const std::string& url : *left) std::cerr << "Still loading when the splash ended: " << url << '\n';
        report("splash.loads", static_cast<double>(left->size()));
    }

    void measureMinimised() {
        _phase = "minimised";
        setActive(false);
        const double cpu = cpuMilliseconds();
        _session.step(_settings.minimisedFrames);
        const double secondsOfPlay = _settings.minimisedFrames / frameRate();
        report("minimised.cpu", (cpuMilliseconds() - cpu) / 1000 / secondsOfPlay);
        if (_samples.has("minimised.instructions")) {
            report("minimised.instructions", _samples.quantile("minimised.instructions", 0.5));
        }
        setActive(true);
        _session.step();
    }

    void measureHoles() {
        _phase = "holes";
        for (int played = 0; played < _settings.holes; ++played) {
            // Holes past the one reached would stop for their tutorials.
            const int hole = FIRST_REPEATED_HOLE + played % (REACHED_HOLE - FIRST_REPEATED_HOLE + 1);
            // Lives come back with time, so that a lost hole never stops the run.
            phase("holes", fmt::format("hole {}\nplay\nwait 2\nskip 3", hole));
            if (played + 1 == MEASURED_AFTER_HOLES) reportMemory("holes.first");
        }
        reportMemory("holes.last");
        report("holes.count", _settings.holes);
    }

    // Resident memory, and what of it the heap and the GPU's objects account for, in MiB.
    static void reportMemory(const std::string& name) {
        report(name, residentMiB());
        report(name + ".heap", heapMiB());
        report(name + ".textures", static_cast<double>(gpu::statistics().textureBytes) / BYTES_PER_MIB);
        report(name + ".textureCount", gpu::statistics().textures);
    }

    PlaySettings _settings;
    drive::Session _session;
    InstructionCounter _instructions;
    Samples _samples;
    std::string _phase = "launch";
    std::string _script;
    double _longestChange = 0;
    std::string _longestChangeDuring;
    bool _firstShown = false;
    bool _splashGone = false;
    // The most written in one frame.
    int64_t _savedBytes = 0;
};

} // namespace

void runPlay(const PlaySettings& settings) {
    Tour tour(settings);
    tour.run();
}

} // namespace bench
