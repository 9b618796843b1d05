/*
 * Reads a picture from a URL, fits it to the texture and turns to substitute URLs when that fails.
 * Compressed files are handled by upload itself, all others by getBitmapData. Both may get another
 * URL from inPlaceOf, store it in `_url` and start over; finishLoad records the outcome of the
 * last attempt before the picture is handed on. URLs whose data is no picture are remembered for
 * all sources together.
 */
#include "glimmet/texture/FileTextureSource.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "glimmet/texture/BitmapDataCache.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/clips/Bitmap.h"

#include <fmt/format.h>

namespace {

struct FailedForGood {
    std::map<std::string, LoadError> urls;
};

} // namespace

FileTextureSource::FileTextureSource(std::string url, int width, int height, bool transparent, double pixelDensity,
                                     bool compressed, bool centered)
    : GlimTextureSource(width, height, transparent, pixelDensity, compressed)
    , _url(std::move(url))
    , _align(centered ? Align::Center : Align::TopLeft) {}

void FileTextureSource::cache(const BitmapCallback& callback) {
    // The Ref keeps this source alive for as long as the cache holds the function, which can be
    // until loading ends.
    const auto convert = [self = Ref<FileTextureSource>(this)](const Ref<clips::Bitmap>& picture) {
        return self->adopt(picture, Align::TopLeft);
    };
    BitmapDataCache::getInstance().acquire(_url, true, callback, convert,
                                           GetCachedBitmap ? GetCachedBitmap(_url) : nullptr);
}

void FileTextureSource::upload(GlimTextureBinding& binding) {
    if (!compressed()) return GlimTextureSource::upload(binding);
    createTexture(binding);
    readUrl(_url,
            {this, [this, target = Ref<GlimTextureBinding>(&binding)](ByteView data, std::optional<LoadError> error) {
                 // An empty `BaseTexture` means that the texture has gone while the file was being
                 // read. Nothing is decoded or uploaded then, but the attempt is still recorded.
                 const Ref<clips::Bitmap> picture =
                     error || !target->BaseTexture ? nullptr : clips::Bitmap::decode(data);
                 // A file that does not decode gives way to the packaged one of its name, as an uncompressed one does.
                 if (!error && target->BaseTexture && !picture) {
                     if (const std::optional<std::string> next = inPlaceOf(LoadError{LoadError::NOT_A_PICTURE})) {
                         _url = *next;
                         return upload(*target);
                     }
                 }
                 finishLoad(error);
                 if (target->BaseTexture) target->uploadCompressedPicture(picture);
             }});
}

void FileTextureSource::getBitmapData(const BitmapCallback& callback) {
    // The class's own upload never comes here for compressed data, so such a call is a mistake in
    // the program.
    if (compressed()) throw std::logic_error("getBitmapData called for compressed texture");
    readUrl(_url, {this, [this, deliver = callback.retained()](ByteView data, std::optional<LoadError> error) {
                       // A picture denser than the screen is decoded at the texture's size, not its own, where its
                       // size is known beforehand.
                       const double scale = width() > 0 && height() > 0 ? bitmapScaleFactor() : 1;
                       // Only a read that succeeded is checked against the remembered failures,
                       // which spares decoding the data again; a read error keeps its own code.
                       if (const auto known = failedForGood().find(_url); !error && known != failedForGood().end()) {
                           error = known->second;
                       }
                       Ref<clips::Bitmap> picture = error ? nullptr : clips::Bitmap::decode(data, scale);
                       if (!error && !picture) error = LoadError{LoadError::NOT_A_PICTURE};
                       if (picture && _declaredSizeRequired && !hasDeclaredSize(*picture, data, scale)) {
                           picture = nullptr;
                           error = LoadError{LoadError::WRONG_SIZE};
                       }
                       if (error) {
                           Log::debug(fmt::format("Error {} loading texture {}", error->id, _url));
                           if (const std::optional<std::string> next = inPlaceOf(*error)) {
                               _url = *next;
                               // Starts over with the new URL and the same receiver. Returning
                               // here leaves finishLoad and the delivery to the last attempt, so
                               // both happen once.
                               return getBitmapData(deliver);
                           }
                           // Reached only when there is no substitute. A wrong size is not
                           // remembered, as it depends on the size this source declares, and a
                           // read error may not come again.
                           if (error->id == LoadError::NOT_A_PICTURE) failedForGood().emplace(_url, *error);
                       }
                       finishLoad(error);
                       // Runs after a failure too, with an empty picture. A scale below 1 tells
                       // fitBitmap that decoding has already shrunk the picture.
                       deliver(adopt(picture, _align, scale < 1));
                   }});
}

std::map<std::string, LoadError>& FileTextureSource::failedForGood() {
    return immortal<FailedForGood>().urls;
}

// A picture decoded at a scale below 1 no longer has the file's size, so the file itself is asked:
// at 0.5 a file of 200 by 100 still counts as 200 by 100. If its size cannot be read, the answer
// is no.
bool FileTextureSource::hasDeclaredSize(const clips::Bitmap& picture, ByteView file, double scale) const {
    if (scale >= 1) return picture.width() == width() && picture.height() == height();
    const std::optional<std::pair<int, int>> size = clips::Bitmap::fileSize(file);
    return size && size->first == width() && size->second == height();
}

// Each failed URL is noted and gets one substitute at most, and a URL that has failed is not
// accepted as one. If A gives way to B, and B fails and names A, the search ends there.
std::optional<std::string> FileTextureSource::inPlaceOf(const LoadError& error) {
    if (!InPlaceOfFailed || !_failedUrls.insert(_url).second) return std::nullopt;
    std::optional<std::string> next = InPlaceOfFailed(_url, error);
    return next && !_failedUrls.contains(*next) ? next : std::nullopt;
}

void FileTextureSource::finishLoad(std::optional<LoadError> error) {
    _attempted = true;
    // A later success does not clear an earlier error.
    if (error) _error = error;
}

Ref<clips::Bitmap> FileTextureSource::adopt(const Ref<clips::Bitmap>& picture, Align align, bool prescaled) {
    // Must come before fitting, which goes by the source's size. A declared dimension wins and a 0
    // is filled from the picture: 0 by 64 with a picture of 100 by 80 becomes 100 by 64.
    // getBitmapData shrinks only when both are declared, so a shrunken size is never taken over
    // here.
    if (picture) resize(width() ? width() : picture->width(), height() ? height() : picture->height());
    return fitBitmap(picture, align, prescaled);
}
