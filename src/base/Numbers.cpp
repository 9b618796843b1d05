// Conversions and integer arithmetic that have no undefined case.
#include "base/Numbers.h"

#include "base/Text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace {
constexpr double TWO_TO_THE_32 = 0x1p32;
constexpr double TWO_TO_THE_63 = 0x1p63;
constexpr int SHIFT_MASK = 31;

// std::from_chars takes a minus sign but no plus sign.
std::string_view withoutPadding(std::string_view text) {
    // Trimming comes first, so that a plus sign behind leading white space is found too.
    text = Text::trimmedView(text);
    return text.starts_with('+') ? text.substr(1) : text;
}
} // namespace

int toInt(double value) {
    // The unsigned result is reinterpreted as two's complement: 4294967295.0 gives -1.
    return static_cast<int>(toUint(value));
}

uint32_t toUint(double value) {
    if (!std::isfinite(value)) return 0;
    // Casting a double outside the int64_t range is undefined. Taking the remainder by 2^32 first
    // brings it into range and leaves the low 32 bits as they were.
    if (std::abs(value) >= TWO_TO_THE_63) value = std::fmod(value, TWO_TO_THE_32);
    // The step through int64_t makes negative input defined: -1.5 is cut to -1, which wraps to
    // 4294967295.
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

int64_t toInt64(double value) {
    if (std::isnan(value)) return 0;
    // The largest int64_t is 2^63 - 1, which a double cannot hold, so the bound is 2^63 itself and
    // must be excluded from the cast.
    if (value >= TWO_TO_THE_63) return std::numeric_limits<int64_t>::max();
    if (value <= -TWO_TO_THE_63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

int roundToInt(double value) {
    return toInt(roundHalfUp(value));
}

int floorToInt(double value) {
    // Floor goes before the conversion because toInt cuts towards zero: -0.5 gives -1 here but 0
    // from toInt alone. NaN passes through floor and ends as 0.
    return toInt(std::floor(value));
}

int ceilToInt(double value) {
    return toInt(std::ceil(value));
}

int remainderOf(int dividend, int divisor) {
    // The remainder by -1 is 0 for every dividend, but computing it for the smallest int
    // overflows, so it is answered without dividing.
    return divisor == 0 || divisor == -1 ? 0 : dividend % divisor;
}

int wrapIndex(int value, int count) {
    if (count <= 0) return 0;
    // The remainder takes the sign of the value: for -1 and a count of 5 it is -1, and adding the
    // count gives 4.
    const int rest = value % count;
    return rest < 0 ? rest + count : rest;
}

int wrappingAdd(int left, int right) {
    // Unsigned addition wraps by definition where signed overflow is undefined, so the largest int
    // plus 1 gives the smallest.
    return static_cast<int>(static_cast<uint32_t>(left) + static_cast<uint32_t>(right));
}

int wrappingMultiply(int left, int right) {
    return static_cast<int>(static_cast<uint32_t>(left) * static_cast<uint32_t>(right));
}

uint32_t shiftLeft(uint32_t value, int count) {
    // A shift by 32 or more, or by a negative count, is undefined; the mask turns 33 into 1 and -1
    // into 31.
    return value << (count & SHIFT_MASK);
}

uint32_t shiftRight(uint32_t value, int count) {
    return value >> (count & SHIFT_MASK);
}

std::string numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Whole numbers below 2^63 are written with all their digits, where fmt may choose an
    // exponent. Negative zero comes out as "0".
    if (value == std::trunc(value) && std::abs(value) < TWO_TO_THE_63) return std::to_string(toInt64(value));
    return fmt::format("{}", value);
}

std::optional<double> parseNumber(std::string_view text) {
    text = withoutPadding(text);
    const bool isHex = text.starts_with("0x") || text.starts_with("0X");
    // std::from_chars does not accept the prefix even in hexadecimal format, so it is cut off
    // here: "0x1F" is read as "1F" and gives 31.
    if (isHex) text.remove_prefix(2);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result =
        std::from_chars(text.data(), end, value, isHex ? std::chars_format::hex : std::chars_format::general);
    // The pointer test refuses trailing characters such as "12px". The last test is needed because
    // std::from_chars also reads "inf" and "nan".
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> parseLeadingInt(std::string_view text, int radix) {
    text = withoutPadding(text);
    int64_t value = 0;
    // The end pointer is ignored, which is what allows trailing text. No leading digits, or a
    // number beyond 64 bits, gives nothing. The radix must lie in 2 to 36.
    if (std::from_chars(text.data(), text.data() + text.size(), value, radix).ec != std::errc()) return std::nullopt;
    return value;
}
