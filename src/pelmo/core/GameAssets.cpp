// Finding files by name, and keeping the download cache.
#include "pelmo/core/GameAssets.h"

#include "base/Immortal.h"
#include "base/Json.h"
#include "base/Text.h"
#include "pelmo/core/LocalStorage.h"
#include "platform/Files.h"
#include "platform/MediaFiles.h"
#include "platform/Timer.h"
#include "platform/Zip.h"
#include "platform/clips/Bitmap.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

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

// ---- Whether a cached file is what its name says. A download cut short, a disk that lost blocks or a network's
// page in its place must not hide the packaged file for good.

constexpr std::string_view PNG_START = "\x89PNG";
constexpr std::string_view JPEG_START = "\xff\xd8\xff";
constexpr std::string_view ZIP_START = "PK";
constexpr std::string_view FILE_SCHEME = "file://";
constexpr std::string_view UTF8_MARK = "\xef\xbb\xbf";

std::string_view trimmedMarkup(std::string_view text) {
    if (text.starts_with(UTF8_MARK)) text.remove_prefix(UTF8_MARK.size());
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
}

// Nothing when the contents fit the kind that the name's ending gives; a file of a kind not listed always fits.
std::optional<std::string> contentProblem(const Path& name, std::string_view contents) {
    std::string ending = name.extension().string();
    std::ranges::transform(ending, ending.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ending == ".png" || ending == ".jpg" || ending == ".jpeg") {
        const bool png = ending == ".png";
        const std::string_view kind = png ? "PNG" : "JPEG";
        if (!contents.starts_with(png ? PNG_START : JPEG_START)) return fmt::format("not a {} picture", kind);
        if (const auto problem = platform::MediaFiles::pictureProblem(viewAsBytes(contents))) {
            return fmt::format("not a whole {} picture: {}", kind, *problem);
        }
    } else if (ending == ".ogg") {
        if (const auto problem = platform::MediaFiles::soundProblem(viewAsBytes(contents))) {
            return "not a whole Ogg sound: " + *problem;
        }
    } else if (ending == ".zip") {
        if (!contents.starts_with(ZIP_START)) return "not a zip archive";
    } else if (ending == ".json") {
        std::string problem;
        if (!Json::parse(contents, &problem)) return "not JSON: " + problem;
    } else if (ending == ".xml" || ending == ".svg" || ending == ".pex" || ending == ".html") {
        const std::string_view markup = trimmedMarkup(contents);
        if (!markup.starts_with('<') || !markup.ends_with('>')) return "not whole markup";
    }
    return std::nullopt;
}

// The cached files found sound in this run, with what they were then, so that each is read for its check once.
struct Checked {
    uintmax_t size = 0;
    std::filesystem::file_time_type written;
};

std::map<Path, Checked>& checkedFiles() {
    return immortal<std::map<Path, Checked>>();
}

std::optional<Checked> stampOf(const Path& file) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return Checked{size, written};
}

// Nothing when the file can be read and fits its kind, and a picture has the size given, if one is.
std::optional<std::string> fileProblem(const Path& file, const std::optional<Checked>& stamp,
                                       std::optional<std::pair<int, int>> pictureSize = std::nullopt) {
    if (stamp && stamp->size > Files::mostBytesOf(file)) {
        return fmt::format("{} bytes, more than any such file holds", stamp->size);
    }
    const std::optional<Bytes> contents = Files::read(file);
    if (!contents) return "unreadable";
    if (std::optional<std::string> problem = contentProblem(file, viewAsText(*contents))) return problem;
    if (!pictureSize) return std::nullopt;
    const std::optional<std::pair<int, int>> size = clips::Bitmap::fileSize(*contents);
    if (size == pictureSize) return std::nullopt;
    return fmt::format("a picture of {} where {}x{} is wanted",
                       size ? fmt::format("{}x{}", size->first, size->second) : "no size", pictureSize->first,
                       pictureSize->second);
}

// Where cached files that proved damaged go: out of the cache, one copy of each name, for a look afterwards.
Path asideDir() {
    return Files::dataDir() / "cache-damaged";
}

// Damaged cached files that could be neither moved nor removed, as a cache that takes no writes leaves them: passed
// by, as they were when they were found, and told once.
struct Stuck {
    std::map<Path, Checked> files;
};

std::map<Path, Checked>& stuckFiles() {
    return immortal<Stuck>().files;
}

bool sameStamp(const std::map<Path, Checked>& files, const Path& file, const std::optional<Checked>& stamp) {
    const auto known = files.find(file);
    return stamp && known != files.end() && known->second.size == stamp->size &&
           known->second.written == stamp->written;
}

// Moves the cached file out of the lookup's way. A file whose structure is damaged came so, or was damaged since: its
// download is forgotten, so that the next list of downloads fetches it again. One that a reader refused as it loaded
// would come again the same: its download stays on record, so that only a new version of it is fetched.
void moveAside(std::string_view name, const Path& file, std::string_view why, bool forget) {
    checkedFiles().erase(file);
    const std::optional<Path> aside = Files::resolveInside(asideDir(), name);
    std::error_code error;
    if (aside) {
        std::filesystem::create_directories(aside->parent_path(), error);
        if (!error) std::filesystem::rename(file, *aside, error);
    }
    const bool movedAside = aside && !error;
    // What keeps the file in place is what stops its removal: the move may fail for a reason of its own, as a folder
    // of damaged files on another mount than the cache's.
    std::error_code removal;
    if (!movedAside) std::filesystem::remove_all(file, removal);
    const bool removed = !movedAside && !removal;
    if (forget && LocalStorage::GameData()["Assets"].has(name)) {
        LocalStorage::GameData().edit("Assets").erase(std::string(name));
    }
    if (movedAside || removed) {
        Console::info(fmt::format("the cached {} is damaged ({}), and was {}: the packaged file or a new {} serves in "
                                  "its place",
                                  name, why, movedAside ? "set aside" : "removed", forget ? "download" : "version"));
        return;
    }
    if (const std::optional<Checked> stamp = stampOf(file)) stuckFiles()[file] = *stamp;
    Console::info(fmt::format("the cached {} is damaged ({}), and stays in the cache, which takes no changes ({}): "
                              "the packaged file serves in its place",
                              name, why, removal ? removal.message() : "its name leaves the folder"));
}

bool isPicture(const Path& name) {
    std::string ending = name.extension().string();
    std::ranges::transform(ending, ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending == ".png" || ending == ".jpg" || ending == ".jpeg";
}

struct PackagedSizes {
    std::map<std::string, std::optional<std::pair<int, int>>, std::less<>> sizes;
};

// The size of the packaged picture that a cached one of that name replaces, which the cached one must have: the
// screens lay themselves out for it. Nothing for a picture that is not packaged.
std::optional<std::pair<int, int>> packagedPictureSize(std::string_view name) {
    if (!isPicture(name)) return std::nullopt;
    auto& sizes = immortal<PackagedSizes>().sizes;
    if (const auto known = sizes.find(name); known != sizes.end()) return known->second;
    const std::optional<Path> packaged = locatePackaged(name);
    const std::optional<Bytes> contents = packaged ? Files::read(*packaged) : std::nullopt;
    return sizes[std::string(name)] = contents ? clips::Bitmap::fileSize(*contents) : std::nullopt;
}

// The cached file of that name, unless it proves damaged, when it is set aside.
std::optional<Path> findWholeInCache(std::string_view name) {
    const std::optional<Path> file = findIn(cacheDir(), name);
    if (!file) return std::nullopt;
    const std::optional<Checked> stamp = stampOf(*file);
    if (sameStamp(checkedFiles(), *file, stamp)) return file;
    if (sameStamp(stuckFiles(), *file, stamp)) return std::nullopt;
    const std::optional<std::string> problem = fileProblem(*file, stamp, packagedPictureSize(name));
    if (problem) {
        moveAside(name, *file, *problem, true);
        return std::nullopt;
    }
    if (stamp) checkedFiles()[*file] = *stamp;
    return file;
}

std::string toURL(const std::optional<Path>& file) {
    return file ? std::string(FILE_SCHEME) + file->string() : "";
}

template <class Data>
void deliver(std::optional<Data> data, const Callback<const Data*>& callback) {
    if (!data) return callback(nullptr);
    platform::post([data = std::move(*data), callback = callback.retained()] { callback(&data); });
}

bool write(std::string_view name, ByteView data) {
    const std::optional<Path> file = Files::resolveInside(cacheDir(), name);
    if (!file) {
        Console::error(fmt::format("error caching asset {} outside the cache", Text::quoted(name)));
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
    const std::optional<Path> cached = findWholeInCache(filename);
    return cached ? cached : locatePackaged(filename);
}

bool setAsideCached(std::string_view filename, std::string_view why) {
    const std::optional<Path> file = findIn(cacheDir(), filename);
    if (file && !sameStamp(stuckFiles(), *file, stampOf(*file))) moveAside(filename, *file, why, false);
    return file.has_value();
}

std::optional<Path> locatePackaged(std::string_view filename) {
    return findIn(Files::packagedDir(), filename);
}

std::optional<std::string> packagedProblem(std::string_view filename, std::optional<std::pair<int, int>> pictureSize) {
    const std::optional<Path> file = locatePackaged(filename);
    if (!file) return "is missing";
    const std::optional<std::string> problem = fileProblem(*file, stampOf(*file), pictureSize);
    if (problem == "unreadable") return "cannot be read";
    return problem ? std::optional<std::string>("is damaged: " + *problem) : std::nullopt;
}

std::optional<std::string> urlInPlaceOf(std::string_view url, std::string_view why) {
    const std::optional<Path> file =
        url.starts_with(FILE_SCHEME) ? std::optional<Path>(url.substr(FILE_SCHEME.size())) : std::nullopt;
    if (!file) return std::nullopt;
    const Path name = file->lexically_relative(cacheDir());
    if (name.empty() || *name.begin() == ".." || !setAsideCached(name.string(), why)) return std::nullopt;
    const std::optional<Path> packaged = locatePackaged(name.string());
    return packaged ? std::optional<std::string>(toURL(packaged)) : std::nullopt;
}

std::optional<std::string> packagedName(std::string_view url) {
    if (!url.starts_with(FILE_SCHEME)) return std::nullopt;
    const Path name = Path(url.substr(FILE_SCHEME.size())).lexically_relative(Files::packagedDir());
    if (name.empty() || *name.begin() == ".." || !Files::exists(Files::packagedDir() / name)) return std::nullopt;
    return name.string();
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
