// What a fuzz target sets up once, before its first input: the same start as a launch, without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A fresh data folder, the virtual clock, seed 1, English and a GPU that draws nothing. Only uncaught errors are
// echoed, and one aborts the run, as it fails a test.
void startPlatform();

// The platform, then the core as a launch starts it: strings, stores, game settings and the player's settings.
void startCore();

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
