// Ogg Vorbis through libvorbisfile.
#include "platform/audio/OggStream.h"

#include "platform/audio/VorbisSetup.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace platform {

// Decodes a Vorbis file held in memory to stereo floats; libvorbisfile fetches its bytes through
// readBytes, seekBytes and tellBytes, which move _offset over _ogg as over a file. A refused setup
// or a failed open leaves _file null, which isOpen reports and the destructor respects. The
// library keeps `this` as its stream, so the object must stay at its address while open.
OggStream::OggStream(std::shared_ptr<const Bytes> ogg)
    : _ogg(std::move(ogg))
    , _file(std::make_unique<OggVorbis_File>()) {
    // The library builds the books that a setup declares, however large, before it could refuse them.
    if (VorbisSetup::problem(*_ogg)) {
        _file.reset();
        return;
    }
    if (ov_open_callbacks(this, _file.get(), nullptr, 0, {&readBytes, &seekBytes, nullptr, &tellBytes}) != 0) {
        _file.reset();
    }
}

OggStream::~OggStream() {
    if (_file) ov_clear(_file.get());
}

int OggStream::rate() const {
    return static_cast<int>(ov_info(_file.get(), -1)->rate);
}

double OggStream::length() const {
    return ov_time_total(_file.get(), -1) * 1000;
}

void OggStream::seek(double position) {
    // The library counts in seconds: 1500 ms becomes 1.5.
    ov_time_seek(_file.get(), position / 1000);
}

size_t OggStream::read(std::span<float> stereo) {
    float** channels = nullptr;
    // A hole is a gap in the data: it is passed over and decoding goes on. Starting with it makes
    // the loop run at least once.
    long frames = OV_HOLE;
    while (frames == OV_HOLE)
        frames = ov_read_float(_file.get(), &channels, static_cast<int>(stereo.size() / 2), nullptr);
    // Other errors are negative and count as the end.
    if (frames <= 0) return 0;
    const float* left = channels[0];
    // A mono file gives its one channel to both sides; of more than two, the first two are used.
    const float* right = channels[ov_info(_file.get(), -1)->channels > 1 ? 1 : 0];
    for (size_t frame = 0; frame < static_cast<size_t>(frames); ++frame) {
        stereo[2 * frame] = left[frame];
        stereo[2 * frame + 1] = right[frame];
    }
    return 2 * static_cast<size_t>(frames);
}

size_t OggStream::readBytes(void* out, size_t size, size_t count, void* stream) {
    OggStream& self = *static_cast<OggStream*>(stream);
    // Whole items only: with 10 bytes left and items of 4, two are given. The subtraction cannot
    // wrap, as _offset stays within the data.
    count = std::min(count, (self._ogg->size() - self._offset) / size);
    std::copy_n(self._ogg->data() + self._offset, count * size, static_cast<uint8_t*>(out));
    self._offset += count * size;
    // The library takes a leftover error number at the end of the data for a failed read.
    errno = 0;
    return count;
}

int OggStream::seekBytes(void* stream, int64_t offset, int origin) {
    OggStream& self = *static_cast<OggStream*>(stream);
    const auto size = static_cast<int64_t>(self._ogg->size());
    if (origin == SEEK_CUR) offset += static_cast<int64_t>(self._offset);
    if (origin == SEEK_END) offset += size;
    // The end itself is a valid position, since the library seeks there to learn the size.
    if (offset < 0 || offset > size) return -1;
    self._offset = static_cast<size_t>(offset);
    return 0;
}

long OggStream::tellBytes(void* stream) {
    return static_cast<long>(static_cast<OggStream*>(stream)->_offset);
}

} // namespace platform
