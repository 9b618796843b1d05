// The pictures of the top bar's cross-promotions.
#include "pelmo/assets/CrossPromoIcons.h"

#include "base/Immortal.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/texture/GlimTexture.h"
#include "platform/clips/Bitmap.h"
#include "zeph/res/ResLoader.h"

#include <algorithm>
#include <array>

namespace CrossPromoIcons {

namespace {

struct PackagedIcon {
    std::string_view key;
    const char* clip;
    int size;
};

constexpr std::array IconInfo = {PackagedIcon{"generic", "link_crossPromoGeneric", 400}};

struct State {
    // By URL or by key.
    std::map<std::string, Ref<GlimTexture>> icons;
};

void downloadIcon(const std::string& url, const Callback<Ref<GlimTexture>>& callback) {
    const auto onLoaded = [url, done = callback.retained()](const Ref<clips::Bitmap>& bitmap) {
        if (!bitmap) return done(nullptr);
        done(immortal<State>().icons[url] = GlimUtils::anythingToTexture(bitmap));
    };
    ResLoader::getResource(url, ResLoader::BITMAP, onLoaded, false);
}

} // namespace

void retrieveIcon(const std::string& iconURL, const Callback<Ref<GlimTexture>>& callback) {
    auto& icons = immortal<State>().icons;
    if (icons.contains(iconURL)) return callback(icons[iconURL]);
    if (iconURL.starts_with("http")) return downloadIcon(iconURL, callback);
    const auto icon = std::ranges::find(IconInfo, iconURL, &PackagedIcon::key);
    if (icon == IconInfo.end()) return callback(nullptr);
    icons[iconURL] = GlimUtils::anythingToTexture(ClipClass{icon->clip}, {.width = icon->size, .height = icon->size});
    callback(icons[iconURL]);
}

} // namespace CrossPromoIcons
