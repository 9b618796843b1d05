// Conversions and integer arithmetic that have no undefined case.
#pragma once

#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

inline constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Cut the fraction towards zero and wrap into 32 bits; NaN and the infinities give 0.
int toInt(double value);
uint32_t toUint(double value);
// Cuts the fraction and clamps to the 64-bit range; NaN gives 0.
int64_t toInt64(double value);

// The nearest whole number, halves upwards: -2.5 gives -2.
double roundHalfUp(double value);
int roundToInt(double value);
int floorToInt(double value);
int ceilToInt(double value);

// The remainder with the sign of the dividend; 0 when the divisor is 0.
int remainderOf(int dividend, int divisor);
// The value brought into 0 .. count - 1, negative ones too; 0 when the count is not positive.
int wrapIndex(int value, int count);

// Two's-complement arithmetic; shifts use the low five bits of the count.
int wrappingAdd(int left, int right);
int wrappingMultiply(int left, int right);
uint32_t shiftLeft(uint32_t value, int count);
uint32_t shiftRight(uint32_t value, int count);

constexpr double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

constexpr double toDegrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// The shortest text that reads back as the same number: "3", "0.25", "NaN", "-Infinity".
std::string numberToText(double value);
// The number that the whole text spells, decimal or "0x" hexadecimal, apart from surrounding white space.
std::optional<double> parseNumber(std::string_view text);
// The whole number that the text begins with: "12px" gives 12.
std::optional<int64_t> parseLeadingInt(std::string_view text, int radix = 10);
