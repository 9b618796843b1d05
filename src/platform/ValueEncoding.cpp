// The binary form of a Value: a tag byte, then what the tag needs, little-endian. Saves hold it, so tags never change.
#include "platform/ObjectStore.h"

namespace platform {

namespace {

// The position in this list is the byte stored, from 0 for Absent to 10 for Record. A new tag goes
// at the end, or those after it would shift and old saves be misread.
enum class Tag : uint8_t { Absent, Null, False, True, Number, String, Array, Object, Date, Bytes, Record };

// The outermost value has depth 0. The limit keeps damaged data from exhausting the stack through
// readValue's recursion.
constexpr int MAX_DEPTH = 200;

void writeTag(ByteWriter& out, Tag tag) {
    out.writeUint8(static_cast<uint8_t>(tag));
}

// A length of four bytes, then the bytes. With its tag, the string "abc" becomes 05 03 00 00 00 61
// 62 63.
void writeBlock(ByteWriter& out, ByteView bytes) {
    out.writeUint32(static_cast<uint32_t>(bytes.size()));
    out.writeBytes(bytes);
}

// Each case must write just what readValue takes for the same tag, in the same order, as nothing
// else marks where a value ends.
void writeValue(ByteWriter& out, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Absent: return writeTag(out, Tag::Absent);
    case Value::Kind::Null: return writeTag(out, Tag::Null);
    case Value::Kind::Bool: return writeTag(out, value.asBool() ? Tag::True : Tag::False);
    case Value::Kind::Number: writeTag(out, Tag::Number); return out.writeDouble(value.asNumber());
    case Value::Kind::String: writeTag(out, Tag::String); return writeBlock(out, viewAsBytes(value.asString()));
    case Value::Kind::Date: writeTag(out, Tag::Date); return out.writeInt64(value.date()->milliseconds);
    case Value::Kind::Bytes: writeTag(out, Tag::Bytes); return writeBlock(out, *value.bytes());
    case Value::Kind::Record:
        writeTag(out, Tag::Record);
        writeBlock(out, viewAsBytes(value.record()->typeName));
        return writeBlock(out, value.record()->bytes);
    case Value::Kind::Array:
        writeTag(out, Tag::Array);
        out.writeUint32(static_cast<uint32_t>(value.items().size()));
        for (const Value& item : value.items()) writeValue(out, item);
        return;
    case Value::Kind::Object:
        writeTag(out, Tag::Object);
        out.writeUint32(static_cast<uint32_t>(value.members().size()));
        for (const auto& [key, member] : value.members()) {
            // Keys are always strings, so they go without a tag.
            writeBlock(out, viewAsBytes(key));
            writeValue(out, member);
        }
        return;
    }
}

// Copies the bytes out of the input, so the result does not depend on the buffer's lifetime.
Bytes readBlock(ByteReader& in) {
    const ByteView bytes = in.readBytes(in.readUint32());
    return {bytes.begin(), bytes.end()};
}

std::string readString(ByteReader& in) {
    return std::string(viewAsText(in.readBytes(in.readUint32())));
}

// Takes one value and leaves the reader at the byte after it, where the caller goes on with the
// next item or key.
Value readValue(ByteReader& in, int depth) {
    if (depth > MAX_DEPTH) throw std::runtime_error("nested too deep");
    switch (static_cast<Tag>(in.readUint8())) {
    case Tag::Absent: return {};
    case Tag::Null: return nullptr;
    case Tag::False: return false;
    case Tag::True: return true;
    case Tag::Number: return in.readDouble();
    case Tag::String: return readString(in);
    case Tag::Date: return Date{in.readInt64()};
    case Tag::Bytes: return readBlock(in);
    // Braces evaluate from left to right, so the type name is read before the bytes, as written.
    case Tag::Record: return Value::Record{readString(in), readBlock(in)};
    case Tag::Array: {
        Value::Array items;
        // The array grows item by item; no room is reserved from the count, which in damaged data
        // may be up to four billion.
        for (uint32_t left = in.readUint32(); left > 0; --left) items.push_back(readValue(in, depth + 1));
        return items;
    }
    case Tag::Object: {
        Value::Object members;
        for (uint32_t left = in.readUint32(); left > 0; --left) {
            // Read in a statement of its own: in an assignment the right side is evaluated first,
            // so a key read inside the brackets would come after its value. A repeated key keeps
            // the last value.
            std::string key = readString(in);
            members[std::move(key)] = readValue(in, depth + 1);
        }
        return members;
    }
    }
    throw std::runtime_error("unknown tag");
}

} // namespace

Bytes serialize(const Value& value) {
    ByteWriter out(Endian::Little);
    writeValue(out, value);
    return out.bytes();
}

// Gives nullopt for data that cannot be read, which differs from an Absent value: the single byte
// 00 gives the latter.
std::optional<Value> deserialize(ByteView bytes) {
    try {
        ByteReader in(bytes, Endian::Little);
        Value value = readValue(in, 0);
        // Bytes left over mean that the data is not one whole value, so the value read is dropped
        // as well.
        if (in.remaining() > 0) return std::nullopt;
        return value;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace platform
