// Zip archives through libzip.
#include "platform/Zip.h"

#include <zip.h>

#include <algorithm>
#include <memory>

namespace platform::Zip {

namespace {

// Unpacks an archive held in memory into named blocks of bytes, and packs such blocks into a new
// archive, with libzip working on memory buffers both ways. Both directions go through sourceOf
// and open, and the pointer types below tie each libzip handle to the call that releases it.
// Reading gives up the whole archive at the first bad entry, while writing throws. The limit is
// for all files of one archive together.
constexpr uint64_t MAX_UNPACKED_BYTES = 512ull << 20;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using File = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// The 0 leaves the bytes with the caller. They are read where they lie, so they must outlive the
// source.
Source sourceOf(ByteView bytes) {
    return {zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), &zip_source_free};
}

// The archive takes a count of its own on the source.
Archive open(const Source& source, int flags) {
    Archive archive(source ? zip_open_from_source(source.get(), flags, nullptr) : nullptr, &zip_discard);
    // Closing or discarding the archive gives up one count and the Source another. A failed open
    // takes none, so nothing is added then.
    if (archive) zip_source_keep(source.get());
    return archive;
}

// Bytes are added as they are unpacked, so a size that the archive overstates costs nothing.
constexpr size_t UNPACK_STEP = 1 << 20;

// The entry must hold exactly `size` bytes.
std::optional<Bytes> unpack(zip_t* archive, zip_uint64_t index, uint64_t size) {
    const File file(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!file) return std::nullopt;
    Bytes bytes;
    while (bytes.size() < size) {
        const size_t filled = bytes.size();
        const size_t step = static_cast<size_t>(std::min<uint64_t>(size - filled, UNPACK_STEP));
        bytes.resize(filled + step);
        if (zip_fread(file.get(), bytes.data() + filled, step) != static_cast<zip_int64_t>(step)) return std::nullopt;
    }
    // The checksum is tested on reaching the end.
    char beyond = 0;
    // Only 0 passes: 1 means more data than was declared, and -1 a failed read or checksum. An
    // empty entry skips the loop but is still tested here.
    if (zip_fread(file.get(), &beyond, 1) != 0) return std::nullopt;
    return bytes;
}

void require(bool succeeded) {
    if (!succeeded) throw std::runtime_error("Cannot build the zip archive");
}

} // namespace

std::optional<std::vector<Entry>> read(ByteView bytes) {
    if (bytes.empty()) return std::nullopt;
    const Source source = sourceOf(bytes);
    const Archive archive = open(source, ZIP_RDONLY);
    if (!archive) return std::nullopt;

    std::vector<Entry> entries;
    uint64_t allowance = MAX_UNPACKED_BYTES;
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        zip_stat_t facts;
        // Compared before the subtraction, so the unsigned allowance cannot wrap: after files of
        // 300 and 212 MiB it is 0, and one more byte refuses the archive.
        if (zip_stat_index(archive.get(), index, 0, &facts) != 0 || facts.size > allowance) return std::nullopt;
        if (std::string_view(facts.name).ends_with('/')) continue;
        allowance -= facts.size;
        std::optional<Bytes> bytes = unpack(archive.get(), index, facts.size);
        if (!bytes) return std::nullopt;
        entries.push_back({facts.name, *std::move(bytes)});
    }
    return entries;
}

Bytes write(const std::vector<Entry>& entries) {
    const Source output = sourceOf({});
    Archive archive = open(output, ZIP_TRUNCATE);
    require(archive != nullptr);
    for (const Entry& entry : entries) {
        const Source contents = sourceOf(entry.bytes);
        require(zip_file_add(archive.get(), entry.name.c_str(), contents.get(), ZIP_FL_ENC_UTF_8) >= 0);
        // A successful add takes over the count that `contents` holds, so another is needed for
        // its destructor. After a failed add the count is still ours, and the throw releases it.
        zip_source_keep(contents.get());
    }
    // The entries' bytes are read and packed only here. On failure the archive stays ours, and
    // unwinding discards it.
    require(zip_close(archive.get()) == 0);
    // zip_close has freed it.
    static_cast<void>(archive.release());

    zip_stat_t facts;
    require(zip_source_stat(output.get(), &facts) == 0 && zip_source_open(output.get()) == 0);
    Bytes bytes(facts.size);
    zip_source_read(output.get(), bytes.data(), bytes.size());
    zip_source_close(output.get());
    return bytes;
}

} // namespace platform::Zip
