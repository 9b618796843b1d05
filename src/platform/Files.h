// The packaged folder, the player's data folder, and whole-file reading and writing.
#pragma once

#include "base/Bytes.h"

#include <filesystem>
#include <optional>

namespace platform {

using Path = std::filesystem::path;

// Says which file and why.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The disk had no room for the write.
class DiskFull : public FileError {
public:
    using FileError::FileError;
};

// A new, private folder that is removed with this object. Throws FileError.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const Path& path() const { return _path; }

private:
    Path _path;
};

namespace Files {

// Read-only: ../share/pelmo/, seen from the program.
const Path& packagedDir();
// Writable: the folder given to setDataDir, or else tolvane-pelmo/ in the user's XDG data folder. Made when missing.
const Path& dataDir();
void setDataDir(const Path& folder);
// Reserves the data folder for this process until it ends. False when another copy of the game has it; throws
// FileError, saying what is wrong with the folder, when its lock file cannot be made.
bool lockDataDir();
// Why no file can be made in the folder, which is made when missing, as a clause that follows "The folder ... ":
// nothing when files can be made, or when only the disk is full.
std::optional<std::string> folderProblem(const Path& folder);
// What is left on the data folder's disk.
uint64_t freeBytes();

// The place of a name that came from outside; nothing when it is empty, absolute or climbs out of the folder.
std::optional<Path> resolveInside(const Path& folder, std::string_view name);

// Whether a file, and not a folder, is there.
bool exists(const Path& file);
// The most that a file of the game's data can hold, by its name's ending: a picture no more than the pixels of the
// largest texture, a sound no more than a long tune, and so on. A file that claims more is damaged, and is not read.
uintmax_t mostBytesOf(const Path& file);
// Nothing when the file cannot be read, or holds more than the bound, which by default is mostBytesOf(file).
std::optional<Bytes> read(const Path& file);
std::optional<Bytes> read(const Path& file, uintmax_t mostBytes);
std::optional<std::string> readText(const Path& file);
// Replaces the file in one step, making its folders; only the user may read it. The new contents are on the disk
// before the old are let go, and a failure leaves the old file as it was. Throws FileError, DiskFull when that was why.
void write(const Path& file, ByteView bytes);
// For tests of a failing disk: counting from now, the write numbered `first` fails, and with `onward` every later one
// too; 0 turns that off. PELMO_FAIL_WRITE does the same for a whole run: "N" or "N+", counted from its first write.
void failWrites(int64_t first, bool onward);
// The writes asked for so far, in the numbering of failWrites and PELMO_FAIL_WRITE.
int64_t writeCount();
// For tests of a full disk: counting from now, from the write numbered `first` on the disk has no room but what the
// game frees, by giving up its reserve or by replacing a file with a smaller one; 0 turns that off. PELMO_DISK_FULL=N
// does the same for a whole run. PELMO_SLOW_DISK=MS makes each write of a run take up to MS milliseconds more.
void fillDisk(int64_t first);

// Room on the data folder's disk kept for the player's own stores, as a file of space set aside: made when the disk
// has plenty to spare and there is none, and given up when a store finds the disk full.
inline constexpr uint64_t RESERVE_BYTES = 4 << 20;
void keepReserve();
// Whether the reserve is there, whole.
bool hasReserve();
// False when there was none.
bool giveUpReserve();
// Removes a file, or a folder with its contents. False when something is still there.
bool remove(const Path& path);
// The files directly inside a folder, sorted.
std::vector<Path> list(const Path& folder);

} // namespace Files

} // namespace platform
