// The download queue, its loop, and the waits for the required files.
#include "pelmo/net/downloads/AssetDownloads.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "base/Text.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/DownloadedContent.h"
#include "pelmo/core/ports/Downloads.h"
#include "pelmo/core/ports/PlayerData.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>

namespace AssetDownloads {
namespace {

// Queues offered files and fetches them one at a time, with loadNext as the callback that ends one
// download and starts the next. addAssetToQueue only fills the queue; callAfterDownloadComplete
// registers a Wait and sets the loop going. Once the last required file has ended, or the queue is
// empty, the stored archives are unpacked, and then the waits end, unless the player gave up
// sooner. The queue, the current download and the waits share one immortal State, which init
// empties of queued files before it plugs the Downloads port.
class DownloadsLink : public Downloads {
public:
    void deleteAssets(const Value& names) override { AssetDownloads::deleteAssets(names); }
    void addAssets(const Value& assets) override { AssetDownloads::addAssets(assets); }
    void getData(const std::string& filename, Callback<const Bytes*> onData) override {
        AssetDownloads::getData(filename, onData);
    }
};

// One caller's wait for the required files.
class Wait : public RefCounted {
public:
    Wait(const Callback<>& onDone, double timeoutSeconds)
        : _onDone(onDone.retained())
        , _timeoutSeconds(timeoutSeconds) {}

    void armTimeout() {
        // A caller without a callback has nothing to be released from, so the player is not asked
        // on its behalf.
        if (_onDone) TimeMan::callAfter({this, &Wait::askToWaitOn}, _timeoutSeconds);
    }

    // Can run twice for one wait: the player may give up while it is still listed in State, and
    // the end of the batch then ends it again. callOnce keeps the caller from hearing twice.
    void end() {
        TimeMan::cancelCall({this, &Wait::askToWaitOn});
        _onDone.callOnce();
    }

private:
    void askToWaitOn() {
        Alerts::port().askDuringLoading(L["SLOW_INTERNET"], L["SLOW_INTERNET_DESC"], {this, &Wait::armTimeout},
                                        {this, &Wait::end});
    }

    Callback<> _onDone;
    double _timeoutSeconds;
};

struct State {
    // Required files are always ahead of optional ones.
    std::deque<DownloadedAsset> downloadQueue;
    // Empty between two files and while a finished batch is being unpacked.
    std::optional<DownloadedAsset> assetDownloading;
    // The required files that were queued when the latest wait began.
    int numAssetsToDownload = 0;
    // A wait that the player ended early stays listed until the batch ends, so waitingForDownload
    // remains true until then.
    std::vector<Ref<Wait>> waits;
    DownloadsLink link;
};

State& state() {
    return immortal<State>();
}

std::string cdnURL(const std::string& path, const std::string& version) {
    std::string url = GameSettings::AssetsURL + path;
    // The suffix is swapped before the version is appended, because ends_with would miss it behind
    // a query: "x/y.atf" with version "3" gives "x/y_etc1.atf?version=3". The file is still cached
    // under its own filename.
    if (url.ends_with(".atf")) url = Text::replaceFirst(url, ".atf", "_etc1.atf");
    return version.empty() ? url : url + "?version=" + version;
}

// The file being fetched has left the queue and is not in the count, so it is asked about
// separately.
bool requiredFilesRemain() {
    return isLoadingRequiredAssets() || getNumRequiredAssetsToLoad() > 0;
}

void showProgress() {
    const int total = state().numAssetsToDownload;
    // With 4 files at the start and 3 still queued this gives 100 * (4 - 3) / 4 = 25. Required
    // files added after the wait began can push the result below zero, hence the clamp.
    const int percent = total == 0 ? 100 : std::clamp(100 * (total - getNumRequiredAssetsToLoad()) / total, 0, 100);
    AppFlows::port().setLoadingText(fmt::format("{}  [{}%]", L["DOWNLOADING"], percent));
}

// Failed downloads come here too, because load does not tell its outcome. The course list is then
// built from whatever GameAssets still finds under that name.
void announceArrival(const DownloadedAsset& asset) {
    if (asset.isCollectionPack()) {
        CollectionScreens::port().onDownloadComplete();
    } else if (asset.isCoursePack()) {
        const std::string json = GameAssets::readText(asset.filename).value_or("");
        if (!json.empty()) DownloadedContent::port().buildDownloadedCourses(json);
    }
}

void loadNext();

void downloadAssets() {
    // A download in progress calls loadNext itself when it ends; starting another here would break
    // the one-at-a-time rule.
    if (!state().assetDownloading) loadNext();
}

void onBatchUnzipped() {
    Console::info("unzip complete");
    if (!isDownloadQueueEmpty()) downloadAssets();
    if (requiredFilesRemain()) return;
    PlayerData::port().updateCurrentHoleID();
    // The list is emptied before the callbacks run, so one that begins a new wait adds to a fresh
    // list and not to the one being walked.
    for (const Ref<Wait>& wait : std::exchange(state().waits, {})) {
        Log::guarded("after the downloads", [&] { wait->end(); });
    }
}

// A batch ends after the last required file, and again when the queue is empty.
void downloadComplete() {
    Console::info(fmt::format("** download complete ** {}", waitingForDownload()));
    unzipDownloadedFiles(&onBatchUnzipped);
}

void loadNext() {
    std::deque<DownloadedAsset>& queue = state().downloadQueue;
    const std::optional<DownloadedAsset> ended = std::exchange(state().assetDownloading, std::nullopt);
    if (ended) Log::guarded("downloaded " + ended->filename, [&] { announceArrival(*ended); });
    if (waitingForDownload()) showProgress();

    if (queue.empty()) {
        // For a required R and an optional O, the first call loads R and the second ends a batch.
        // After unpacking, a third call has no ended file, so it skips the branch below and loads
        // O; the fourth finds the queue empty and ends a batch again.
        downloadComplete();
        CollectionScreens::port().onDownloadComplete();
    } else if (ended && ended->required && !queue.front().required) {
        downloadComplete();
    } else {
        auto& downloading = state().assetDownloading;
        downloading = std::move(queue.front());
        queue.pop_front();
        downloading->load(&loadNext);
    }
}

} // namespace

void init() {
    // An entry that cannot be read back as a record is dropped, so its file counts as absent and
    // is fetched when next offered.
    std::erase_if(LocalStorage::GameData().edit("Assets").editMembers(),
                  [](const auto& entry) { return !DownloadedAsset::fromValue(entry.second); });
    state().downloadQueue.clear();
    Downloads::plug(state().link);
}

void addAssets(const Value& assets, int sourceType) {
    for (const Value& entry : assets.items()) {
        const std::string filename = entry["filename"].asString();
        const std::string version = entry["version"].asString();
        const std::string source = entry["source"].asString();
        const bool fromCDN = sourceType == DownloadedAsset::SOURCE_CDN;
        // A CDN entry can fall back on its filename as the path, but any other source has no base
        // URL to complete it.
        if (!fromCDN && source.empty()) {
            Console::error("ignoring game asset w/o source " + Text::quoted(filename));
            continue;
        }
        addAssetToQueue({
            .sourceURL = fromCDN ? cdnURL(source.empty() ? filename : source, version) : source,
            .filename = filename,
            .version = version,
            .source = sourceType,
            .hash = entry["md5"].asString(),
            .required = entry["required"].asBool(),
        });
    }
}

bool addAssetToQueue(const DownloadedAsset& asset) {
    Console::info("addAsset " + asset.toString());
    if (asset.filename.starts_with("course_")) return false;
    // True means that the name was accepted, not that the file was queued.
    if (!asset.shouldDownload()) return true;
    if (asset.failedItsCheckRecently()) {
        Console::info("failed its check today: " + asset.toString());
        return true;
    }

    std::deque<DownloadedAsset>& queue = state().downloadQueue;
    // The newest offer replaces a queued one of the same name, along with its version and its
    // required flag.
    std::erase_if(queue, [&](const DownloadedAsset& queued) { return queued.filename == asset.filename; });
    // Required files go to the very front, so the last one added is fetched first: required A,
    // optional C, then required B gives B, A, C. loadNext relies on this order when it judges the
    // whole queue by its front.
    queue.insert(asset.required ? queue.begin() : queue.end(), asset);
    return true;
}

void deleteAssets(const Value& names) {
    for (const Value& name : names.items()) DownloadedAsset{.sourceURL = {}, .filename = name.asString()}.deleteAsset();
}

bool isDownloadQueueEmpty() {
    return state().downloadQueue.empty();
}

int getNumRequiredAssetsToLoad() {
    return static_cast<int>(std::ranges::count_if(state().downloadQueue, &DownloadedAsset::required));
}

bool isLoadingRequiredAssets() {
    const auto& downloading = state().assetDownloading;
    return downloading && downloading->required;
}

bool waitingForDownload() {
    return !state().waits.empty();
}

void callAfterDownloadComplete(const Callback<>& onDone, double timeoutSeconds) {
    // Counted before downloadAssets below takes the first file off the queue, or the percentage
    // would start one file short.
    state().numAssetsToDownload = getNumRequiredAssetsToLoad();
    if (requiredFilesRemain()) {
        state().waits.push_back(make<Wait>(onDone, timeoutSeconds));
        state().waits.back()->armTimeout();
    } else {
        TimeMan::callAfterNextFrame(onDone);
    }
    // Runs even when no required file is left: optional ones still have to be fetched, and with an
    // empty queue loadNext goes straight to unpacking archives stored earlier.
    downloadAssets();
}

void getData(const std::string& filename, const Callback<const Bytes*>& callback) {
    // Without a record the answer is null, even if a file of that name lies in the cache.
    if (const std::optional<DownloadedAsset> asset = DownloadedAsset::stored(filename)) {
        asset->getData(callback);
    } else {
        callback(nullptr);
    }
}

} // namespace AssetDownloads
