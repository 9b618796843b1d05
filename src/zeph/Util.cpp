// Util's helpers for random values, texts, geometry and debugging.
#include "zeph/Util.h"

#include "base/Text.h"
#include "base/Value.h"
#include "platform/Random.h"
#include "platform/Timer.h"

#include <charconv>
#include <cmath>
#include <execinfo.h>
#include <memory>

namespace Util {

double randNumber(double max) {
    return platform::Random::next() * max;
}

double randRange(double min, double max) {
    return randNumber(max - min) + min;
}

// As long as the draw stays below 1, max itself does not come up: 1 and 7 give 1 to 6.
int randRangeInt(int min, int max) {
    return floorToInt(randRange(min, max));
}

uint32_t randUint(uint32_t max) {
    return toUint(randNumber(max));
}

double randSpread(double max) {
    return randRange(-max, max);
}

// The mean of several even draws gathers around the middle of the range, more closely as depth
// grows; a depth of 1 leaves it even. The depth must be at least 1, as the sum is divided by it.
double randomCurvedRange(double min, double max, int depth) {
    double sum = 0;
    for (int draw = 0; draw < depth; ++draw) sum += randRange(min, max);
    return sum / depth;
}

std::string randomHex(int numChars) {
    std::string digits;
    for (int count = 0; count < numChars; ++count) digits += "0123456789abcdef"[randUint(16)];
    return digits;
}

std::vector<std::string> getSortedKeys(const Value& dict, bool numeric) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dict.members()) keys.push_back(key);
    // Without numeric, the keys keep the order in which members gives them. With it, a key that
    // does not parse counts as 0, and equal numbers keep their order.
    if (numeric)
        std::ranges::stable_sort(keys, {}, [](const std::string& key) { return parseNumber(key).value_or(0); });
    return keys;
}

bool objectHasProperties(const Value& object) {
    return object.size() > 0;
}

std::vector<std::string> split(std::string_view text, std::string_view delimiter, int limit) {
    std::vector<std::string> parts = Text::split(text, delimiter);
    // The limit counts empty parts too, because they are removed afterwards: "a,,b,c" split at
    // commas with a limit of 3 gives a and b. A limit below 0 gives nothing.
    if (std::ssize(parts) > limit) parts.resize(std::max(limit, 0));
    std::erase(parts, "");
    return parts;
}

std::vector<std::string> SplitParameters(std::string_view text, int fixedCount) {
    std::vector<std::string> parts = Text::split(text, ":");
    if (fixedCount <= 0 || std::ssize(parts) <= fixedCount) return parts;
    const std::string rest = Text::join({parts.begin() + fixedCount, parts.end()}, ":");
    parts.resize(fixedCount);
    // The last parameter takes the rest with its colons: "a:b:c:d" with a count of 2 gives "a" and
    // "b:c:d". An empty rest adds nothing, so "a:b:" gives "a" and "b".
    if (!rest.empty()) parts.back() += ":" + rest;
    return parts;
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.starts_with(start);
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.ends_with(end);
}

std::string trim(std::string_view text) {
    return Text::trimmed(text);
}

bool isNumber(std::string_view text) {
    // Digits alone pass, so a sign or a decimal point answers false. Empty or blank text holds no
    // other character and answers true.
    return Text::trimmedView(text).find_first_not_of("0123456789") == std::string_view::npos;
}

// One pass over the text. A decoded character may make a new escape with those before or after it, which is decoded
// in its turn, as though the text were searched again from its start: none lies wholly in what has been written, so a
// new one can only end at a character that is still to come.
std::string unescapeMessageString(std::string text) {
    constexpr std::string_view ESCAPE = "\\u00";
    if (text.find(ESCAPE) == std::string::npos) return text;
    std::string plain;
    plain.reserve(text.size());
    const std::string_view rest(text);
    for (size_t next = 0; next < rest.size();) {
        plain += rest[next++];
        while (plain.ends_with(ESCAPE)) {
            // Eight bytes have room for two UTF-8 characters of up to four bytes each. At the end
            // of the text there may be fewer than two, and a missing or unreadable digit counts as
            // 0.
            const std::string digits = Text::left(rest.substr(next, 8), 2);
            const auto digit = [&](int index) {
                return parseLeadingInt(Text::substring(digits, index, 1), 16).value_or(0);
            };
            next += digits.size();
            plain.resize(plain.size() - ESCAPE.size());
            plain += Text::encode(static_cast<char32_t>(digit(0) * 16 + digit(1)));
        }
    }
    return plain;
}

double normalizeAngle(double angle) {
    // Takes off all the full turns at once: 190 becomes -170, and 540 becomes 180. Both 180 and
    // -180 are left as they are.
    if (angle > 180) return angle - 360 * std::ceil((angle - 180) / 360);
    if (angle < -180) return angle + 360 * std::ceil((-180 - angle) / 360);
    return angle;
}

double positizeAngle(double angle) {
    // -90 becomes 270 and -450, two turns up, also 270. Angles of 360 and more are not reduced.
    return angle < 0 ? angle + 360 * std::ceil(-angle / 360) : angle;
}

double angleBetween(double degrees1, double degrees2) {
    // The result has a sign and takes the short way round: 10 and 350 differ by -340, which
    // becomes 20.
    return normalizeAngle(degrees1 - degrees2);
}

double getAngleFromTwoPoints(double x1, double y1, double x2, double y2) {
    return positizeAngle(toDegrees(std::atan2(y2 - y1, x2 - x1)));
}

double getDistance(Point from, Point to) {
    return Point::distance(from, to);
}

Point lerp(Point from, Point to, double fraction) {
    return Point::lerp(from, to, fraction);
}

Point bezier3(Point start, Point control, Point end, double fraction) {
    // Blends the two legs and then the blends, so the curve starts and ends on the outer points
    // and is merely drawn towards the control.
    return lerp(lerp(start, control, fraction), lerp(control, end, fraction), fraction);
}

Point bezier4(Point start, Point control1, Point control2, Point end, double fraction) {
    return lerp(bezier3(start, control1, control2, fraction), bezier3(control1, control2, end, fraction), fraction);
}

uint32_t interpolateColor(uint32_t from, uint32_t to, double fraction) {
    uint32_t color = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double start = (from >> shift) & 0xFF;
        const double end = (to >> shift) & 0xFF;
        // Each byte is blended alone, so that no channel carries into its neighbour. A fraction
        // beyond 0 to 1 is not clamped, and the mask then wraps the channel.
        color |= (toUint(start + (end - start) * fraction) & 0xFF) << shift;
    }
    return color;
}

std::string dumpObject(const Value& object) {
    if (!object.isObject()) return object.asString("null");
    std::vector<std::string> entries;
    for (const auto& [key, value] : object.members()) entries.push_back(key + ":" + dumpObject(value));
    return "{" + Text::join(entries, ", ") + "}";
}

std::string dumpUnsignedBytes(ByteView bytes, int radix, std::string_view delimiter, bool pad) {
    std::vector<std::string> numbers;
    for (const uint8_t byte : bytes) {
        // Eight characters are just enough for the longest case, 255 in base 2. No terminator is
        // written, so the string is built up to end.
        char digits[8];
        char* end = std::to_chars(std::begin(digits), std::end(digits), byte, std::clamp(radix, 2, 36)).ptr;
        // A byte below the radix has one digit, so padding adds a single zero: 10 in base 16
        // becomes 0a. In base 2 that does not fill up to eight digits.
        numbers.push_back((pad && byte < radix ? "0" : "") + std::string(digits, end));
    }
    return Text::join(numbers, delimiter);
}

std::string dumpSignedBytes(ByteView bytes, std::string_view delimiter) {
    std::vector<std::string> numbers;
    // The cast reads the byte as two's complement: 200 becomes -56.
    for (const uint8_t byte : bytes) numbers.push_back(std::to_string(static_cast<int8_t>(byte)));
    return Text::join(numbers, delimiter);
}

std::vector<std::string> getStackTrace(unsigned maxLines) {
    constexpr int DEEPEST = 128;
    void* frames[DEEPEST];
    const int depth = backtrace(frames, DEEPEST);
    // backtrace_symbols returns one allocated block that holds the array and its texts, so a
    // single free releases everything.
    const std::unique_ptr<char*, void (*)(void*)> names(backtrace_symbols(frames, depth), &std::free);
    if (!names || depth < 1) return {};
    // The first entry is this function's own frame and is left out. The lines are copied, since
    // the block is freed on return.
    std::vector<std::string> lines(names.get() + 1, names.get() + depth);
    if (maxLines > 0 && lines.size() > maxLines) lines.resize(maxLines);
    return lines;
}

void defer(const Callback<>& callback) {
    platform::post(callback);
}

} // namespace Util
