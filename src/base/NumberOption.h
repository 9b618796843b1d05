// The check of a number on the command line, which the game and every tool give each of their numeric options.
#pragma once

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <concepts>
#include <string>

// Takes a number written out in decimal figures, from `least` to `most`: "nan", "inf", "-1" where a number cannot be
// negative, "1.5" where it is whole, "2x" and a number beyond the bounds are refused, naming the bounds. CLI11's own
// range lets NaN through and wraps a negative number into an unsigned one, so every numeric option is checked with this
// in its place.
template <typename Number>
requires std::integral<Number> || std::floating_point<Number> CLI::Validator numberWithin(Number least, Number most) {
    const std::string bounds = fmt::format("{} to {}", least, most);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            Number value{};
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            bool whole = error == std::errc() && stop == end;
            if constexpr (std::floating_point<Number>) whole = whole && std::isfinite(value);
            if (whole && least <= value && value <= most) return "";
            return fmt::format("'{}' is not a number from {}", text, bounds);
        },
        "from " + bounds);
}
