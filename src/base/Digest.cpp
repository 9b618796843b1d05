// Digests, Base64 and secrets, over OpenSSL.
#include "base/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cctype>

namespace {
Bytes digest(const EVP_MD* algorithm, ByteView bytes) {
    // Sized beforehand, because EVP_Digest writes the algorithm's full length without knowing the
    // buffer's: 16 bytes for MD5, 32 for SHA-256.
    Bytes result(static_cast<size_t>(EVP_MD_get_size(algorithm)));
    if (!EVP_Digest(bytes.data(), bytes.size(), result.data(), nullptr, algorithm, nullptr)) {
        throw std::runtime_error("The digest is not available");
    }
    return result;
}
} // namespace

Bytes Digest::md5(ByteView bytes) {
    return digest(EVP_md5(), bytes);
}

std::string Digest::md5Hex(ByteView bytes) {
    return toHex(md5(bytes));
}

std::string Digest::md5Hex(std::string_view text) {
    return md5Hex(viewAsBytes(text));
}

std::string Digest::sha256Hex(std::string_view text) {
    return toHex(digest(EVP_sha256(), viewAsBytes(text)));
}

std::string Digest::signatureHex(std::string_view text, std::string_view key) {
    Bytes signature(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), viewAsBytes(text).data(), text.size(),
              signature.data(), &size)) {
        throw std::runtime_error("Cannot sign");
    }
    // The buffer has room for the longest digest; cut to the length that HMAC reported, or the hex
    // text would end in needless zeros.
    signature.resize(size);
    return toHex(signature);
}

std::string Digest::toBase64(ByteView bytes) {
    // Four characters for each started group of three bytes, and one for the NUL that
    // EVP_EncodeBlock appends. Four bytes need 2 * 4 + 1 = 9; the call returns 8, and the resize
    // drops the NUL.
    Bytes text((bytes.size() + 2) / 3 * 4 + 1);
    text.resize(static_cast<size_t>(EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size()))));
    return std::string(viewAsText(text));
}

std::optional<Bytes> Digest::fromBase64(std::string_view text) {
    Bytes digits = toBytes(text);
    std::erase_if(digits, [](uint8_t digit) { return std::isspace(digit); });
    // Empty or blank text is valid and decodes to no bytes, unlike the nullopt for malformed text.
    if (digits.empty()) return Bytes();
    if (digits.size() % 4 != 0) return std::nullopt;

    Bytes bytes(digits.size() / 4 * 3);
    if (EVP_DecodeBlock(bytes.data(), digits.data(), static_cast<int>(digits.size())) < 0) return std::nullopt;
    const std::string_view written = viewAsText(digits);
    // EVP_DecodeBlock yields three bytes for every four digits and counts padding as zero bytes.
    // "QQ==" gives three, of which two are cut, leaving "A".
    bytes.resize(bytes.size() - (written.ends_with("==") ? 2 : written.ends_with('=') ? 1 : 0));
    return bytes;
}

Bytes Digest::secretBytes(size_t count) {
    Bytes bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw std::runtime_error("No secure randomness");
    return bytes;
}
