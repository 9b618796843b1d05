// Loads the image at a URL once.
#include "glimmet/texture/BitmapDataCache.h"

#include "base/Immortal.h"
#include "platform/clips/Bitmap.h"
#include "zeph/res/ResLoader.h"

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
    entry.waiting.push_back(onLoaded.retained());
    if (image) {
        entry.finish(image, convert);
    } else if (!std::exchange(entry.loading, true)) {
        const auto onImage = [&entry, convert](const Ref<clips::Bitmap>& loaded) {
            if (entry.loading) entry.finish(loaded, convert);
        };
        ResLoader::getResource(url, ResLoader::BITMAP, onImage, false);
    }
    return nullptr;
}

void BitmapDataCache::Entry::finish(const Ref<clips::Bitmap>& image, const Convert& convert) {
    loading = false;
    bitmap = convert ? convert(image) : image;
    for (const OnLoaded& onLoaded : std::exchange(waiting, {})) onLoaded(bitmap);
}
