// The running application: its events, its stage and its end.
#pragma once

#include "base/EventDispatcher.h"

#include <string>
#include <vector>

namespace platform {

// Sends the events below, and the pointer and key events of InputEvents.h.
EventDispatcher& app();

// Once a frame, after timers and completions. Everything that changes the game belongs here.
inline constexpr const char* ENTER_FRAME = "enterFrame";
// After ENTER_FRAME: draw the GPU stage, then the overlay above it. Scripted runs leave both out of most frames.
inline constexpr const char* RENDER = "render";
inline constexpr const char* RENDER_OVERLAY = "renderOverlay";
// Minimising and quitting deactivate, restoring activates. Losing the focus does neither.
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
// The last event of a run.
inline constexpr const char* EXITING = "exiting";
// An InvokeEvent: a link opened the game.
inline constexpr const char* INVOKE = "invoke";
// Every GPU object became invalid; and, on a later turn, new ones can be made.
inline constexpr const char* CONTEXT_LOST = "contextLost";
inline constexpr const char* CONTEXT_CREATED = "contextCreated";

class InvokeEvent : public Event {
public:
    explicit InvokeEvent(std::vector<std::string> linkAndSource)
        : Event(INVOKE)
        , arguments(std::move(linkAndSource)) {}

    // The link, still URL-encoded, then the name of what sent it.
    std::vector<std::string> arguments;
};

// After the stage took another size, as a resized window gives it: the game lays itself out again as it would have at
// launch on a stage of that size.
inline constexpr const char* STAGE_RESIZED = "stageResized";

// In pixels; 1024 by 768 until a window opens. A window's stage follows its shape from 4:3 to 32:9; beyond those it
// keeps the nearer of them and is shown between bars.
int stageWidth();
int stageHeight();
void setStageSize(int width, int height);
struct StageSize {
    int width = 0;
    int height = 0;
};
// The stage of a window of so many pixels, as a launch in it or a drag of its edges gives it; a run without a display
// of the game takes the same, so that it lays itself out as a player's window of that size does.
StageSize stageForWindow(double width, double height);
// Once the GPU is in use: the screen takes that size, and STAGE_RESIZED is sent, when it is a change.
void resizeStage(int width, int height);

// Frames a second, whatever the monitor's rate; 60 at first.
double frameRate();
void setFrameRate(double framesPerSecond);

bool isActive();
// Sends ACTIVATE or DEACTIVATE when that is a change.
void setActive(bool active);

// Ends the frame loop after the current frame.
void quit();
bool isQuitting();

} // namespace platform
