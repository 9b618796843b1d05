// The game in its window: what the game's own program and the tools that run it both start.
#pragma once

#include "base/Ref.h"
#include "base/Subscription.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Overlay;
class Window;
} // namespace platform
namespace server {
class LocalServer;
}

class Shell : public RefCounted {
public:
    static constexpr const char* TITLE = "Tolvane Pelmo";
    // The built-in server carries out the developer console's commands: for the tools that drive the game, as for a
    // run with --console. Set before the shell is made.
    static inline bool DevelopmentServer = false;

    enum class Display {
        // With sound.
        Window,
        Offscreen,
        // No GPU context: nothing is drawn.
        None,
    };

    // Starts the game as platform::options() say; it then needs only frames. Throws std::runtime_error with a
    // message for the player when it cannot.
    explicit Shell(Display display);
    ~Shell() override;

    // Runs frames in real time until the player quits. Needs a window.
    void run();
    // Runs frames in real time for that long, in a window, and leaves the game running.
    void runFor(double milliseconds);
    // Ends every thread that the game started: the built-in server's, once it has opened its data or failed to, so
    // that all it has to log is logged; the stores' writer, once their writes are on the disk; the sound device's.
    // Every way out of a program that made a shell calls it before the exit handlers run, OpenSSL's among them,
    // which would pull its locks from under a thread of the server.
    void stopThreads();

private:
    void claimDataFolder();
    void openDisplay(Display display);
    void keepBillingKey();
    // Answers its address.
    std::string startLocalServer();
    void onStageReady();
    void onEnterFrame();
    void onRender();

    std::unique_ptr<platform::Window> _window;
    Ref<platform::Overlay> _overlay;
    // Null when the options name another server.
    std::unique_ptr<server::LocalServer> _localServer;
    // What signs the receipts of the device's purchases; empty when it cannot be kept.
    std::string _billingKey;
    std::vector<Subscription> _frames;
};
