// The game's data files by name. A file in the download cache hides the packaged file of the same name.
#pragma once

#include "base/Bytes.h"
#include "base/Callback.h"

#include <filesystem>
#include <optional>

namespace clips {
class Bitmap;
}

namespace platform {
class Sound;
}

// A name is a relative path. One that is absolute or holds ".." is never found, written or deleted.
// The owners of callbacks are kept alive until they have been called.
namespace GameAssets {

std::filesystem::path cacheDir();

// The cached file, else the packaged one. A cached file that is not what its name's ending says (a picture or a sound
// that fails the check of `MediaFiles`, an archive, JSON or markup file that is none, a file larger than any of its
// kind, a picture of another size than the packaged one of its name) is set aside on the way, once, and its
// download forgotten, so that the packaged file serves until a new download comes. One that a cache taking no changes
// keeps in place is passed by for the rest of the run.
std::optional<std::filesystem::path> locate(std::string_view filename);
// For a reader that found a cached file damaged beyond what locate sees, as a decoder that failed or refused it: sets
// it aside in the same way, for good, its download kept on record so that only a new version of it is fetched. False
// when no cached file had that name; the packaged one, if any, then is what failed.
bool setAsideCached(std::string_view filename, std::string_view why);
// For a picture that failed to load from a file URL, as one that does not decode whole or is not of the size that
// its layout wants: a cached one is set aside, and the URL of the packaged file of its name given.
std::optional<std::string> urlInPlaceOf(std::string_view url, std::string_view why);
// The name of the packaged file at a file URL; nothing for one elsewhere.
std::optional<std::string> packagedName(std::string_view url);
std::optional<std::filesystem::path> locatePackaged(std::string_view filename);
// What is wrong with a packaged file that the game cannot do without, as a clause after its name ("is missing"):
// nothing when it is there, readable and of its kind, and a picture of the size given, if one is.
std::optional<std::string> packagedProblem(std::string_view filename,
                                           std::optional<std::pair<int, int>> pictureSize = std::nullopt);
bool fileExists(std::string_view filename);
// The same test: a packaged file needs no download either.
bool isCached(std::string_view filename);
// Empty when the file is in neither place.
std::string localAssetFilenameToURL(std::string_view filename);
// For such a file, where its download would be.
std::string assetFilenameToURL(std::string_view filename);

// ---- Reading at once

std::optional<Bytes> read(std::string_view filename);
std::optional<std::string> readText(std::string_view filename);
// Passes the cache by, for when a download proves bad.
std::optional<std::string> readPackagedText(std::string_view filename);

// ---- Reading on the next turn of the loop. Null stands for a failure, and comes at once for a missing file.

void getTextAsset(std::string_view filename, const Callback<const std::string*>& callback);
void getBinaryAsset(std::string_view filename, const Callback<const Bytes*>& callback);
// A download that does not decode gives way to the packaged picture.
void getBitmapAsset(std::string_view filename, const Callback<Ref<clips::Bitmap>>& callback);
// The same picture decoded now, for one that must show in this turn's frame; empty when there is none.
Ref<clips::Bitmap> readBitmapAsset(std::string_view filename);
// Answers at once; with an empty Ref when neither the name nor its ".ogg" twin can be played.
void getSoundAsset(std::string_view filename, const Callback<Ref<platform::Sound>>& callback);

// A local picture, or else the asset server's, which is then cached. Calls back once; with an empty Ref after a
// failure or when the time is up (0: no limit).
void loadImage(const std::string& filename, const Callback<Ref<clips::Bitmap>>& callback, double timeoutSeconds = 5);

// ---- The cache. A completion runs on a later turn of the loop, and is told whether everything was written.

void cacheAsset(std::string_view name, ByteView data, const Callback<bool>& onComplete = {});
void cacheAsset(std::string_view name, std::string_view text, const Callback<bool>& onComplete = {});
// As PNG.
void cacheAsset(std::string_view name, const clips::Bitmap& bitmap, const Callback<bool>& onComplete = {});
void deleteCachedAsset(std::string_view name);
// Writes an archive's files one by one; those written before a failure stay.
void unzip(ByteView data, const Callback<bool>& onComplete);

} // namespace GameAssets
