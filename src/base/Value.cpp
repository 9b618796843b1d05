// A value of any kind.
#include "base/Value.h"

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Text.h"

#include <cmath>
#include <ostream>

namespace {
// One unchanging default instance for each type, kept until the program ends, so that readers can
// return a reference even when there is nothing to refer to. For Value that instance is absent.
template <class T>
const T& emptyOne() {
    static const T empty;
    return empty;
}
} // namespace

Value::Value() = default;
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value::~Value() = default;

// clang-format off
Value::Value(std::nullptr_t) : _data(nullptr) {}
Value::Value(double number) : _data(number) {}
// The text must not be null, since a std::string is built from it. Without this overload a literal
// would fit std::string and std::string_view equally well, and the call would be ambiguous.
Value::Value(const char* text) : _data(std::string(text)) {}
Value::Value(std::string text) : _data(std::move(text)) {}
Value::Value(std::string_view text) : _data(std::string(text)) {}
Value::Value(Array array) : _data(std::move(array)) {}
Value::Value(Object object) : _data(std::move(object)) {}
Value::Value(Date date) : _data(date) {}
Value::Value(Bytes bytes) : _data(std::move(bytes)) {}
Value::Value(Record record) : _data(std::move(record)) {}
// clang-format on

Value Value::fromBool(bool flag) {
    // Sets the flag directly: the constructor that takes a bool calls this function, so
    // Value(flag) here would recurse without end.
    Value value;
    value._data = flag;
    return value;
}

// Any copying is done before the body starts, so the old contents are replaced only once the new
// ones stand on their own.
Value& Value::operator=(Value other) noexcept {
    _data = std::move(other._data);
    return *this;
}

Value::Kind Value::kind() const {
    // Holds only while the variant's alternatives and Kind keep the same order: a double is
    // alternative 3, and Kind::Number is 3.
    return static_cast<Kind>(_data.index());
}

bool Value::asBool(bool fallback) const {
    if (!isSet()) return fallback;
    if (const auto* flag = std::get_if<bool>(&_data)) return *flag;
    // NaN needs its own test, because NaN != 0 is true.
    if (const auto* number = std::get_if<double>(&_data)) return *number != 0 && !std::isnan(*number);
    // Only emptiness counts, so the texts "0" and "false" are both true.
    if (const auto* text = std::get_if<std::string>(&_data)) return !text->empty();
    return true;
}

double Value::asNumber(double fallback) const {
    if (!isSet()) return fallback;
    if (const auto* number = std::get_if<double>(&_data)) return *number;
    if (const auto* flag = std::get_if<bool>(&_data)) return *flag ? 1 : 0;
    if (const auto* text = std::get_if<std::string>(&_data)) {
        // Blank text counts as empty and gives 0. Text that parseNumber rejects gives NaN, not the
        // fallback.
        return Text::trimmedView(*text).empty() ? 0 : parseNumber(*text).value_or(NOT_A_NUMBER);
    }
    return date() ? static_cast<double>(date()->milliseconds) : NOT_A_NUMBER;
}

int Value::asInt(int fallback) const {
    // Whether the value is set is tested here, so that the fallback is returned as it is and does
    // not pass through the conversion.
    return isSet() ? toInt(asNumber()) : fallback;
}

uint32_t Value::asUint(uint32_t fallback) const {
    return isSet() ? toUint(asNumber()) : fallback;
}

int64_t Value::asInt64(int64_t fallback) const {
    // Numbers are held as doubles, so whole numbers beyond 2^53 may already be rounded:
    // 9007199254740993 is kept as 9007199254740992. The fallback escapes this.
    return isSet() ? toInt64(asNumber()) : fallback;
}

std::string Value::asString(std::string_view fallback) const {
    if (!isSet()) return std::string(fallback);
    if (const auto* text = std::get_if<std::string>(&_data)) return *text;
    // Text was returned above without quotes; flags, arrays and objects are among what goes
    // through the JSON writer.
    return isNumber() ? numberToText(asNumber()) : Json::write(*this);
}

const Value::Array& Value::items() const {
    return isArray() ? std::get<Array>(_data) : emptyOne<Array>();
}

const Value::Object& Value::members() const {
    return isObject() ? std::get<Object>(_data) : emptyOne<Object>();
}

const Date* Value::date() const {
    return std::get_if<Date>(&_data);
}

const Bytes* Value::bytes() const {
    return std::get_if<Bytes>(&_data);
}

const Value::Record* Value::record() const {
    return std::get_if<Record>(&_data);
}

size_t Value::size() const {
    // At most one of the two is not empty, so the sum is the size of whichever is there; a text or
    // number gives 0.
    return items().size() + members().size();
}

bool Value::has(std::string_view key) const {
    // A member that edit() made but nobody assigned is still absent: has() denies it, although
    // size() counts it.
    return !(*this)[key].isAbsent();
}

const Value& Value::operator[](std::string_view key) const {
    const auto found = members().find(key);
    // A miss gives an absent value that can be indexed again, so value["a"]["b"] needs no check in
    // between.
    return found == members().end() ? emptyOne<Value>() : found->second;
}

const Value& Value::at(size_t index) const {
    return index < items().size() ? items()[index] : emptyOne<Value>();
}

void Value::set(std::string_view key, Value value) {
    // The argument is a separate copy, so a value may be put into itself: 5 set under "a" in
    // itself becomes {"a": 5}.
    edit(key) = std::move(value);
}

Value& Value::edit(std::string_view key) {
    // The reference survives the adding of other members, as std::map does not move its nodes, but
    // not the erasing of this one or a change of the value's kind.
    return editMembers()[std::string(key)];
}

void Value::erase(std::string_view key) {
    // The kind is tested first because editMembers() would turn an array or a number into an empty
    // object.
    if (isObject()) editMembers().erase(std::string(key));
}

void Value::push(Value item) {
    editItems().push_back(std::move(item));
}

Value::Array& Value::editItems() {
    // On another kind, emplace destroys the old contents: pushing to an object loses its members,
    // just as set() on an array loses its items.
    return isArray() ? std::get<Array>(_data) : _data.emplace<Array>();
}

Value::Object& Value::editMembers() {
    return isObject() ? std::get<Object>(_data) : _data.emplace<Object>();
}

bool Value::operator==(const Value& other) const {
    // Kinds must match as well: 1, "1" and true all differ, and so do absent and null. NaN does
    // not equal itself.
    return _data == other._data;
}

namespace {

std::string described(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Absent: return "absent";
    case Value::Kind::Date: return "date " + Json::write(value.asNumber());
    case Value::Kind::Bytes: return "bytes " + Json::write(value);
    case Value::Kind::Record: return "record " + value.record()->typeName + " " + Json::write(value);
    case Value::Kind::Array: {
        std::string text = "[";
        // A size above 1 means that something already follows the bracket, so the comma goes
        // before every item but the first.
        for (const Value& item : value.items()) text += (text.size() > 1 ? ", " : "") + described(item);
        return text + "]";
    }
    case Value::Kind::Object: {
        std::string text = "{";
        for (const auto& [key, member] : value.members())
            text += (text.size() > 1 ? ", " : "") + Json::write(key) + ": " + described(member);
        return text + "}";
    }
    // Null, flags, numbers and texts. The quotes of JSON keep the text "1" apart from the number
    // 1.
    default: return Json::write(value);
    }
}

} // namespace

void PrintTo(const Value& value, std::ostream* out) {
    *out << described(value);
}
