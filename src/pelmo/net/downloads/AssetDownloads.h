// Fetches the files that the asset server offers into the asset cache, one at a time and the required ones first.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"
#include "pelmo/net/downloads/DownloadedAsset.h"

namespace AssetDownloads {

// After local storage is open and before the game settings are read.
void init();

// Queues the entries of a server list that are not present yet. Nothing is fetched before callAfterDownloadComplete.
void addAssets(const Value& assets, int sourceType = DownloadedAsset::SOURCE_CDN);
// False when the name is refused.
bool addAssetToQueue(const DownloadedAsset& asset);
void deleteAssets(const Value& names);

bool isDownloadQueueEmpty();
// The download in progress is not counted.
int getNumRequiredAssetsToLoad();
bool isLoadingRequiredAssets();
bool waitingForDownload();

// Starts the downloads and calls back once, later, when no required one is left. After every `timeoutSeconds` of
// game time the player may choose to go on without them.
void callAfterDownloadComplete(const Callback<>& onDone, double timeoutSeconds = 60);

// Unpacks every stored archive into the cache and deletes it.
void unzipDownloadedFiles(const Callback<>& onComplete = {});

// Reads a downloaded file, checking its digest; null when it was never downloaded, or is missing or damaged.
void getData(const std::string& filename, const Callback<const Bytes*>& callback);

} // namespace AssetDownloads
