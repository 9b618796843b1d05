// Pictures as they are checked before they are decoded: a PNG's chunks and the header of a PNG or JPEG.
#include "platform/MediaFiles.h"
#include "platform/clips/Bitmap.h"
#include "support/Setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteView file(data, size);
    platform::MediaFiles::pictureProblem(file);
    clips::Bitmap::fileSize(file);
    return 0;
}
