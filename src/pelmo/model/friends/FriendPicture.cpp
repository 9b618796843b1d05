// Loading, cropping and caching a friend's picture.
#include "pelmo/model/friends/FriendData.h"

#include "base/Text.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "platform/clips/Picture.h"
#include "zeph/res/ResLoader.h"

namespace {

// That of GameSettings::FacebookGraphURL.
constexpr char FACEBOOK_DOMAIN[] = "social.example";

// Cuts the largest centred square: 200 by 120 gives a side of 120, a left edge of 40 and a top of
// 0. A square picture comes back as the same object, by which onProfileLoaded() knows that nothing
// was cut.
Ref<clips::Bitmap> middleSquare(const Ref<clips::Bitmap>& picture) {
    if (picture->width() == picture->height()) return picture;
    const int side = std::min(picture->width(), picture->height());
    const int left = (picture->width() - side) / 2;
    const int top = (picture->height() - side) / 2;
    const auto square = make<clips::Bitmap>(side, side, picture->transparent());
    square->copyPixels(*picture, square->rect().translated({static_cast<double>(left), static_cast<double>(top)}), {});
    return square;
}

// Makes a new node at each call, so several places can show one bitmap. The width sets both
// scales: size 50 for a bitmap 200 wide gives 0.25.
Ref<clips::DisplayObject> nodeOf(const Ref<clips::Bitmap>& bitmap, int size) {
    if (!bitmap) return {};
    const auto node = make<clips::Picture>(bitmap);
    node->setScaleX(static_cast<double>(size) / bitmap->width());
    node->setScaleY(node->scaleX());
    return node;
}

} // namespace

void FriendData::setProfilePic(std::string url) {
    if (url.empty() && !_fbuid.empty()) url = GameSettings::FacebookGraphURL + _fbuid + "/picture";
    if (Text::contains(url, FACEBOOK_DOMAIN) && !Text::contains(url, "?")) {
        const std::string& size =
            isSelf() ? GameSettings::FacebookProfilePicSize : GameSettings::FacebookFriendProfilePicSize;
        if (!size.empty()) url += "?type=" + size;
    }
    // updateSelf() comes here at every call, so an unchanged address must not throw away the
    // loaded picture.
    if (url == _profilePicURL) return;
    // Must come before the new address is stored, as it forgets the loader's copy by the old one.
    forgetPicture();
    _profilePicURL = std::move(url);
    if (GameSettings::PreloadProfilePic) loadProfilePicture();
}

void FriendData::forgetPicture() {
    _profileBitmap.reset();
    if (_profilePicURL.starts_with("http")) ResLoader::forget(_profilePicURL);
    _profilePicURL.clear();
}

void FriendData::getProfilePic(int size, const OnPicture& onPicAvailable) {
    if (_profileBitmap || !hasProfilePic()) return onPicAvailable(nodeOf(_profileBitmap, size));
    _waitingForPicture.emplace_back(size, onPicAvailable);
    loadProfilePicture();
}

void FriendData::loadProfilePicture() {
    // One load runs at a time. Later callers return here and are answered from the waiting list by
    // finishLoad().
    if (std::exchange(_loading, true)) return;
    if (!_profilePicURL.starts_with("http")) {
        if (!_npc) _profilePicURL.clear();
        return onProfileLoaded({});
    }
    // That domain is a reserved one, where no server can answer.
    if (Text::contains(_profilePicURL, FACEBOOK_DOMAIN)) return onProfileLoaded({});
    const auto arrive = [self = Ref<FriendData>(this), url = _profilePicURL](const Ref<clips::Bitmap>& picture) {
        if (url == self->_profilePicURL) return self->onProfileLoaded(picture);
        // The address changed meanwhile, so this is the wrong picture, and nobody keeps it.
        ResLoader::forget(url);
        // Without this reset the next call would return at once, and those who wait would get no
        // answer.
        self->_loading = false;
        self->loadProfilePicture();
    };
    ResLoader::getResource(_profilePicURL, ResLoader::BITMAP, arrive);
}

void FriendData::onProfileLoaded(const Ref<clips::Bitmap>& picture) {
    if (!picture) {
        if (!GameSettings::CacheProfilePic) return finishLoad({});
        return GameAssets::getBitmapAsset(cacheName(), {this, &FriendData::finishLoad});
    }
    const auto square = middleSquare(picture);
    if (square != picture) ResLoader::cacheResource(_profilePicURL, ResLoader::BITMAP, square);
    if (GameSettings::CacheProfilePic && isSelf()) GameAssets::cacheAsset(cacheName(), *square);
    finishLoad(square);
}

void FriendData::finishLoad(const Ref<clips::Bitmap>& picture) {
    _loading = false;
    _profileBitmap = picture;
    // The list is emptied before the callbacks run, so one that asks for another picture does not
    // change the list being walked.
    for (const auto& [size, callback] : std::exchange(_waitingForPicture, {})) callback(nodeOf(picture, size));
}

// The id comes from outside, and must not reach into another folder.
std::string FriendData::cacheName() const {
    std::string name = "profile" + _zezeID;
    // The percent sign goes first, or it would escape the later escapes again: "a/b" becomes
    // "a%2Fb", not "a%252Fb".
    for (const auto& [unsafe, escaped] : {std::pair{"%", "%25"}, {"/", "%2F"}, {"\\", "%5C"}, {"..", "%2E%2E"}}) {
        name = Text::replaceAll(name, unsafe, escaped);
    }
    // Done apart because a zero character would end the C strings of the table above.
    return Text::replaceAll(name, std::string(1, '\0'), "%00");
}
