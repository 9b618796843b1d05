// Unpacks the downloaded archives that were stored whole.
#include "base/Text.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/DownloadedContent.h"
#include "pelmo/net/downloads/AssetDownloads.h"
#include "platform/Timer.h"
#include "zeph/console/Console.h"

#include <deque>

namespace {

constexpr int STEP_DELAY_MS = 10;

// Kept alive by its pending step.
class UnzipPass : public RefCounted {
public:
    explicit UnzipPass(const Callback<>& onComplete)
        : _onComplete(onComplete.retained()) {
        for (const auto& [name, value] : LocalStorage::GameData()["Assets"].members()) {
            const std::optional<DownloadedAsset> asset = DownloadedAsset::fromValue(value);
            if (!asset || !asset->isZip()) continue;
            _hasLayouts |= name == "tableaus.zip";
            // The course archive goes last.
            _archives.insert(name == "courses.zip" ? _archives.end() : _archives.begin(), *asset);
        }
    }

    void scheduleStep() { platform::Timer::after(STEP_DELAY_MS, {this, &UnzipPass::step}); }

private:
    void step() {
        if (!_archives.empty()) {
            GameAssets::getBinaryAsset(_archives.front().filename, {this, &UnzipPass::onRead});
            return;
        }
        if (_hasLayouts) DownloadedContent::port().clearLayoutCache();
        _onComplete();
    }

    // No file means that the archive has been unpacked already.
    void onRead(const Bytes* archive) {
        if (!archive) {
            advance();
            return;
        }
        Console::info("unzipping file " + _archives.front().filename);
        _archive = *archive;
        GameAssets::unzip(*archive, {this, &UnzipPass::onUnzipped});
    }

    // Without its record, a damaged archive is fetched again when the server next lists it, a day later at the soonest.
    void onUnzipped(bool success) {
        const DownloadedAsset& asset = _archives.front();
        if (success) {
            GameAssets::deleteCachedAsset(asset.filename);
        } else {
            Console::error("error unzipping file " + Text::quoted(asset.filename));
            asset.deleteAsset();
            asset.noteIfUnsound(_archive);
            LocalStorage::update();
        }
        advance();
    }

    void advance() {
        _archive.clear();
        _archives.pop_front();
        scheduleStep();
    }

    Callback<> _onComplete;
    std::deque<DownloadedAsset> _archives;
    // The one being unpacked.
    Bytes _archive;
    bool _hasLayouts = false;
};

} // namespace

void AssetDownloads::unzipDownloadedFiles(const Callback<>& onComplete) {
    make<UnzipPass>(onComplete)->scheduleStep();
}
