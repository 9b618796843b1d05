// The stores' encoding as a file on disk holds it, once its digest or seal has been checked, and the seal itself.
// A value that reads must write bytes that read back as the same value.
#include "platform/Cipher.h"
#include "platform/ObjectStore.h"
#include "support/Setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteView bytes(data, size);
    if (const std::optional<Value> value = platform::deserialize(bytes)) {
        const Bytes written = platform::serialize(*value);
        const std::optional<Value> again = platform::deserialize(written);
        if (!again || platform::serialize(*again) != written) __builtin_trap();
    }
    static const Bytes key(platform::Cipher::KEY_SIZE, 7);
    platform::Cipher::unseal(bytes, key);
    return 0;
}
