// Authenticated encryption (AES-256-GCM) for the encrypted stores.
#pragma once

#include "base/Bytes.h"

#include <optional>

namespace platform::Cipher {

inline constexpr size_t KEY_SIZE = 32;

// A fresh nonce, the encrypted bytes, then the tag.
Bytes seal(ByteView plain, ByteView key);
// Nothing when the bytes were changed, or sealed with another key.
std::optional<Bytes> unseal(ByteView sealed, ByteView key);

} // namespace platform::Cipher
