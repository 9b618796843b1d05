// The pictures of stickers: one texture for each file, shared by all who show it.
#include "pelmo/screens/collections/StickerTextures.h"

#include "base/Immortal.h"
#include "glimmet/GlimUtils.h"
#include "messages/proto/collections.pb.h"
#include "pelmo/core/GameAssets.h"

#include <algorithm>
#include <map>

namespace Collections {
namespace {

// Keeps a counted cache of textures by image name. The first request loads the picture and later
// ones only raise the count; each disposal lowers it, and the last one disposes the atlas and
// drops the entry.
constexpr int PICTURE_PIXELS = 256;

struct CachedTexture {
    Ref<GlimTexture> texture;
    int referenceCount = 0;
};

std::map<std::string, CachedTexture>& collectionTextureCache() {
    return immortal<std::map<std::string, CachedTexture>>();
}

// The name comes from the server, and may not lead out of the folder.
std::string urlOf(const std::string& image) {
    const std::filesystem::path name = image;
    // Whole path components are compared, so "a/../b.png" is refused while "a..b.png" passes.
    if (name.empty() || name.is_absolute() || std::count(name.begin(), name.end(), "..") > 0) return {};
    return GameAssets::localAssetFilenameToURL("textures/" + image);
}

} // namespace

Ref<GlimTexture> getCollectionItemTexture(const msg::CollectionItem& item) {
    auto& cache = collectionTextureCache();
    if (!cache.contains(item.image())) {
        const std::string url = urlOf(item.image());
        // Leaving before the cache is touched means that a missing file gets no entry, and a
        // request after its download tries again.
        if (url.empty()) return nullptr;
        cache[item.image()].texture = GlimUtils::anythingToTexture(url, {.width = PICTURE_PIXELS,
                                                                         .height = PICTURE_PIXELS,
                                                                         .pixelDensity = GlimUtils::ScreenPixelDensity,
                                                                         .centered = true});
    }
    CachedTexture& entry = cache[item.image()];
    ++entry.referenceCount;
    return entry.texture;
}

void disposeCollectionItemTexture(const msg::CollectionItem& item) {
    auto& cache = collectionTextureCache();
    const auto entry = cache.find(item.image());
    // With two users the first call lowers the count to 1 and stops here, and the second reaches 0
    // and goes on. A name without an entry is ignored.
    if (entry == cache.end() || --entry->second.referenceCount > 0) return;
    entry->second.texture->atlas()->dispose();
    cache.erase(entry);
}

double getCollectionItemTextureScale() {
    // At density 2 the 256 pixels measure 128 units and the scale is 1; at density 1 they measure
    // 256 and it is 0.5.
    return GlimUtils::ScreenPixelDensity / 2;
}

} // namespace Collections
