// Loads the image at a URL once, and shares the bitmap with everyone who asks for it.
#pragma once

#include "base/Callback.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace clips {
class Bitmap;
}

// Nothing is evicted, and a URL that has failed is never tried again.
class BitmapDataCache {
public:
    // Receives an empty Ref after a failure.
    using OnLoaded = Callback<Ref<clips::Bitmap>>;
    // From the image, which is empty after a failure, to the bitmap to keep.
    using Convert = std::function<Ref<clips::Bitmap>(const Ref<clips::Bitmap>&)>;

    static BitmapDataCache& getInstance();

    // The bitmap when it was there already. `onLoaded` runs at once or when loading ends, except when nothing is there
    // and nothing is to be loaded. An `image` in memory is taken in place of loading.
    Ref<clips::Bitmap> acquire(const std::string& url, bool loadIfNotFound = true, const OnLoaded& onLoaded = {},
                               const Convert& convert = {}, const Ref<clips::Bitmap>& image = {});

private:
    struct Entry {
        Ref<clips::Bitmap> bitmap;
        bool loading = false;
        std::vector<OnLoaded> waiting;

        void finish(const Ref<clips::Bitmap>& image, const Convert& convert);
    };

    std::map<std::string, Entry> _entries;
};
