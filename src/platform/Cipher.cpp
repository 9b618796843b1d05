// AES-256-GCM through OpenSSL.
#include "platform/Cipher.h"

#include "base/Digest.h"

#include <openssl/evp.h>

#include <memory>

namespace platform::Cipher {

namespace {

// GCM's usual nonce length and OpenSSL's default for this cipher, so transform sets no length of
// its own.
constexpr size_t NONCE_SIZE = 12;
constexpr size_t TAG_SIZE = 16;

enum class Direction { Decrypt, Encrypt };

// Encrypting fills the tag; decrypting checks it.
bool transform(Direction direction, ByteView key, ByteView nonce, ByteView input, uint8_t* output, uint8_t* tag) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                                &EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* context = owner.get();
    const bool encrypting = direction == Direction::Encrypt;
    int length = 0;
    // The chain stops at the first step that fails. The key's size is tested first because OpenSSL
    // gets a bare pointer and reads 32 bytes from it, whatever the view holds. When decrypting,
    // the tag has to be set before the final call, which compares it; when encrypting, it exists
    // only after that call.
    return context && key.size() == KEY_SIZE &&
           EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nonce.data(), encrypting) == 1 &&
           EVP_CipherUpdate(context, output, &length, input.data(), static_cast<int>(input.size())) == 1 &&
           (encrypting || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag) == 1) &&
           EVP_CipherFinal_ex(context, output + length, &length) == 1 &&
           (!encrypting || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, TAG_SIZE, tag) == 1);
}

} // namespace

Bytes seal(ByteView plain, ByteView key) {
    Bytes sealed = Digest::secretBytes(NONCE_SIZE);
    // Five plain bytes make 33: the nonce at 0, the body at 12, the tag at 17.
    sealed.resize(NONCE_SIZE + plain.size() + TAG_SIZE);
    uint8_t* body = sealed.data() + NONCE_SIZE;
    if (!transform(Direction::Encrypt, key, ByteView(sealed).first(NONCE_SIZE), plain, body, body + plain.size())) {
        throw std::runtime_error("Encryption failed");
    }
    return sealed;
}

std::optional<Bytes> unseal(ByteView sealed, ByteView key) {
    if (sealed.size() < NONCE_SIZE + TAG_SIZE) return std::nullopt;
    Bytes plain(sealed.size() - NONCE_SIZE - TAG_SIZE);
    Bytes tag(sealed.end() - TAG_SIZE, sealed.end());
    const ByteView body = sealed.subspan(NONCE_SIZE, plain.size());
    // The bytes in plain are written before the tag is checked, so a failure drops them all.
    if (!transform(Direction::Decrypt, key, sealed.first(NONCE_SIZE), body, plain.data(), tag.data())) {
        return std::nullopt;
    }
    return plain;
}

} // namespace platform::Cipher
