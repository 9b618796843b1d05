// A disk that is slow to answer, and what a run that is killed meanwhile finds on it.
#pragma once

#include "base/Ref.h"
#include "base/Value.h"
#include "platform/Files.h"
#include "platform/ObjectStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// For as long as it lasts, at most a few tenths of a second, the stores' writer hangs on a pipe that nobody reads yet,
// so that every write asked in the background meanwhile waits behind it.
class StalledDisk {
public:
    StalledDisk() {
        const platform::Path pipe = platform::Files::dataDir() / "stores/stall.store.new";
        std::filesystem::create_directories(pipe.parent_path());
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const Ref<platform::ObjectStore> store = platform::ObjectStore::open("stall");
        store->data().set("stalled", true);
        store->flushInBackground();
        _reader = std::thread([pipe] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const int input = ::open(pipe.c_str(), O_RDONLY);
            char buffer[4096];
            // Until the writer lets go of the pipe.
            while (::read(input, buffer, sizeof buffer) > 0) continue;
            ::close(input);
        });
    }
    ~StalledDisk() { _reader.join(); }
    StalledDisk(const StalledDisk&) = delete;
    StalledDisk& operator=(const StalledDisk&) = delete;

private:
    std::thread _reader;
};

// A store as the disk holds it now, whatever is still being written: what a run that is killed now starts from.
inline Value storeOnDisk(const std::string& file = "OstrelSettings.store") {
    const auto store = make<platform::ObjectStore>(platform::Files::dataDir() / "stores" / file,
                                                   platform::ObjectStore::Protection::Plain);
    return store->data();
}
