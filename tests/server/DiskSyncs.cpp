// The C library's calls that make a file last, and the rename that puts it in place, watched.
#include "server/DiskSyncs.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

#include <mutex>
#include <set>
#include <tuple>

namespace {

// A file as it stood: which one it is, and its size and time of change, so that a write after its sync shows.
using FileState = std::tuple<dev_t, ino_t, off_t, time_t, long>;

FileState stateOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

struct Watch {
    std::mutex mutex;
    bool on = false;
    std::set<FileState> synced;
    std::vector<std::filesystem::path> renamed;
    std::vector<std::filesystem::path> unsynced;
    std::string failing;
};

// Never destroyed: a thread may still rename a file as the program ends.
Watch& watch() {
    static Watch* const watching = new Watch;
    return *watching;
}

template <class Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

// Whether the watch fails the sync of that file, which then stays as it was.
bool failsSync(int descriptor) {
    Watch& watching = watch();
    const std::lock_guard lock(watching.mutex);
    if (!watching.on || watching.failing.empty()) return false;
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
    return !error && path.filename() == watching.failing;
}

void noteSynced(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return;
    Watch& watching = watch();
    const std::lock_guard lock(watching.mutex);
    if (watching.on) watching.synced.insert(stateOf(status));
}

} // namespace

extern "C" int fsync(int descriptor) {
    static const auto library = next<int (*)(int)>("fsync");
    if (failsSync(descriptor)) {
        errno = EIO;
        return -1;
    }
    const int result = library(descriptor);
    if (result == 0) noteSynced(descriptor);
    return result;
}

extern "C" int fdatasync(int descriptor) {
    static const auto library = next<int (*)(int)>("fdatasync");
    if (failsSync(descriptor)) {
        errno = EIO;
        return -1;
    }
    const int result = library(descriptor);
    if (result == 0) noteSynced(descriptor);
    return result;
}

extern "C" int rename(const char* from, const char* to) {
    static const auto library = next<int (*)(const char*, const char*)>("rename");
    struct stat status {};
    const bool isFile = ::stat(from, &status) == 0 && S_ISREG(status.st_mode);
    const int result = library(from, to);
    Watch& watching = watch();
    const std::lock_guard lock(watching.mutex);
    if (result == 0 && watching.on && isFile) {
        watching.renamed.emplace_back(to);
        if (!watching.synced.contains(stateOf(status))) watching.unsynced.emplace_back(to);
    }
    return result;
}

DiskSyncs::DiskSyncs() {
    Watch& watching = watch();
    const std::lock_guard lock(watching.mutex);
    watching.synced.clear();
    watching.renamed.clear();
    watching.unsynced.clear();
    watching.failing.clear();
    watching.on = true;
}

DiskSyncs::~DiskSyncs() {
    Watch& watching = watch();
    const std::lock_guard lock(watching.mutex);
    watching.on = false;
}

std::vector<std::filesystem::path> DiskSyncs::renamed() const {
    Watch& watching = watch();
    const std::lock_guard lock(watching.mutex);
    return watching.renamed;
}

void DiskSyncs::failSyncsOf(const std::string& fileName) {
    Watch& watching = watch();
    const std::lock_guard lock(watching.mutex);
    watching.failing = fileName;
}

std::vector<std::filesystem::path> DiskSyncs::unsynced() const {
    Watch& watching = watch();
    const std::lock_guard lock(watching.mutex);
    return watching.unsynced;
}
