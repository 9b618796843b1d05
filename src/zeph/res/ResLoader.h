// Fetches one resource by URL, with a cache in memory.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace clips {
class Bitmap;
}

// A URL is "http://", "https://", or "file://" followed by a path. A cached content arrives before the call returns,
// any other on a later turn of the loop; after a failure, which is logged and never cached, the content is empty.
//
//     ResLoader::getResource(url, ResLoader::BITMAP, {this, &Friend::onPicture});
class ResLoader {
public:
    template <class ContentType>
    struct Type {
        using Content = ContentType;
        using OnLoaded = Callback<const Content&>;
    };

    // URL-encoded variables, as an object.
    static constexpr Type<std::optional<Value>> VARS{};
    static constexpr Type<std::optional<Bytes>> BINARY{};
    static constexpr Type<std::optional<std::string>> TEXT{};
    static constexpr Type<Ref<clips::Bitmap>> BITMAP{};

    // The base is put before every URL that does not begin with "http://".
    static void init(const std::string& baseURL);

    template <class Content>
    static void getResource(const std::string& url, Type<Content> type,
                            const typename Type<Content>::OnLoaded& onLoaded, bool cache = true);

    template <class Content>
    static void cacheResource(const std::string& url, Type<Content> type,
                              const typename Type<Content>::Content& content);
    template <class Content>
    static Content getCachedResource(const std::string& url, Type<Content> type);
    // Drops what the cache holds under that URL, as for a picture that nobody shows any more.
    static void forget(const std::string& url);
    static void clearCache();
    // How many contents the cache holds.
    static size_t cachedCount();

    // What is still loading, by URL, oldest first: these requests, and the loads that other readers tell of. A URL
    // loaded twice at once is listed twice.
    static std::vector<std::string> outstanding();
    // A reader of its own, such as a texture's, tells of each load that it starts, and of its end, failed or not.
    static void loadStarted(const std::string& url);
    static void loadEnded(const std::string& url);
};
