/*
 * Keeps one atlas for each key, so that asking again for the same image gives the same atlas until
 * it is disposed of. keyOf turns the image or the custom key into a string, and a key that is not
 * yet known has its atlas made and stored. Disposing takes the atlas out of the map first, so the
 * next request makes a new one.
 */
#include "glimmet/texture/DisposableTextureCache.h"

#include "platform/clips/Bitmap.h"
#include "platform/clips/Library.h"

#include <fmt/format.h>

namespace {

// An address is a sound key, because the cached atlas keeps its object alive.
struct KeyMaker {
    // Each kind has its own prefix: a URL and a class both called "hero" become "url hero" and
    // "class hero", and do not share an atlas.
    template <class T>
    std::string operator()(const Ref<T>& object) const {
        return fmt::format("object {}", fmt::ptr(object.get()));
    }
    std::string operator()(const std::string& url) const { return "url " + url; }
    std::string operator()(const ClipClass& clipClass) const { return "class " + clipClass.name; }
    std::string operator()(const std::function<Ref<clips::Bitmap>()>&) const {
        // Two std::function objects cannot be compared, so nothing in the image could serve as a
        // key.
        throw std::invalid_argument("a builder function needs a custom key");
    }
};

// A custom key decides alone: another image under a key already in use gets the atlas of the
// first.
std::string keyOf(const TextureImage& image, const std::string& customKey) {
    return customKey.empty() ? std::visit(KeyMaker(), image) : "key " + customKey;
}

} // namespace

Ref<GlimTextureAtlas> DisposableTextureCache::anythingToTextureAtlas(const TextureImage& image,
                                                                     const std::string& customKey) {
    const std::string key = keyOf(image, customKey);
    if (const auto found = _atlases.find(key); found != _atlases.end()) return found->second;
    const auto* clipClass = std::get_if<ClipClass>(&image);
    const auto texture = clipClass ? GlimUtils::displayObjectToTexture(clips::Library::create(clipClass->name))
                                   : GlimUtils::anythingToTexture(image);
    return _atlases[key] = texture->atlas();
}

Ref<GlimTexture> DisposableTextureCache::anythingToTexture(const TextureImage& image, const std::string& customKey) {
    return anythingToTextureAtlas(image, customKey)->getTexture("default");
}

void DisposableTextureCache::disposeOf(const TextureImage& image, const std::string& customKey) {
    // Extracting an unknown key gives an empty node, so nothing happens then.
    if (const auto entry = _atlases.extract(keyOf(image, customKey))) entry.mapped()->dispose();
}

void DisposableTextureCache::disposeAll() {
    for (const auto& [key, atlas] : std::exchange(_atlases, {})) atlas->dispose();
}
