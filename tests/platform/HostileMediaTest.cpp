// Files that pass the check of their structure and ask their decoders for far more than they hold: each is decoded in
// a process of its own, under a limit on its memory near what the largest packaged picture takes, and refused.
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/MediaFiles.h"
#include "platform/audio/OggStream.h"
#include "platform/clips/Bitmap.h"
#include "support/MediaFixtures.h"

#include <gmock/gmock.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iostream>

namespace {

namespace MediaFiles = platform::MediaFiles;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps its shadow and its freed blocks: only what a decode adds is measured, under no limit.
constexpr bool LIMITED = false;
#else
constexpr bool LIMITED = true;
#endif

// A line of /proc/self/status, in kibibytes.
long statusKiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    }
    return -1;
}

// Decoded as a voice of the mixer decodes it, to its end.
bool played(const Bytes& file) {
    if (!platform::Sound::fromBytes(file)) return false;
    platform::OggStream stream(std::make_shared<const Bytes>(file));
    std::array<float, 2048> samples{};
    while (stream.isOpen() && stream.read(samples) > 0) {
    }
    return stream.isOpen();
}

struct Use {
    // Whether the process ended of itself, and what it gave.
    bool ended = false;
    int signal = 0;
    int exitCode = 0;
    bool decoded = false;
    // The most memory that the decode held at once, beyond what the process held before it.
    long peakKiB = 0;
};

// Decodes in a process of its own, with its address space no larger than `limitKiB` above what it has (none at 0).
Use decodedApart(const Bytes& file, bool sound, long limitKiB) {
    int results[2];
    if (pipe(results) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(results[0]);
        if (limitKiB > 0) {
            const rlim_t bytes = static_cast<rlim_t>(statusKiB("VmSize:") + limitKiB) * 1024;
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        // The peak so far falls to what the process holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKiB("VmRSS:");
        bool decoded = false;
        try {
            decoded = sound ? played(file) : static_cast<bool>(clips::Bitmap::decode(file));
        } catch (...) {
            // As an allocation refused at the limit.
            _exit(3);
        }
        const long told[2] = {decoded ? 1 : 0, statusKiB("VmHWM:") - before};
        if (write(results[1], told, sizeof told) != sizeof told) _exit(2);
        _exit(0);
    }
    close(results[1]);
    long told[2] = {};
    const bool read = ::read(results[0], told, sizeof told) == sizeof told;
    close(results[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Use use;
    use.ended = read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    use.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    use.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    use.decoded = told[0] == 1;
    use.peakKiB = told[1];
    return use;
}

// The packaged picture of the most pixels.
fs::path largestPackagedPicture() {
    fs::path largest;
    long most = 0;
    for (const auto& entry : fs::recursive_directory_iterator(platform::Files::packagedDir())) {
        const std::string ending = entry.path().extension().string();
        if (ending != ".png" && ending != ".jpg") continue;
        const std::optional<Bytes> file = platform::Files::read(entry.path());
        const auto size = file ? MediaFiles::pictureSize(*file) : std::nullopt;
        if (size && static_cast<long>(size->first) * size->second > most) {
            most = static_cast<long>(size->first) * size->second;
            largest = entry.path();
        }
    }
    return largest;
}

// A PNG of 100 compressed texts (771 KB) took some 800 MB to decode, and 300 of them 2.34 GB; a JPEG whose first frame
// said 51254x12037 and whose second 1334x200 was checked by the second and decoded by the first, asking for 2.47 GB;
// an Ogg with a codebook of two million entries overflowed the stack.
TEST(HostileMedia, EachIsRefusedWithinTheMemoryThatTheLargestPictureTakes) {
    const fs::path largest = largestPackagedPicture();
    ASSERT_FALSE(largest.empty());
    const Bytes picture = *platform::Files::read(largest);
    const Use real = decodedApart(picture, false, 0);
    ASSERT_TRUE(real.ended && real.decoded) << largest;
    const auto [width, height] = *MediaFiles::pictureSize(picture);
    // Its pixels at least, four bytes each.
    EXPECT_GE(real.peakKiB, static_cast<long>(width) * height * 4 / 1024) << largest;
    // Room for the libraries' own tables beside it.
    const long limitKiB = LIMITED ? real.peakKiB * 2 : 0;
    for (const auto& [name, file] : MediaFixtures::hostileFiles()) {
        const Use use = decodedApart(file, name.ends_with(".ogg"), limitKiB);
        EXPECT_TRUE(use.ended) << name << " ended by signal " << use.signal << " or with " << use.exitCode;
        EXPECT_FALSE(use.decoded) << name;
        EXPECT_LE(use.peakKiB, real.peakKiB) << name << " beside " << largest.filename();
        std::cout << name << ": " << use.peakKiB << " KiB at most, beside " << real.peakKiB << " KiB for "
                  << largest.filename().string() << "\n";
    }
}

} // namespace
