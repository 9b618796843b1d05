// Files and folders on a Linux desktop.
#include "platform/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <utility>

namespace platform::Files {

namespace fs = std::filesystem;

namespace {

constexpr const char* DATA_FOLDER_NAME = "tolvane-pelmo";
constexpr mode_t USER_ONLY = 0600;

class Descriptor {
public:
    Descriptor(const Path& file, int flags)
        : _number(::open(file.c_str(), flags | O_CLOEXEC, USER_ONLY)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }

    int number() const { return _number; }
    bool isOpen() const { return _number >= 0; }
    // A full disk may show only here.
    bool close() { return isOpen() && ::close(std::exchange(_number, -1)) == 0; }

private:
    int _number;
};

Path& chosenDataDir() {
    static Path folder;
    return folder;
}

Path defaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && Path(dataHome).is_absolute()) return Path(dataHome) / DATA_FOLDER_NAME;
    const char* home = std::getenv("HOME");
    return Path(home ? home : ".") / ".local/share" / DATA_FOLDER_NAME;
}

// A failure that a test asks for: the write numbered `first` fails, and with `onward` every later one too.
struct InjectedFailure {
    int64_t first = 0;
    bool onward = false;
};

// PELMO_FAIL_WRITE is "N" (the Nth write fails) or "N+" (the Nth and every one after it).
std::optional<InjectedFailure> injectedFromEnvironment() {
    const char* setting = std::getenv("PELMO_FAIL_WRITE");
    if (!setting || !*setting) return std::nullopt;
    char* end = nullptr;
    const long long first = std::strtoll(setting, &end, 10);
    if (first <= 0 || (*end != '\0' && std::strcmp(end, "+") != 0)) return std::nullopt;
    return InjectedFailure{first, *end == '+'};
}

std::optional<InjectedFailure>& injected() {
    static std::optional<InjectedFailure> failure = injectedFromEnvironment();
    return failure;
}

// Counts from the first write of the process, or from the last failWrites. Stores also write from a thread of
// their own.
std::atomic<int64_t> writesSoFar = 0;

bool failsNow() {
    const int64_t count = ++writesSoFar;
    const std::optional<InjectedFailure>& failure = injected();
    return failure && (count == failure->first || (failure->onward && count > failure->first));
}

// A disk made full by a test: from the write numbered `fullFrom` on, only the room that the game frees is there.
std::atomic<int64_t> fullFrom = [] {
    const char* setting = std::getenv("PELMO_DISK_FULL");
    return setting ? std::max<int64_t>(std::strtoll(setting, nullptr, 10), 0) : int64_t{0};
}();
std::atomic<int64_t> freedRoom = 0;

bool diskIsFull() {
    return fullFrom > 0 && writesSoFar >= fullFrom;
}

// Whether a full disk takes `bytes` more, which then it holds.
bool takeRoom(int64_t bytes) {
    if (!diskIsFull()) return true;
    if (freedRoom < bytes) return false;
    freedRoom -= bytes;
    return true;
}

void freeRoom(int64_t bytes) {
    if (diskIsFull()) freedRoom += bytes;
}

// A slow disk for tests: PELMO_SLOW_DISK=MS has each write's sync take from half of MS to MS milliseconds, varied by
// the write's number, as a disk shared with other machines may, so that what a write's end sets off comes later than
// the frames that asked for it.
void waitAsASlowDisk() {
    static const int64_t slowest = [] {
        const char* setting = std::getenv("PELMO_SLOW_DISK");
        return setting ? std::clamp<int64_t>(std::strtoll(setting, nullptr, 10), 0, 10'000) : int64_t{0};
    }();
    if (slowest <= 0) return;
    const int64_t varied = (writesSoFar * 7919) % (slowest / 2 + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(slowest - slowest / 2 + varied));
}

int64_t sizeOf(const Path& file) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    return error ? 0 : static_cast<int64_t>(size);
}

Path reserveFile() {
    return dataDir() / "reserve";
}

// Makes a finished rename last through a crash of the machine, not only of the process.
void syncFolderOf(const Path& file) {
    const Descriptor folder(file.parent_path(), O_RDONLY | O_DIRECTORY);
    if (folder.isOpen()) ::fsync(folder.number());
}

// Either all the bytes are on the disk, or false with errno set. A failure that a test asks for leaves half of them,
// as a full disk would.
bool writeAll(const Path& file, ByteView bytes, bool failing) {
    Descriptor output(file, O_WRONLY | O_CREAT | O_TRUNC);
    if (!output.isOpen()) return false;
    failing = failing || !takeRoom(static_cast<int64_t>(bytes.size()));
    if (failing) bytes = bytes.first(bytes.size() / 2);
    while (!bytes.empty()) {
        const ssize_t count = ::write(output.number(), bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR) return false;
        if (count > 0) bytes = bytes.subspan(static_cast<size_t>(count));
    }
    if (failing) {
        errno = ENOSPC;
        return false;
    }
    waitAsASlowDisk();
    return ::fsync(output.number()) == 0 && output.close();
}

} // namespace

const Path& packagedDir() {
    static const Path folder = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/pelmo";
    return folder;
}

const Path& dataDir() {
    if (chosenDataDir().empty()) setDataDir(defaultDataDir());
    return chosenDataDir();
}

void setDataDir(const Path& folder) {
    chosenDataDir() = fs::absolute(folder);
    // A folder that cannot be made shows as a failed write, which the game reports.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

bool lockDataDir() {
    static std::optional<Descriptor> lock;
    const Path file = dataDir() / "lock";
    lock.emplace(file, O_RDWR | O_CREAT);
    if (!lock->isOpen()) {
        const std::string reason = std::strerror(errno);
        const std::optional<std::string> problem = folderProblem(dataDir());
        throw FileError(problem ? fmt::format("The folder {} {}.", dataDir().string(), *problem)
                                : fmt::format("The lock file {} cannot be made: {}.", file.string(), reason));
    }
    return ::flock(lock->number(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

std::optional<std::string> folderProblem(const Path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode)) return "is a file, not a folder";
        if (::access(folder.c_str(), X_OK) != 0) return fmt::format("cannot be entered: {}", std::strerror(errno));
    } else if (errno == ENOENT || errno == ENOTDIR) {
        std::error_code error;
        if (!fs::create_directories(folder, error) && error) return "cannot be made: " + error.message();
    } else {
        // A folder above it is shut, so whether it is there cannot even be told.
        return fmt::format("cannot be reached: {}", std::strerror(errno));
    }
    const Path probe = folder / fmt::format(".probe-{}", ::getpid());
    const Descriptor made(probe, O_WRONLY | O_CREAT | O_EXCL);
    if (made.isOpen()) {
        ::unlink(probe.c_str());
        return std::nullopt;
    }
    if (errno == ENOSPC || errno == EDQUOT) return std::nullopt;
    return fmt::format("takes no new files: {}", std::strerror(errno));
}

uint64_t freeBytes() {
    std::error_code error;
    const fs::space_info space = fs::space(dataDir(), error);
    return error ? 0 : space.available;
}

std::optional<Path> resolveInside(const Path& folder, std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    const Path relative = Path(name).lexically_normal();
    if (relative.is_absolute() || relative == "." || *relative.begin() == "..") return std::nullopt;
    return folder / relative;
}

bool exists(const Path& file) {
    std::error_code ignored;
    return fs::is_regular_file(file, ignored);
}

uintmax_t mostBytesOf(const Path& file) {
    constexpr uintmax_t MIB = 1 << 20;
    // A picture of 4096 by 4096 pixels at four bytes each, and its chunks; a compressed texture is smaller.
    constexpr uintmax_t PICTURE = 72 * MIB;
    static const std::map<std::string, uintmax_t, std::less<>> bounds = {
        {".png", PICTURE},
        {".jpg", PICTURE},
        {".jpeg", PICTURE},
        {".atf", PICTURE},
        // Over half an hour of music.
        {".ogg", 64 * MIB},
        {".json", 32 * MIB},
        {".xml", 8 * MIB},
        {".svg", 8 * MIB},
        {".pex", 8 * MIB},
        {".html", 8 * MIB},
        {".css", 8 * MIB},
        {".zip", 256 * MIB},
    };
    std::string ending = file.extension().string();
    std::ranges::transform(ending, ending.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto bound = bounds.find(ending);
    // The player's stores and anything else: far more than any of them holds, and less than memory takes.
    return bound == bounds.end() ? 1024 * MIB : bound->second;
}

std::optional<Bytes> read(const Path& file) {
    return read(file, mostBytesOf(file));
}

std::optional<Bytes> read(const Path& file, uintmax_t mostBytes) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    if (error || size > mostBytes) return std::nullopt;
    const Descriptor input(file, O_RDONLY);
    if (!input.isOpen()) return std::nullopt;
    Bytes bytes(size);
    for (size_t filled = 0; filled < bytes.size();) {
        const ssize_t count = ::read(input.number(), bytes.data() + filled, bytes.size() - filled);
        if (count == 0 || (count < 0 && errno != EINTR)) return std::nullopt;
        if (count > 0) filled += static_cast<size_t>(count);
    }
    return bytes;
}

std::optional<std::string> readText(const Path& file) {
    const std::optional<Bytes> bytes = read(file);
    if (!bytes) return std::nullopt;
    return std::string(viewAsText(*bytes));
}

void write(const Path& file, ByteView bytes) {
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    const Path draft = file.string() + ".new";
    const int64_t replaced = sizeOf(file);
    // The old file stays whole until the rename, which replaces it in one step.
    if (writeAll(draft, bytes, failsNow()) && ::rename(draft.c_str(), file.c_str()) == 0) {
        freeRoom(replaced);
        return syncFolderOf(file);
    }
    const int number = errno;
    ::unlink(draft.c_str());
    const std::string message = fmt::format("Cannot write {}: {}", file.string(), std::strerror(number));
    if (number == ENOSPC || number == EDQUOT) throw DiskFull(message);
    throw FileError(message);
}

void fillDisk(int64_t first) {
    freedRoom = 0;
    fullFrom = first > 0 ? writesSoFar + first : 0;
}

bool hasReserve() {
    return sizeOf(reserveFile()) >= static_cast<int64_t>(RESERVE_BYTES);
}

void keepReserve() {
    const Path file = reserveFile();
    // A disk that a test fills after a few writes never had the room of a reserve to spare.
    if (hasReserve() || fullFrom > 0 || freeBytes() < 4 * RESERVE_BYTES) return;
    const Descriptor output(file, O_WRONLY | O_CREAT);
    // Blocks of the disk, not a file with holes, which would give nothing back.
    if (!output.isOpen() || ::posix_fallocate(output.number(), 0, RESERVE_BYTES) != 0) ::unlink(file.c_str());
}

bool giveUpReserve() {
    const Path file = reserveFile();
    const int64_t size = sizeOf(file);
    if (size == 0 || ::unlink(file.c_str()) != 0) return false;
    freeRoom(size);
    return true;
}

void failWrites(int64_t first, bool onward) {
    writesSoFar = 0;
    injected() = first > 0 ? std::optional(InjectedFailure{first, onward}) : std::nullopt;
}

int64_t writeCount() {
    return writesSoFar;
}

bool remove(const Path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
}

std::vector<Path> list(const Path& folder) {
    std::vector<Path> files;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.is_regular_file(ignored)) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

} // namespace platform::Files

platform::TemporaryFolder::TemporaryFolder() {
    std::string name = std::filesystem::temp_directory_path() / "pelmo-XXXXXX";
    if (!::mkdtemp(name.data())) throw FileError(fmt::format("Cannot make {}: {}", name, std::strerror(errno)));
    _path = name;
}

platform::TemporaryFolder::~TemporaryFolder() {
    Files::remove(_path);
}
