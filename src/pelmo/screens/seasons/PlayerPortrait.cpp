// The player's own picture on the season dashboard: at rest in the panel, or sliding in at an edge of the tier list.
#include "pelmo/screens/seasons/PlayerPortrait.h"

#include "glimmet/GlimUtils.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/model/friends/FriendData.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/ui/dialogs/DialogComponents.h"
#include "platform/clips/MovieClip.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Builds a portrait from a tile, a frame and a picture that may come later, and wraps one in an
// icon that slides at the list's edge. The picture goes between tile and frame, under whatever
// mask was set meanwhile. The icon reads its places from the dialog's clip, so the dialog must
// have read its layout first. Showing or hiding it then moves only the portrait, behind a fixed
// window.
constexpr int PICTURE_SIZE = 50;
constexpr double PICTURE_INSET = 5;
constexpr double SLIDE_DISTANCE = 75;
constexpr double SLIDE_SECONDS = 0.3;
constexpr double SHADE_WIDEN = 1.1;
constexpr double SHADE_SHIFT = 2;
constexpr double SHADE_RISE = 1;

} // namespace

PlayerPortrait::PlayerPortrait() {
    addImage(GlimUtils::displayObjectToTexture(ClipLayout::createClip("link_mail_iconTile")))->setInteractive(true);
    addImage(GlimUtils::displayObjectToTexture(ClipLayout::createClip("link_mail_avatarFrame")));
    if (const auto self = FriendsList::getSelfData())
        self->getProfilePic(PICTURE_SIZE, {this, &PlayerPortrait::onPicture});
}

void PlayerPortrait::onPicture(const Ref<clips::DisplayObject>& picture) {
    // The constructor adds two images, so an empty container means that cleanup() has run. A
    // picture added after that would bring a texture that the cleanup has missed.
    const bool cleanedUp = numChildren() == 0;
    if (!picture || cleanedUp) return;
    const auto image = addImage(GlimUtils::displayObjectToTexture(picture), PICTURE_INSET, PICTURE_INSET);
    image->setMask(_mask);
    // The picture is added last, at index 2. Moving it to 1 puts it over the tile at 0 and pushes
    // the frame up to 2, so the frame covers its edges.
    setChildIndex(image, 1);
}

// Masks the images that are there now and keeps the mask for onPicture, so it does not matter
// which of the two comes first.
void PlayerPortrait::setMask(const Ref<GlimImage>& mask) {
    _mask = mask;
    GlimUtils::applyMask(this, mask);
}

void PlayerPortrait::cleanup() {
    // The atlases must go first, while the children that lead to them are still attached.
    GlimUtils::disposeAtlases(this);
    removeChildren();
}

// ---- At an edge of the list

ProfileSlideIcon::ProfileSlideIcon(DialogComponents& dialog, const std::string& edge, Direction direction) {
    const auto place = [&](const std::string& part) {
        // With the edge "low", the part "inst_hit_" is looked up as
        // "inst_avatarBtns.inst_hit_low".
        return dialog.getElementBounds("inst_avatarBtns." + part + edge);
    };
    setInteractive(false);

    // A little wider than its place, and a little off it, to cover the portrait's frame.
    const Rect shade = place("inst_avatarShade_");
    const double shadeRise = direction == Direction::Down ? SHADE_RISE : 0;
    _shade = addImage(dialog.prepareComponent("link_avatarShade"), shade.x - SHADE_SHIFT, shade.y - shadeRise);
    _shade->setScaleX(SHADE_WIDEN);
    _shade->setInteractive(true);
    _shade->setVisible(false);

    const Rect window = place("inst_hit_");
    const auto mask = addImage(Textures::SquareMask, window.x, window.y);
    // Stretches the square to the window: a window 100 wide over a 50 pixel picture gives a scale
    // of 2.
    mask->setScale(window.width / mask->pictureSize().x, window.height / mask->pictureSize().y);
    mask->setVisible(false);

    const Rect shown = place("inst_avatar_");
    _shownY = shown.y;
    // The portrait waits on the side it comes from. Shown at 200, it hides at 125 when it slides
    // down, and at 275 when it slides up.
    _hiddenY = shown.y + (direction == Direction::Down ? -SLIDE_DISTANCE : SLIDE_DISTANCE);
    _portrait = addChild(make<PlayerPortrait>());
    _portrait->setName("inst_avatar_" + edge);
    _portrait->setPosition(shown.x, _hiddenY);
    _portrait->setMask(mask);
    _portrait->setVisible(false);
}

void ProfileSlideIcon::setShown(bool shown) {
    // The dashboard calls this at every selection, so an unchanged state must not start the slide
    // again.
    if (std::exchange(_shown, shown) == shown) return;
    if (const auto running = _slide.lock()) running->terminate();
    setInteractive(shown);
    _shade->setVisible(shown);
    // Visible in both directions, so that the way out is seen too. On arrival `_shown` decides
    // whether it stays.
    _portrait->setVisible(true);
    const Callback<> onArrival{this, [this] { _portrait->setVisible(_shown); }};
    _slide = GenericEaser::ease(_portrait, SLIDE_SECONDS, GenericEaser::LINEAR, onArrival)
                 ->addProp("y", shown ? _hiddenY : _shownY, shown ? _shownY : _hiddenY);
}
