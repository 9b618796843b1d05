// A player's portrait in its tile and frame.
#include "pelmo/map/AvatarHolder.h"

#include "glimmet/elements/GlimImage.h"
#include "pelmo/map/MapArt.h"
#include "pelmo/model/friends/FriendData.h"

namespace {

// In unscaled units: at a scale of 2 the portrait sits 10 from the tile's left and top.
constexpr double PIC_INSET = 5;

} // namespace

AvatarHolder::AvatarHolder(double scale)
    : _scale(scale) {
    _iconHolderBack =
        addImage(MapArt::textureOf(clips::Library::create("link_mail_iconTile"), {"inst_avatar", "inst_frame"}, scale));
    _iconHolderFront = addImage(MapArt::textureOf(clips::Library::create("link_mail_avatarFrame", 1), {}, scale));
}

double AvatarHolder::getHeight() const {
    return _iconHolderBack->pictureSize().y;
}

void AvatarHolder::showPictureOf(const Ref<FriendData>& person) {
    if (!person) return setPic({});
    // The URL counts only while a portrait is shown, so after a load that brought none, the same
    // person is asked for again.
    if (_pic && person->profilePicURL() == _picURL) return;
    _picURL = person->profilePicURL();
    // The URL is captured by value, so an answer that arrives after another person's portrait was
    // requested no longer matches and is dropped.
    const auto show = [this, url = _picURL](const Ref<clips::DisplayObject>& picture) {
        if (url == _picURL) setPic(picture ? GlimUtils::displayObjectToTexture(picture) : Ref<GlimTexture>());
    };
    person->getProfilePic(PIC_SIZE, {this, show});
}

void AvatarHolder::setPic(const Ref<GlimTexture>& texture) {
    if (_pic) GlimUtils::disposeAtlases(removeChild(std::exchange(_pic, {})));
    if (!texture) return;
    _pic = addImage(texture, PIC_INSET * _scale, PIC_INSET * _scale, _scale, _scale);
    // Index 1 puts it over the tile and under the frame, which was added second and moves up to
    // index 2.
    setChildIndex(_pic, 1);
}

void AvatarHolder::cleanup() {
    setPic({});
    GlimUtils::disposeAtlases(this);
}
