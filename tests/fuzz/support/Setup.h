// What a fuzz target sets up once, before its first input: the same start as a launch, without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A fresh data folder, the virtual clock, seed 1, English and a GPU that draws nothing. Only uncaught errors are
// echoed, and one aborts the run, as it fails a test.
void startPlatform();

// The platform, then the core as a launch starts it: strings, stores, game settings and the player's settings.
void startCore();

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stretches an input that opens with the byte 1, so that a short one reaches the faults of a long text: its next byte n
// asks for 2^(n % 21) bytes, up to a mebibyte, made by repeating the part between the next two bytes 1 (or the whole
// rest, where there are not two) until it is that long. Any other input comes back as it is.
std::string stretched(std::string_view input);

// An input whose first byte chooses one of `kinds` things to read, and whose rest, stretched, is what is read.
struct Choice {
    int kind;
    std::string rest;
};
// Nothing for an empty input.
std::optional<Choice> choose(const uint8_t* data, size_t size, int kinds);
