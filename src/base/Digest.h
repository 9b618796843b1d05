// Digests, Base64 and secrets.
#pragma once

#include "base/Bytes.h"

#include <optional>

namespace Digest {

Bytes md5(ByteView bytes);
std::string md5Hex(ByteView bytes);
std::string md5Hex(std::string_view text);
std::string sha256Hex(std::string_view text);
// HMAC-SHA-256.
std::string signatureHex(std::string_view text, std::string_view key);

std::string toBase64(ByteView bytes);
// Skips white space; nothing when the text is not Base64.
std::optional<Bytes> fromBase64(std::string_view text);

// Unpredictable bytes for keys and tokens. No seed replays them.
Bytes secretBytes(size_t count);

} // namespace Digest
