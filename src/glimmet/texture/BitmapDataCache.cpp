// Loads the image at a URL once.
#include "glimmet/texture/BitmapDataCache.h"

#include "base/Immortal.h"
#include "glimmet/texture/UrlReader.h"
#include "platform/clips/Bitmap.h"

BitmapDataCache& BitmapDataCache::getInstance() {
    return immortal<BitmapDataCache>();
}

Ref<clips::Bitmap> BitmapDataCache::acquire(const std::string& url, bool loadIfNotFound, const OnLoaded& onLoaded,
                                            const Convert& convert, const Ref<clips::Bitmap>& image) {
    if (const auto found = _entries.find(url); found != _entries.end() && !found->second.loading) {
        onLoaded(found->second.bitmap);
        return found->second.bitmap;
    }
    if (!loadIfNotFound) return nullptr;

    Entry& entry = _entries[url];
    // The caller joins the queue before either branch, so finish answers it too. With an `image`
    // that happens before this method returns, yet the result is still empty.
    entry.waiting.push_back(onLoaded.retained());
    if (image) {
        entry.finish(image, convert);
    } else if (!std::exchange(entry.loading, true)) {
        // The reference stays valid because a std::map does not move its entries and none is
        // erased. An `image` given meanwhile may have finished the entry; the file that arrives
        // later is then dropped.
        readUrl(url, [&entry, convert](ByteView file, const std::optional<LoadError>& error) {
            if (entry.loading) entry.finish(error ? nullptr : clips::Bitmap::decode(file), convert);
        });
    }
    return nullptr;
}

void BitmapDataCache::Entry::finish(const Ref<clips::Bitmap>& image, const Convert& convert) {
    loading = false;
    bitmap = convert ? convert(image) : image;
    // The queue is emptied before the calls, so a callback may ask for the same URL again: it
    // finds the finished entry and does not disturb this loop.
    for (const OnLoaded& onLoaded : std::exchange(waiting, {})) onLoaded(bitmap);
}
