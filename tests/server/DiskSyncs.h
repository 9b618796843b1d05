// What this test program made to last on the disk: it stands in for the C library's fsync, fdatasync and rename, and,
// while a watch is on, notes each file that was renamed without having been made to last since it last changed, and
// fails the syncs of a file that it is told to.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One at a time. The calls go on to the C library's own, watched or not, from any thread.
class DiskSyncs {
public:
    DiskSyncs();
    ~DiskSyncs();
    DiskSyncs(const DiskSyncs&) = delete;
    DiskSyncs& operator=(const DiskSyncs&) = delete;

    // The new names of the renames since the watch began: every one, and those of a file that had not been synced
    // since it last changed, so that a crash of the machine could leave it empty or cut short under its new name.
    std::vector<std::filesystem::path> renamed() const;
    std::vector<std::filesystem::path> unsynced() const;

    // From now on, a file of that name fails to be made to last, as on a disk that fails its writes; empty for none.
    void failSyncsOf(const std::string& fileName);
};
