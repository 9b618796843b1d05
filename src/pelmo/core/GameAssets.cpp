// Finding files by name, and keeping the download cache.
#include "pelmo/core/GameAssets.h"

#include "platform/Files.h"
#include "platform/Timer.h"
#include "platform/Zip.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace GameAssets {
namespace {

namespace Files = platform::Files;
using platform::Path;

constexpr double UNZIP_STEP_MILLISECONDS = 10;
// Of the three compressed forms of a texture, the one that is kept.
constexpr std::string_view ETC1_ENDING = "_etc1.atf";

std::optional<Path> findIn(const Path& folder, std::string_view name) {
    const std::optional<Path> file = Files::resolveInside(folder, name);
    return file && Files::exists(*file) ? file : std::nullopt;
}

std::string toURL(const std::optional<Path>& file) {
    return file ? "file://" + file->string() : "";
}

template <class Data>
void deliver(std::optional<Data> data, const Callback<const Data*>& callback) {
    if (!data) return callback(nullptr);
    platform::post([data = std::move(*data), callback = callback.retained()] { callback(&data); });
}

bool write(std::string_view name, ByteView data) {
    const std::optional<Path> file = Files::resolveInside(cacheDir(), name);
    if (!file) {
        Console::error(fmt::format("error caching asset {} outside the cache", name));
        return false;
    }
    try {
        Files::write(*file, data);
    } catch (const platform::FileError& error) {
        Console::info(fmt::format("error writing file {}: {}", name, error.what()));
        return false;
    }
    Console::info(fmt::format("wrote file {}", name));
    return true;
}

// Writes one file at a time, from the last to the first, so that the screen keeps moving.
class Unzipper : public RefCounted {
public:
    Unzipper(std::vector<platform::Zip::Entry> entries, const Callback<bool>& onComplete)
        : _entries(std::move(entries))
        , _onComplete(onComplete.retained()) {}

    void scheduleStep() { platform::Timer::after(UNZIP_STEP_MILLISECONDS, {this, &Unzipper::step}); }

private:
    void step() {
        if (_entries.empty()) return _onComplete(true);
        auto [name, bytes] = std::move(_entries.back());
        _entries.pop_back();

        const bool wanted = !bytes.empty() && !name.ends_with("_pvr.atf") && !name.ends_with("_dxt.atf");
        if (name.ends_with(ETC1_ENDING)) name.replace(name.size() - ETC1_ENDING.size(), name.npos, ".atf");
        if (wanted && !write(name, bytes)) return _onComplete(false);
        scheduleStep();
    }

    std::vector<platform::Zip::Entry> _entries;
    Callback<bool> _onComplete;
};

void completeLater(const Callback<bool>& onComplete, bool success) {
    if (onComplete) platform::post([onComplete = onComplete.retained(), success] { onComplete(success); });
}

} // namespace

// A folder of its own, so that no name from a server can reach the saves.
Path cacheDir() {
    return Files::dataDir() / "cache";
}

std::optional<Path> locate(std::string_view filename) {
    const std::optional<Path> cached = findIn(cacheDir(), filename);
    return cached ? cached : locatePackaged(filename);
}

std::optional<Path> locatePackaged(std::string_view filename) {
    return findIn(Files::packagedDir(), filename);
}

bool fileExists(std::string_view filename) {
    return locate(filename).has_value();
}

bool isCached(std::string_view filename) {
    return fileExists(filename);
}

std::string localAssetFilenameToURL(std::string_view filename) {
    return toURL(locate(filename));
}

std::string assetFilenameToURL(std::string_view filename) {
    const std::optional<Path> file = locate(filename);
    return toURL(file ? file : Files::resolveInside(cacheDir(), filename));
}

std::optional<Bytes> read(std::string_view filename) {
    const std::optional<Path> file = locate(filename);
    return file ? Files::read(*file) : std::nullopt;
}

std::optional<std::string> readText(std::string_view filename) {
    const std::optional<Path> file = locate(filename);
    return file ? Files::readText(*file) : std::nullopt;
}

std::optional<std::string> readPackagedText(std::string_view filename) {
    const std::optional<Path> file = locatePackaged(filename);
    return file ? Files::readText(*file) : std::nullopt;
}

void getTextAsset(std::string_view filename, const Callback<const std::string*>& callback) {
    deliver(readText(filename), callback);
}

void getBinaryAsset(std::string_view filename, const Callback<const Bytes*>& callback) {
    deliver(read(filename), callback);
}

void cacheAsset(std::string_view name, ByteView data, const Callback<bool>& onComplete) {
    completeLater(onComplete, write(name, data));
}

void cacheAsset(std::string_view name, std::string_view text, const Callback<bool>& onComplete) {
    cacheAsset(name, viewAsBytes(text), onComplete);
}

void deleteCachedAsset(std::string_view name) {
    if (const std::optional<Path> file = findIn(cacheDir(), name)) Files::remove(*file);
}

void unzip(ByteView data, const Callback<bool>& onComplete) {
    auto entries = platform::Zip::read(data);
    if (!entries) {
        Console::error("unzip error: the archive is damaged or too large");
        return completeLater(onComplete, false);
    }
    make<Unzipper>(std::move(*entries), onComplete)->scheduleStep();
}

} // namespace GameAssets
