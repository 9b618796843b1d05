// Helpers for random values, lists, texts, angles, numbers and times. UtilDisplay.h adds those that draw.
#pragma once

#include "base/Bytes.h"
#include "base/Callback.h"
#include "base/Geometry.h"
#include "base/Numbers.h"

#include <algorithm>
#include <string>
#include <vector>

class Value;

namespace Util {

inline constexpr double DegreeToRadian = toRadians(1);
inline constexpr double RadianToDegree = toDegrees(1);

// Random values. None reaches its upper bound.
double randNumber(double max);
double randRange(double min, double max);
int randRangeInt(int min, int max);
uint32_t randUint(uint32_t max);
double randSpread(double max);
// The mean of `depth` draws, so the middle is likelier.
double randomCurvedRange(double min, double max, int depth = 2);
std::string randomHex(int numChars);

// A single cycle: of two or more elements none stays in its place.
template <class List>
void arrayShuffle(List& list) {
    for (auto index = static_cast<uint32_t>(list.size()); index-- > 0;) std::swap(list[index], list[randUint(index)]);
}

// Removes the first occurrence and gives its index, or -1. A blank item (empty, 0, false) is never removed.
template <class Element, class Item>
int arrayRemove(std::vector<Element>& list, const Item& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end() || *found == Element()) return -1;
    const auto index = static_cast<int>(found - list.begin());
    list.erase(found);
    return index;
}

// The keys of an object, by character code or as numbers.
std::vector<std::string> getSortedKeys(const Value& dict, bool numeric = false);
bool objectHasProperties(const Value& object);

// The first `limit` parts, less the empty ones.
std::vector<std::string> split(std::string_view text, std::string_view delimiter, int limit = INT32_MAX);
// Parts between ":"; with a count, the last part keeps the rest.
std::vector<std::string> SplitParameters(std::string_view text, int fixedCount = 0);
bool startsWith(std::string_view text, std::string_view start);
bool endsWith(std::string_view text, std::string_view end);
std::string trim(std::string_view text);
// Digits only, apart from surrounding white space; true for the empty text.
bool isNumber(std::string_view text);
// Decodes the server's escapes of the characters 0 to 255.
std::string unescapeMessageString(std::string text);

// Angles are degrees. Into -180 .. 180, and up to 0 or above.
double normalizeAngle(double angle);
double positizeAngle(double angle);
// The first less the second, the shorter way round.
double angleBetween(double degrees1, double degrees2);
// 0 .. 360, clockwise from the x axis.
double getAngleFromTwoPoints(double x1, double y1, double x2, double y2);
double getDistance(Point from, Point to);
Point lerp(Point from, Point to, double fraction);
Point bezier3(Point start, Point control, Point end, double fraction);
Point bezier4(Point start, Point control1, Point control2, Point end, double fraction);
// ARGB colours, channel by channel.
uint32_t interpolateColor(uint32_t from, uint32_t to, double fraction);

// The string lookup calls both when it has chosen its locale; the time texts read their keys through `lookup`.
void setLocale(const std::string& localeName);
void setStringLookup(std::function<std::string(const std::string& key)> lookup);

// Grouped for the locale.
std::string numberFormat(int64_t number);
// How many of a prize or item: "x12,500", grouped as numberFormat.
std::string quantityFormat(int64_t quantity);
std::string decimalNumberFormat(double number);
// A whole percentage as the locale writes it: "50%", "50 %".
std::string percentFormat(int percent);
std::string numberFormatLeadingZeros(int value, unsigned places);
// "04:59", "1:00:00", "2 Days ", or without `onlyShowDays` "2 Days 00:00"; "0" for a negative time.
std::string formatTimeRemaining(int timeInSeconds, std::string_view daysString = "Days",
                                std::string_view days5PlusString = {}, bool onlyShowDays = true);
// "3 WEEKS", "1 DAY 2 HRS"; under an hour, the countdown.
std::string getLocalizedTimeRemainingString(int timeInSeconds);

std::string dumpObject(const Value& object);
std::string dumpUnsignedBytes(ByteView bytes, int radix = 16, std::string_view delimiter = " ", bool pad = false);
std::string dumpSignedBytes(ByteView bytes, std::string_view delimiter = " ");
// From the caller outwards; 0 for all of it.
std::vector<std::string> getStackTrace(unsigned maxLines = 0);

// Calls once, after the current event has been handled.
void defer(const Callback<>& callback);

} // namespace Util
