// Byte strings and binary records.
#include "base/Bytes.h"

#include <fmt/format.h>

#include <bit>

namespace {
// The distance of byte `index` from the low end of a `size`-byte number, in bits. Writing and
// reading both use it, so they agree on the order. For four bytes, index 0 gives 0 in little
// endian and 24 in big endian.
size_t shiftOf(size_t index, size_t size, Endian endian) {
    return 8 * (endian == Endian::Little ? index : size - 1 - index);
}
} // namespace

Bytes toBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

ByteView viewAsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string_view viewAsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string toHex(ByteView bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

void ByteWriter::writeDouble(double value) {
    writeUint64(std::bit_cast<uint64_t>(value));
}

void ByteWriter::writeBytes(ByteView bytes) {
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

void ByteWriter::write(uint64_t value, size_t size) {
    for (size_t index = 0; index < size; ++index) {
        // The cast keeps the low eight bits: 0x1234 as two big-endian bytes is shifted by 8, then
        // by 0, and appends 0x12, 0x34.
        _bytes.push_back(static_cast<uint8_t>(value >> shiftOf(index, size, _endian)));
    }
}

EndOfDataError::EndOfDataError()
    : std::runtime_error("Read past the end of the data") {}

double ByteReader::readDouble() {
    return std::bit_cast<double>(readUint64());
}

ByteView ByteReader::readBytes(size_t count) {
    // Checked before `_rest` moves, so a failed read consumes nothing.
    if (count > _rest.size()) throw EndOfDataError();
    const ByteView bytes = _rest.first(count);
    _rest = _rest.subspan(count);
    return bytes;
}

uint64_t ByteReader::read(size_t size) {
    const ByteView bytes = readBytes(size);
    uint64_t value = 0;
    // Widened before the shift, which reaches 56 bits and would overflow the int that a uint8_t
    // promotes to.
    for (size_t index = 0; index < size; ++index) value |= uint64_t{bytes[index]} << shiftOf(index, size, _endian);
    return value;
}
