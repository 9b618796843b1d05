// A value of any kind: parsed JSON, a data block of a clip, the contents of a local store.
#pragma once

#include "base/Bytes.h"

#include <concepts>
#include <iosfwd>
#include <map>
#include <string>
#include <variant>
#include <vector>

// A moment, in milliseconds since 1970 UTC.
struct Date {
    int64_t milliseconds = 0;

    auto operator<=>(const Date&) const = default;
};

// Copies are deep. Reading never fails: what is missing is absent, and absent is distinct from null.
class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::map<std::string, Value, std::less<>>;

    // An encoded record of a named type, such as a stored message.
    struct Record {
        std::string typeName;
        Bytes bytes;

        bool operator==(const Record&) const = default;
    };

    enum class Kind { Absent, Null, Bool, Number, String, Array, Object, Date, Bytes, Record };

    Value();
    Value(std::nullptr_t);
    Value(double number);
    Value(const char* text);
    Value(std::string text);
    Value(std::string_view text);
    Value(Array array);
    Value(Object object);
    Value(Date date);
    Value(Bytes bytes);
    Value(Record record);
    template <std::integral Number>
    Value(Number number)
        : Value(std::same_as<Number, bool> ? fromBool(number != 0) : Value(static_cast<double>(number))) {}

    Value(const Value&);
    Value(Value&&) noexcept;
    // By value, so that a value may be given one of its own members.
    Value& operator=(Value other) noexcept;
    ~Value();

    Kind kind() const;
    bool isAbsent() const { return kind() == Kind::Absent; }
    bool isNull() const { return kind() == Kind::Null; }
    // Neither absent nor null.
    bool isSet() const { return !isAbsent() && !isNull(); }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // Loose readings; the fallback stands for a value that is not set.
    // False for false, 0, NaN and the empty text, true for all else.
    bool asBool(bool fallback = false) const;
    // A text gives the number it spells (an empty one 0), a date its milliseconds, what is no number NaN.
    double asNumber(double fallback = 0) const;
    int asInt(int fallback = 0) const;
    uint32_t asUint(uint32_t fallback = 0) const;
    int64_t asInt64(int64_t fallback = 0) const;
    // A number or flag gives its text, an array or object its JSON.
    std::string asString(std::string_view fallback = {}) const;

    // Empty for a value of another kind.
    const Array& items() const;
    const Object& members() const;
    // Null for a value of another kind.
    const Date* date() const;
    const Bytes* bytes() const;
    const Record* record() const;

    // The number of items or members.
    size_t size() const;
    // Whether the member is there, even as null.
    bool has(std::string_view key) const;
    const Value& operator[](std::string_view key) const;
    const Value& at(size_t index) const;

    // Changing. A value of another kind first becomes an empty object or array.
    void set(std::string_view key, Value value);
    // The member, to be changed in place; made (absent) when missing.
    Value& edit(std::string_view key);
    void erase(std::string_view key);
    void push(Value item);
    Array& editItems();
    Object& editMembers();

    bool operator==(const Value& other) const;

private:
    static Value fromBool(bool flag);

    // In the order of Kind.
    std::variant<std::monostate, std::nullptr_t, bool, double, std::string, Array, Object, Date, Bytes, Record> _data;
};

// Writes a value as JSON, naming what JSON would not tell apart (absent, a date, bytes, a record): what a test that
// compares values prints of them.
void PrintTo(const Value& value, std::ostream* out);
