// Zip archives, as packs of downloaded assets arrive.
#include "platform/Zip.h"
#include "support/Setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Zip::read(ByteView(data, size));
    return 0;
}
