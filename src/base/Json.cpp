// JSON text to and from Value.
#include "base/Json.h"

#include "base/Digest.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// Values are copied and destroyed recursively, so outside input must not nest without limit.
constexpr int MAX_DEPTH = 100;
// Up to 2^53, or 9007199254740992, a double holds every whole number exactly, so the cast to
// int64_t in numberToJson changes no value.
constexpr double LARGEST_EXACT_INTEGER = 0x1p53;

// The root has depth 0 and may hold 100 further levels; a value at depth 101 throws. Json::parse
// catches that along with the library's own syntax errors.
Value toValue(const nlohmann::json& json, int depth) {
    if (depth > MAX_DEPTH) throw std::runtime_error("JSON nested too deeply");
    if (json.is_boolean()) return json.get<bool>();
    // Integers become doubles as well, so one beyond 2^53 may be rounded: 9007199254740993 reads
    // as 9007199254740992.
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    if (json.is_array()) {
        Value::Array array;
        array.reserve(json.size());
        for (const auto& item : json) array.push_back(toValue(item, depth + 1));
        return array;
    }
    if (json.is_object()) {
        Value::Object object;
        for (const auto& [key, member] : json.items()) object.emplace(key, toValue(member, depth + 1));
        return object;
    }
    return nullptr;
}

// A whole number goes out as an integer, so 3.0 is written "3" and not "3.0". NaN fails the first
// comparison and infinity the second; both stay doubles, which the library writes as null.
nlohmann::json numberToJson(double number) {
    if (number == std::trunc(number) && std::abs(number) <= LARGEST_EXACT_INTEGER) return static_cast<int64_t>(number);
    return number;
}

nlohmann::json toJson(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Absent:
    // An absent value that is not an object's member, such as an array item, becomes null, so the
    // items after it keep their indexes.
    case Value::Kind::Null: break;
    case Value::Kind::Bool: return value.asBool();
    case Value::Kind::Number:
    case Value::Kind::Date: return numberToJson(value.asNumber());
    case Value::Kind::String: return value.asString();
    // Bytes and records come back from parse as plain strings, since the text has no mark of their
    // kind.
    case Value::Kind::Bytes: return Digest::toBase64(*value.bytes());
    case Value::Kind::Record: return Digest::toBase64(value.record()->bytes);
    case Value::Kind::Array: {
        auto array = nlohmann::json::array();
        for (const Value& item : value.items()) array.push_back(toJson(item));
        return array;
    }
    case Value::Kind::Object: {
        auto object = nlohmann::json::object();
        for (const auto& [key, member] : value.members()) {
            if (!member.isAbsent()) object[key] = toJson(member);
        }
        return object;
    }
    }
    return nullptr;
}

} // namespace

std::optional<Value> Json::parse(std::string_view text, std::string* problem) {
    try {
        return toValue(nlohmann::json::parse(text), 0);
    } catch (const std::exception& error) {
        if (problem) *problem = error.what();
        return std::nullopt;
    }
}

Value Json::parseOrThrow(std::string_view text) {
    std::string problem;
    std::optional<Value> value = parse(text, &problem);
    if (!value) throw std::invalid_argument(problem);
    return std::move(*value);
}

std::string Json::write(const Value& value) {
    // The -1 asks for no line breaks or indentation, and false leaves non-ASCII characters as
    // UTF-8. With the replace handler, malformed UTF-8 in a string becomes U+FFFD; the default
    // handler would throw.
    return toJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
