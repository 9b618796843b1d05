// Decodes Ogg Vorbis from memory, a little at a time.
#pragma once

#include "base/Bytes.h"

#include <memory>

struct OggVorbis_File;

namespace platform {

class OggStream {
public:
    explicit OggStream(std::shared_ptr<const Bytes> ogg);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // The rest may be used only when this holds.
    bool isOpen() const { return _file != nullptr; }
    int rate() const;
    // Both in milliseconds.
    double length() const;
    void seek(double position);
    // Fills the start of `stereo` with left and right samples in turn, and says how many; 0 at the end.
    size_t read(std::span<float> stereo);

private:
    static size_t readBytes(void* out, size_t size, size_t count, void* stream);
    static int seekBytes(void* stream, int64_t offset, int origin);
    static long tellBytes(void* stream);

    std::shared_ptr<const Bytes> _ogg;
    size_t _offset = 0;
    std::unique_ptr<OggVorbis_File> _file;
};

} // namespace platform
