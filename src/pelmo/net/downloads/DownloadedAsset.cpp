// One file that the asset server offers: its download, its stored record and its verified read.
#include "pelmo/net/downloads/DownloadedAsset.h"

#include "base/Digest.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/DownloadedContent.h"
#include "pelmo/core/ports/MapView.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Zip.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Takes one file from its URL into the cache and keeps a record in local storage as proof of it.
// load hands the answer to onArrived, which settles the digest, checks the bytes, unpacks or
// caches them, and stores the record only after the write succeeded. A failed download or check
// removes the old record and the cached copy, so the file counts as absent. shouldDownload
// compares an offer with the record, while a separate list of failed checks holds back the same
// version and URL for a day. getData checks the digest again at each read, if there is one.
constexpr const char* RECORD_TYPE = "pelmo.DownloadedAsset";
// Files that failed their check, by name, kept beside the records.
constexpr const char* FAILED_CHECKS = "FailedAssets";
constexpr double CHECK_RETRY_MILLISECONDS = 24 * 3'600'000.0;

// The game's own server takes a new port at each start, which must not make its files look new.
std::string withoutLoopbackPort(const std::string& url) {
    constexpr std::string_view LOOPBACK = "http://127.0.0.1:";
    // The search starts behind the prefix, so the slashes of the scheme are not taken for the
    // path. Port and path ":8080/a/b.json" become ":/a/b.json"; a URL without a path is returned
    // unchanged.
    const size_t path = url.find('/', LOOPBACK.size());
    return url.starts_with(LOOPBACK) && path != std::string::npos ? std::string(LOOPBACK) + url.substr(path) : url;
}

void storeRecord(const DownloadedAsset& asset) {
    LocalStorage::GameData().edit("Assets").set(asset.filename, asset.toValue());
    // The file has now arrived intact, so an earlier failure under this name must not hold back a
    // later offer.
    if (LocalStorage::GameData()[FAILED_CHECKS][asset.filename].isSet())
        LocalStorage::GameData().edit(FAILED_CHECKS).erase(asset.filename);
    LocalStorage::update();
}

// Only JSON and XML files are checked against a digest. A name without an extension keeps whatever it came with.
void settleDigest(DownloadedAsset& asset, const Bytes& bytes) {
    if (asset.filename.ends_with(".json") || asset.filename.ends_with(".xml")) {
        // With no digest offered, one is made from the bytes just received. It cannot reveal a bad
        // download, but it lets getData notice a cached copy that changes later.
        asset.hash = asset.hash.empty() ? Digest::md5Hex(bytes) : Text::asciiLower(asset.hash);
    } else if (Text::contains(asset.filename, ".")) {
        // A digest offered for an archive, for example, is dropped here, so neither isIntact nor
        // getData compares it.
        asset.hash.clear();
    }
}

// A damaged copy in the cache would hide the sound packaged file. Hole settings that do not parse do no such harm.
bool isIntact(const DownloadedAsset& asset, const Bytes& bytes) {
    if (!asset.hash.empty() && asset.hash != Digest::md5Hex(bytes)) return false;
    return !asset.filename.ends_with(".json") || asset.isHoleData() || Json::parse(viewAsText(bytes));
}

void applyHoleData(const Bytes& bytes) {
    const std::optional<Value> file = Json::parse(viewAsText(bytes));
    // Settings that do not parse leave the current ones in force, and the port is not told of a
    // replacement.
    if (!file) return;
    GameSettings::parseHoleData((*file)["holes"]);
    DownloadedContent::port().onHoleDataReplaced();
}

void onFailed(const DownloadedAsset& asset, const Callback<>& onComplete) {
    Console::warning("download failed " + asset.toString());
    // This also removes a copy from an earlier successful download, so the next offer of the file
    // counts as new.
    asset.deleteAsset();
    onComplete();
    if (asset.isCoursePack()) MapView::port().showMapRefresh();
}

void onArrived(DownloadedAsset asset, const Bytes& bytes, const Callback<>& onComplete) {
    settleDigest(asset, bytes);
    if (!isIntact(asset, bytes)) {
        // The note survives the deletion in onFailed, because deleteAsset does not touch the list
        // of failed checks.
        asset.noteFailedCheck();
        onFailed(asset, onComplete);
        return;
    }
    // Without a successful write no new record is stored, so the file is fetched again when next
    // offered. onComplete runs either way, or the download queue would stop here.
    const auto onWritten = [asset, onComplete](bool written) {
        if (written) {
            if (asset.isStrings()) LocalizedStrings::addStringsFromFile(asset.filename);
            storeRecord(asset);
        }
        onComplete();
    };
    if (asset.canUnzipAnytime()) {
        // The bytes are captured by copy, since noteIfUnsound needs them after this function may
        // have returned. The record is stored although no archive is cached; UnzipPass later finds
        // no file and moves on.
        GameAssets::unzip(bytes, [asset, bytes, onWritten](bool unpacked) {
            if (!unpacked) asset.noteIfUnsound(bytes);
            onWritten(unpacked);
        });
        return;
    }
    // Applied before the write and whatever its result, so the new settings hold for this run even
    // if they cannot be cached.
    if (asset.isHoleData()) Log::guarded("downloaded hole settings", [&] { applyHoleData(bytes); });
    GameAssets::cacheAsset(asset.filename, bytes, onWritten);
}

} // namespace

std::optional<DownloadedAsset> DownloadedAsset::stored(std::string_view filename) {
    return fromValue(LocalStorage::GameData()["Assets"][filename]);
}

// Gives nothing for another record type, for bytes that are not JSON or for a missing filename.
// The field names must match those in toValue, so a new field has to be added to both.
std::optional<DownloadedAsset> DownloadedAsset::fromValue(const Value& value) {
    const Value::Record* record = value.record();
    if (!record || record->typeName != RECORD_TYPE) return std::nullopt;
    const std::optional<Value> fields = Json::parse(viewAsText(record->bytes));
    if (!fields || !(*fields)["filename"].isString()) return std::nullopt;
    return DownloadedAsset{
        .sourceURL = (*fields)["sourceURL"].asString(),
        .filename = (*fields)["filename"].asString(),
        .version = (*fields)["version"].asString(),
        .source = (*fields)["source"].asInt(SOURCE_CDN),
        .hash = (*fields)["hash"].asString(),
        .required = (*fields)["required"].asBool(),
    };
}

Value DownloadedAsset::toValue() const {
    const Value fields = Value::Object{
        {"source", source},   {"sourceURL", sourceURL}, {"filename", filename},
        {"version", version}, {"hash", hash},           {"required", required},
    };
    return Value::Record{RECORD_TYPE, toBytes(Json::write(fields))};
}

void DownloadedAsset::load(const Callback<>& onComplete) const {
    // The lambda owns a copy of the asset because loadNext drops the queue's own one inside the
    // completion callback, and onFailed still reads the asset after that.
    platform::Http::get(sourceURL, [asset = *this, done = onComplete.retained()](const platform::HttpResponse& answer) {
        // Waiting a frame keeps the completion out of the HTTP callback, so loadNext cannot call
        // itself through load even if an answer comes at once.
        TimeMan::callAfterNextFrame([asset, done, answer] {
            if (answer.ok()) {
                onArrived(asset, answer.body, done);
            } else {
                onFailed(asset, done);
            }
        });
    });
}

void DownloadedAsset::getData(const Callback<const Bytes*>& callback) const {
    GameAssets::getBinaryAsset(filename, [asset = *this, done = callback.retained()](const Bytes* bytes) {
        // Files stored without a digest are passed on unchecked.
        if (bytes && !asset.hash.empty()) {
            const bool matches = asset.hash == Digest::md5Hex(*bytes);
            Console::info((matches ? "hash ok! " : "hash error ") + asset.filename);
            if (!matches) bytes = nullptr;
        }
        if (!bytes) asset.deleteAsset();
        done(bytes);
    });
}

bool DownloadedAsset::shouldDownload() const {
    const std::optional<DownloadedAsset> present = stored(filename);
    // Versions are compared for difference, not order, so an offer of "2" replaces a stored "3". A
    // changed digest alone does not cause a new download.
    return !present || present->version != version || present->filename != filename ||
           withoutLoopbackPort(present->sourceURL) != withoutLoopbackPort(sourceURL);
}

// Reads nothing but the filename; AssetDownloads::deleteAssets relies on that when it builds an
// asset from a name alone.
void DownloadedAsset::deleteAsset() const {
    LocalStorage::GameData().edit("Assets").erase(filename);
    GameAssets::deleteCachedAsset(filename);
}

void DownloadedAsset::noteFailedCheck() const {
    Console::info("failed its check, not fetched again today: " + toString());
    // One note is kept per filename, and a later failure overwrites it. Version and URL are stored
    // so that an offer differing in either is fetched without waiting.
    LocalStorage::GameData()
        .edit(FAILED_CHECKS)
        .set(filename, Value::Object{
                           {"version", version},
                           {"sourceURL", withoutLoopbackPort(sourceURL)},
                           {"at", platform::Clock::epochMilliseconds()},
                       });
    LocalStorage::update();
}

void DownloadedAsset::noteIfUnsound(ByteView archive) const {
    const std::optional<std::vector<platform::Zip::Entry>> entries = platform::Zip::read(archive);
    // An entry such as "../x", which resolves outside the cache directory, makes the archive
    // unsound. One that can be read but has no entries counts as sound.
    const bool sound = entries && std::ranges::all_of(*entries, [](const platform::Zip::Entry& entry) {
                           return platform::Files::resolveInside(GameAssets::cacheDir(), entry.name).has_value();
                       });
    if (!sound) noteFailedCheck();
}

bool DownloadedAsset::failedItsCheckRecently() const {
    const Value& failed = LocalStorage::GameData()[FAILED_CHECKS][filename];
    if (!failed.isObject() || failed["version"].asString() != version ||
        failed["sourceURL"].asString() != withoutLoopbackPort(sourceURL))
        return false;
    // A failure 23 hours ago gives 82,800,000, below the limit of 86,400,000, and still holds the
    // file back; at exactly 24 hours it may be fetched again.
    const double since = static_cast<double>(platform::Clock::epochMilliseconds()) - failed["at"].asNumber();
    // A clock put back counts as a new day.
    return since >= 0 && since < CHECK_RETRY_MILLISECONDS;
}

bool DownloadedAsset::isZip() const {
    return filename.ends_with(".zip");
}

bool DownloadedAsset::canUnzipAnytime() const {
    // Archives from elsewhere are cached whole by onArrived and unpacked by UnzipPass when a batch
    // ends.
    return isZip() && sourceURL.starts_with(GameSettings::AssetsURL + "a/");
}

bool DownloadedAsset::isCollectionPack() const {
    return isZip() && filename.starts_with("collections");
}

bool DownloadedAsset::isCoursePack() const {
    // Matches the JSON list only; courses.zip is an ordinary archive here.
    return filename == "courses.json";
}

bool DownloadedAsset::isStrings() const {
    return filename == GameSettings::StringsFile;
}

bool DownloadedAsset::isHoleData() const {
    return filename == GameSettings::HoleDataFile;
}

std::string DownloadedAsset::toString() const {
    return fmt::format("DownloadedAsset: {} {} {}", Text::quoted(filename), Text::quoted(version), required);
}
