/*
 * Turns a tree of items into AMF3 bytes and back. The writer goes depth first, marks each value
 * with its type and refers back by number to traits only; strings and composites are written out
 * each time. The reader also resolves references to strings and composites, through tables filled
 * in reading order. That order is part of the encoding: an entry added too soon, too late or twice
 * would shift the numbers after it. Each call starts with empty tables.
 */
#include "pelmo/effects/animation/Amf3.h"

#include <algorithm>
#include <deque>

namespace amf3 {
namespace {

// These values are the bytes in the data, so the order counts: Undefined is 0 and String is 6.
enum class Marker : uint8_t {
    Undefined,
    Null,
    False,
    True,
    Integer,
    Double,
    String,
    Object = 0x0A,
    ObjectVector = 0x10
};

// The low bits of a header. Without INLINE, the rest is the number of an earlier string or composite.
constexpr uint32_t INLINE = 1;
constexpr uint32_t INLINE_TRAITS = 2;
constexpr uint32_t EXTERNALIZABLE = 4;
constexpr uint32_t DYNAMIC = 8;
// An inline object with inline traits keeps its count of sealed members above the four flags:
// three members without DYNAMIC give 3 << 4 | 2 | 1 = 51.
constexpr int SEALED_COUNT_SHIFT = 4;

// A 29-bit number is up to three bytes of seven bits, each flagged when more follows, and then one of eight.
constexpr uint32_t MORE = 0x80;
constexpr uint32_t SEVEN_BITS = 0x7F;
constexpr int MAX_DEPTH = 32;

struct Traits {
    std::string className;
    bool dynamic = false;
    std::vector<std::string> sealed;

    bool operator==(const Traits&) const = default;
};

class Writer {
public:
    const Bytes& bytes() const { return _out.bytes(); }

    void write(const Item& item) {
        if (const bool* flag = std::get_if<bool>(&item)) {
            mark(*flag ? Marker::True : Marker::False);
        } else if (const double* number = std::get_if<double>(&item)) {
            mark(Marker::Double);
            _out.writeDouble(*number);
        } else if (const auto* text = std::get_if<std::string>(&item)) {
            mark(Marker::String);
            writeString(*text);
        } else if (const auto& composite = std::get<0>(item); !composite) {
            mark(Marker::Null);
        } else if (composite->isVector) {
            writeVector(*composite);
        } else {
            writeObject(*composite);
        }
    }

private:
    void mark(Marker marker) { _out.writeUint8(static_cast<uint8_t>(marker)); }

    // For 300 the groups above the second are zero and are left out; then 300 >> 7 = 2 goes out
    // flagged as 0x82, and the low seven bits as 0x2C. The cast cuts off higher bits that earlier
    // bytes have carried.
    void writeU29(size_t value) {
        const bool fourBytes = value >> 21 != 0;
        const int lastBits = fourBytes ? 8 : 7;
        for (int shift = lastBits + 14; shift >= lastBits; shift -= 7) {
            if (value >> shift != 0) _out.writeUint8(static_cast<uint8_t>(value >> shift | MORE));
        }
        _out.writeUint8(static_cast<uint8_t>(fourBytes ? value : value & SEVEN_BITS));
    }

    void writeString(const std::string& text) {
        // The length sits above the inline bit, so five bytes of text give a header of 11, and an
        // empty string is the single byte 1.
        writeU29(text.size() << 1 | INLINE);
        _out.writeBytes(viewAsBytes(text));
    }

    void writeVector(const Composite& vector) {
        constexpr uint8_t NOT_FIXED = 0;
        mark(Marker::ObjectVector);
        writeU29(vector.items.size() << 1 | INLINE);
        _out.writeUint8(NOT_FIXED);
        writeString(vector.className);
        for (const Item& item : vector.items) write(item);
    }

    void writeObject(const Composite& object) {
        // A named class lists its member names once, in the traits, and then writes values alone.
        // A dynamic object writes each name before its value and closes with an empty name, so no
        // member may have one.
        Traits traits{object.className, object.className.empty(), {}};
        // Both loops walk the same sorted map, which is what matches the values to the sealed
        // names. Sorting also gives objects with the same class and names equal traits, so they
        // can share a number.
        for (const auto& [name, member] : object.members) {
            if (!traits.dynamic) traits.sealed.push_back(name);
        }
        mark(Marker::Object);
        writeTraits(traits);
        for (const auto& [name, member] : object.members) {
            if (traits.dynamic) writeString(name);
            write(member);
        }
        if (traits.dynamic) writeString("");
    }

    void writeTraits(const Traits& traits) {
        const size_t index = std::ranges::find(_traits, traits) - _traits.begin();
        // The traits bit stays clear to mark a reference: number 2 is written as 2 << 2 | 1 = 9.
        if (index < _traits.size()) return writeU29(index << 2 | INLINE);
        _traits.push_back(traits);
        writeU29(traits.sealed.size() << SEALED_COUNT_SHIFT | (traits.dynamic ? DYNAMIC : 0) | INLINE_TRAITS | INLINE);
        writeString(traits.className);
        for (const std::string& name : traits.sealed) writeString(name);
    }

    ByteWriter _out{Endian::Big};
    std::vector<Traits> _traits;
};

class Reader {
public:
    explicit Reader(ByteView bytes)
        : _in(bytes, Endian::Big) {}

    // The depth counts the composites around the value, 0 for the outermost. An unlisted marker
    // matches no case and reaches the throw.
    Item read(int depth) {
        constexpr int UNUSED_BITS = 3;
        const auto marker = static_cast<Marker>(_in.readUint8());
        switch (marker) {
        case Marker::Undefined:
        // An empty Item holds its first alternative, the null pointer.
        case Marker::Null: return {};
        case Marker::False: return false;
        case Marker::True: return true;
        // Moves the 29-bit number's sign bit to the top and back, which copies it downwards:
        // 0x1FFFFFFF becomes -8 after the first shift and -1 after the second.
        case Marker::Integer: return static_cast<double>(static_cast<int32_t>(readU29() << UNUSED_BITS) >> UNUSED_BITS);
        case Marker::Double: return _in.readDouble();
        case Marker::String: return readString();
        case Marker::Object:
        case Marker::ObjectVector: return readComposite(marker, depth + 1);
        }
        throw std::runtime_error("unsupported AMF3 type");
    }

private:
    template <class Table>
    static const auto& earlier(const Table& table, uint32_t index) {
        if (index >= table.size()) throw std::runtime_error("bad AMF3 reference");
        return table[index];
    }

    // The bytes 0x82 0x2C give 2, then 2 << 7 | 44 = 300. A fourth byte has no flag and adds all
    // eight bits, for 3 * 7 + 8 = 29.
    uint32_t readU29() {
        uint32_t value = 0;
        for (int count = 0; count < 3; ++count) {
            const uint32_t byte = _in.readUint8();
            value = value << 7 | (byte & SEVEN_BITS);
            if (!(byte & MORE)) return value;
        }
        return value << 8 | _in.readUint8();
    }

    std::string readString() {
        const uint32_t header = readU29();
        if (!(header & INLINE)) return earlier(_strings, header >> 1);
        const std::string text(viewAsText(_in.readBytes(header >> 1)));
        // Class names, member names and text values share this table. Empty strings take no
        // number, so storing one would shift all later references.
        if (!text.empty()) _strings.push_back(text);
        return text;
    }

    Item readComposite(Marker marker, int depth) {
        // The outermost composite has depth 1, so 32 levels pass and the next throws before the
        // recursion can use up the stack.
        if (depth > MAX_DEPTH) throw std::runtime_error("AMF3 value nested too deeply");
        const uint32_t header = readU29();
        if (!(header & INLINE)) {
            const auto& shared = earlier(_composites, header >> 1);
            // The slot is still null while its composite is being read, so a null here means that
            // the value refers to something around itself.
            if (!shared) throw std::runtime_error("cyclic AMF3 value");
            return shared;
        }
        // Its number is taken now, but it can be referred to only once it is whole.
        const size_t slot = _composites.size();
        // An outer composite is numbered before those inside it: the outermost is 0 and its first
        // inner one 1. Adding it after reading would reverse that.
        _composites.emplace_back();
        const auto composite = std::make_shared<const Composite>(marker == Marker::Object ? readObject(header, depth)
                                                                                          : readVector(header, depth));
        _composites[slot] = composite;
        return composite;
    }

    Composite readVector(uint32_t header, int depth) {
        // Whether its length is fixed.
        _in.readUint8();
        Composite vector{.isVector = true, .className = readString()};
        for (uint32_t left = header >> 1; left > 0; --left) vector.items.push_back(read(depth));
        return vector;
    }

    Composite readObject(uint32_t header, int depth) {
        const Traits& traits = readTraits(header);
        Composite object{.className = traits.className};
        // The names came with the traits, so only values follow here, in the same order. A name
        // that occurs twice keeps its last value.
        for (const std::string& name : traits.sealed) object.members[name] = read(depth);
        if (!traits.dynamic) return object;
        for (std::string name = readString(); !name.empty(); name = readString()) object.members[name] = read(depth);
        return object;
    }

    const Traits& readTraits(uint32_t header) {
        if (!(header & INLINE_TRAITS)) return earlier(_traits, header >> 2);
        // The layout of such an object is private to its class, so its end could not be found.
        if (header & EXTERNALIZABLE) throw std::runtime_error("unsupported AMF3 object");
        // Braces evaluate from left to right, so the class name is read before the sealed names,
        // as it stands in the data.
        Traits traits{readString(), (header & DYNAMIC) != 0, {}};
        for (uint32_t left = header >> SEALED_COUNT_SHIFT; left > 0; --left) traits.sealed.push_back(readString());
        return _traits.emplace_back(std::move(traits));
    }

    ByteReader _in;
    std::vector<std::string> _strings;
    // A deque, because an object goes on using its traits while its members add more.
    std::deque<Traits> _traits;
    std::vector<std::shared_ptr<const Composite>> _composites;
};

} // namespace

Bytes encode(const Item& item) {
    Writer writer;
    writer.write(item);
    return writer.bytes();
}

Item decode(ByteView bytes) {
    return Reader(bytes).read(0);
}

} // namespace amf3
