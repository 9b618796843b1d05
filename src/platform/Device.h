// The machine that the game runs on: its screen, its memory, its browser and its clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::Device {

struct Screen {
    int width = 1024;
    int height = 768;
    // Pixels an inch; 0 when unknown.
    double dpi = 0;
};

// The display that the window opened on.
const Screen& screen();
void setScreen(const Screen& screen);

// Such as "Linux 6.1.0".
std::string operatingSystem();
// Such as "Linux x86_64".
std::string model();
// One line on the system, the screen and the GPU, for the log.
std::string description();
uint64_t memoryInUse();
// Hands freed memory back to the system.
void releaseFreeMemory();

// Hands an http, https or mailto link to the desktop; false for any other. Without a window on a display, the link
// is only recorded.
bool openUrl(const std::string& url);
// Shows a file of the packaged folder in the browser, or records it likewise.
bool openPackagedPage(const std::string& name);
const std::vector<std::string>& openedUrls();

std::string clipboardText();
void setClipboardText(const std::string& text);

} // namespace platform::Device
