// The real game without a display, on a virtual clock. One a process: the game's managers never start over.
#pragma once

#include "base/Geometry.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "drive/session/DamagePart.h"
#include "platform/Files.h"

#include <map>
#include <mutex>
#include <optional>

class Shell;

namespace clips {
class Bitmap;
}

namespace drive {

// The run did not go as it should.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Session {
public:
    struct Settings {
        int seed = 1;
        // Nothing is rasterised or drawn: much faster, and every picture is black.
        bool noGpu = false;
        // In a window on the display, in place of one off the screen.
        bool window = false;
    };

    // Starts the game as platform::options() say. Unless they differ: 1024x768, English, a temporary data folder.
    explicit Session(const Settings& settings);
    ~Session();

    // These run frames, and throw a Failure at the first fault in the log.
    void step(int frames = 1);
    void wait(double seconds);
    // Frames as the game runs them, at the frame rate of the machine's clock, in its window.
    void runInRealTime(double seconds);
    // Frames on the virtual clock, each shown as the window's loop shows it (FrameLoop::Pacing); the pictures drawn.
    int stepPaced(int frames);
    // False when the condition still does not hold after that long.
    bool waitUntil(const std::function<bool()>& condition, double seconds);
    int64_t frame() const { return _frame; }
    // With PELMO_DAMAGE_CHECK: false runs the frames that follow as a run that checks nothing does, until it is true
    // again, when the next frame is drawn whole by its damage and compared. For frames that another run compares.
    void setDamageChecked(bool checked) { _damageUnchecked = !checked; }
    // Turns each frame that step runs in place of its own update and occasional drawing; the log is still checked
    // after it. For a tool that times frames. Empty restores the usual frame.
    void setFrameRunner(std::function<void()> runner) { _frameRunner = std::move(runner); }
    // In stage pixels.
    void tap(Point position);
    void drag(Point from, Point to, double seconds);
    void pressKey(int keyCode);
    // Moves the clock on at one stroke.
    void skip(double seconds);

    // At the start of a run: makes the player one who has won every hole before that one and seen their tutorials,
    // and runs until the map is at rest. From the hole that gives a guest an account, the server knows it all too.
    // ALL_HOLES finishes every hole of the map.
    static constexpr int ALL_HOLES = 0;
    // Stars is what every earlier hole was won with, three unless told.
    void reach(int holeID, int stars = 3);

    // The screen as it is now; no time passes.
    Ref<clips::Bitmap> picture();
    void savePicture(const platform::Path& pngFile);

    // From now on, counts the different elements that show that name or text, looking at every frame.
    void watch(const std::string& pattern);
    // How many were seen; 0 for a pattern that is not watched.
    int timesSeen(const std::string& pattern) const;

    // Warnings, errors and uncaught exceptions are faults, unless they hold a text that was allowed beforehand.
    void allowInLog(std::string text);
    void allowWarnings();
    // Throws a Failure with the faults since the last check.
    void checkLog();
    // Ends the game as quitting does, and its threads; throws a Failure with what they logged. A session that is
    // destroyed without it ends the threads too.
    void finish();

private:
    void record(Log::Level level, const std::string& text);
    void lookForWatched();

    std::optional<platform::TemporaryFolder> _dataDir;
    // The server's threads write to the log too.
    std::mutex _logMutex;
    Log::Level _faultLevel = Log::Level::Warning;
    std::vector<std::string> _allowed;
    std::vector<std::string> _faults;
    Log::Subscription _logSubscription;
    Ref<Shell> _shell;
    int64_t _frame = 0;
    // With PELMO_DAMAGE_CHECK: the frames that this run draws by their damage and compares.
    std::optional<DamagePart> _damagePart;
    bool _damageUnchecked = false;
    std::function<void()> _frameRunner;
    // Each pattern with the elements seen showing it, held so that a new element never takes an old one's place.
    std::map<std::string, std::vector<Ref<RefCounted>>> _watched;
};

} // namespace drive
