// Byte strings, and bounds-checked reading and writing of binary records.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

// Copies the text, while the two views below borrow their argument's storage and are valid only as
// long as it is.
Bytes toBytes(std::string_view text);
ByteView viewAsBytes(std::string_view text);
std::string_view viewAsText(ByteView bytes);
// Two lower-case digits a byte.
std::string toHex(ByteView bytes);

enum class Endian { Big, Little };

// Appends numbers to a growing buffer, with one byte order for the whole record.
class ByteWriter {
public:
    explicit ByteWriter(Endian endian)
        : _endian(endian) {}

    void writeUint8(uint8_t value) { write(value, 1); }
    void writeUint16(uint16_t value) { write(value, 2); }
    void writeUint32(uint32_t value) { write(value, 4); }
    void writeUint64(uint64_t value) { write(value, 8); }
    // Signed values travel as their two's complement bits: -1 is written as 0xFFFFFFFF, and
    // readInt32() turns that back into -1.
    void writeInt32(int32_t value) { writeUint32(static_cast<uint32_t>(value)); }
    void writeInt64(int64_t value) { writeUint64(static_cast<uint64_t>(value)); }
    void writeDouble(double value);
    void writeBytes(ByteView bytes);

    // A reference to the live buffer: a later write may reallocate it, which invalidates views
    // taken from it.
    const Bytes& bytes() const { return _bytes; }

private:
    void write(uint64_t value, size_t size);

    Endian _endian;
    Bytes _bytes;
};

// Thrown by a read past the end.
class EndOfDataError : public std::runtime_error {
public:
    EndOfDataError();
};

// Reads bytes that the caller keeps alive.
class ByteReader {
public:
    ByteReader(ByteView bytes, Endian endian)
        : _rest(bytes)
        , _endian(endian) {}

    uint8_t readUint8() { return static_cast<uint8_t>(read(1)); }
    uint16_t readUint16() { return static_cast<uint16_t>(read(2)); }
    uint32_t readUint32() { return static_cast<uint32_t>(read(4)); }
    uint64_t readUint64() { return read(8); }
    int32_t readInt32() { return static_cast<int32_t>(readUint32()); }
    int64_t readInt64() { return static_cast<int64_t>(readUint64()); }
    double readDouble();
    // Returns a view into the caller's data, not a copy, and moves past it. Throws EndOfDataError
    // when fewer than `count` bytes remain.
    ByteView readBytes(size_t count);

    size_t remaining() const { return _rest.size(); }

private:
    uint64_t read(size_t size);

    // What is still unread; each successful read cuts its bytes off the front.
    ByteView _rest;
    Endian _endian;
};
