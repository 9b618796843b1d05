// The bar along the bottom of the map, with the settings button and two rows of icons.
#include "pelmo/topbar/footer/MapFooter.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimTarget.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AccountScreens.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/StripIcon.h"
#include "pelmo/ui/dialogs/BlurOverlays.h"
#include "pelmo/ui/widgets/ButtonBase.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Builds the bar below the edge of the screen, slides it up just above the map in the map's layer,
// and slides it down and off the layer again. Two rows hold the icons: the left one grows
// rightwards from the settings button, the right one leftwards from the screen's edge. addIcon and
// removeIcon change the rows, and layoutIcons then places the icons anew and tells listeners.
// roomBetweenRows and iconsAtRest work out from the same rows what is free and what is covered.
constexpr double SLIDE_SECONDS = 0.5;
// This is where the bar's top goes, so whatever sticks out above it by up to 50 is out of sight
// too.
constexpr double HIDDEN_Y = AppBase::ScreenHeight + 50;
// Serves twice: as the side of the target under the settings button, and as the distance from the
// button's place to the start of the left row.
constexpr double SETTINGS_SIDE = 70;

void openSettings() {
    NotificationStrip::instance()->disable(1);
    NotificationStrip::sendClickEvent("settings");
    AccountScreens::port().showSettings();
}

Ref<GlimElement> makeSettingsButton() {
    const auto texture = GlimUtils::displayObjectToTexture(clips::Library::create("lowerHUD_settingsBtn"));
    const auto button =
        make<ButtonBase>(make<GlimImage>(texture), Callback<>(&openSettings), ButtonBaseOptions{.offsetY = 2});
    button->setName("settings");
    button->addChildAt(make<GlimTarget>(SETTINGS_SIDE, SETTINGS_SIDE), 0);
    return button;
}

// Callers pass an index within the row. The rows are filled only by addIcon, so the cast finds a
// StripIcon.
Ref<StripIcon> iconAt(const Ref<GlimElementContainer>& row, int index) {
    return row->getChildAt(index).as<StripIcon>();
}

// The pictures that an icon shows, its label and badges among them, in its own space: as it stands at rest, whatever
// hop or jiggle it is in.
Rect picturesOf(const Ref<GlimElement>& element, const Ref<GlimElement>& icon) {
    // An unseen element counts as empty together with all it holds, so a hidden badge takes no
    // room.
    if (!element->visible()) return {};
    if (const auto image = element.as<GlimImage>()) return image->getBounds(icon);
    Rect box;
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) box = box.united(picturesOf(child, icon));
    }
    return box;
}

} // namespace

MapFooter::MapFooter() {
    const auto clip = clips::Library::create("link_mapFooter", Platform::isSmallDevice() ? "phone" : "tablet");
    const auto place = clip->part("inst_settings");
    // Taken out before the clip is drawn to a texture, or its picture would become part of the
    // panel under the real button. Only its coordinates are used from here on.
    place->removeFromParent();

    const auto footer = _group.container = make<GlimElementContainer>();
    footer->setName("footer");
    footer->setPosition(AppBase::VisibleOffset, HIDDEN_Y);
    _panel = footer->addChild(make<GlimImage>(GlimUtils::displayObjectToTexture(clip)));
    // Only the panel is stretched, so the icons keep their shape: a picture 1000 wide on a visible
    // width of 1250 gets a scale of 1.25. Its height stays as drawn.
    _panel->setScaleX(AppBase::VisibleWidth / _panel->pictureSize().x);
    _height = _panel->pictureSize().y;

    _settingsButton = footer->addChild(makeSettingsButton());
    _settingsButton->setPosition(place->x() + _settingsButton->offsetX(), place->y() + _settingsButton->offsetY());
    _iconContainerLeft = footer->addChild(make<GlimElementContainer>());
    _iconContainerLeft->setX(place->x() + SETTINGS_SIDE);
    _iconContainerRight = footer->addChild(make<GlimElementContainer>());
    _iconContainerRight->setX(AppBase::VisibleWidth);
}

// Follows a change of the visible width. The left row hangs on the settings button and need not
// move, and the icons' places count from their row, so no new layout is needed. The y is left
// alone, so a slide under way is not disturbed.
void MapFooter::refit() {
    container()->setX(AppBase::VisibleOffset);
    _panel->setScaleX(AppBase::VisibleWidth / _panel->pictureSize().x);
    _iconContainerRight->setX(AppBase::VisibleWidth);
}

// Returns true only if the bar starts to come up. For a map without a layer it does nothing, and a
// bar that already shows is only put in the right order again.
bool MapFooter::showAbove(const Ref<GlimElement>& map) {
    if (!map || !map->parent()) return false;
    GlimElementContainer& layer = *map->parent();
    // Moved rather than added again: leaving the stage would end its slides.
    if (container()->parent() != &layer) layer.addChild(container());
    const int mapIndex = layer.getChildIndex(map);
    // Taking the bar out from below the map moves the map down by one. With the bar at 1 and the
    // map at 4, the map drops to 3 and the bar goes to 4; with the bar at 6, the map stays at 4
    // and the bar goes to 5. Either way it ends up directly above the map.
    layer.setChildIndex(container(), layer.getChildIndex(container()) < mapIndex ? mapIndex : mapIndex + 1);
    if (std::exchange(_group.showing, true)) return false;

    layoutIcons();
    container()->setVisible(true);
    // At rest the bar's lower edge meets the screen's: with a screen height of 800 and a bar of
    // 90, its top stands at 710.
    _group.slideTo(AppBase::ScreenHeight - _height, SLIDE_SECONDS, GenericEaser::DEACCEL, {});
    setTakesTaps(true);
    SoundEffects::play(SoundEffects::NotificationStripSlide);
    return true;
}

bool MapFooter::hide() {
    if (!std::exchange(_group.showing, false)) return false;
    // Under a dialog's backdrop, as the hole's, the picture of the map keeps it when it is taken anew.
    BlurOverlays::markGoneBeneath(container(), AppBase::ScreenHeight - _height);
    // The bar leaves its layer only when the slide ends, which is why showAbove may have to add it
    // again.
    _group.slideTo(HIDDEN_Y, SLIDE_SECONDS, GenericEaser::ACCEL, {container(), &GlimElement::removeFromParent});
    // Taps end as the slide begins, so an icon on its way down cannot be hit.
    setTakesTaps(false);
    SoundEffects::play(SoundEffects::NotificationStripSlide);
    return true;
}

void MapFooter::setTakesTaps(bool takesTaps) {
    _settingsButton->setInteractive(takesTaps);
    _iconContainerLeft->setInteractive(takesTaps);
    _iconContainerRight->setInteractive(takesTaps);
}

void MapFooter::layoutIcons() {
    // `x` is the edge of the room used so far. With spacings of 30 and 40 and no offset, the first
    // icon stands at 30 and ends its room at 70, and the second stands at 100. An icon that is
    // unseen or sliding out keeps its room while it is in the row.
    double x = 0;
    for (int index = 0; index < _iconContainerLeft->numChildren(); ++index) {
        const auto icon = iconAt(_iconContainerLeft, index);
        x += icon->leftSpacing();
        icon->setX(x + icon->iconOffset().x);
        x += icon->rightSpacing();
    }
    x = 0;
    for (int index = 0; index < _iconContainerRight->numChildren(); ++index) {
        const auto icon = iconAt(_iconContainerRight, index);
        // The mirror image, counted down from the right edge and with the right spacing first: the
        // same two icons stand at -40 and -110.
        x -= icon->rightSpacing();
        icon->setX(x - icon->iconOffset().x);
        x -= icon->leftSpacing();
    }
    // Sent after the icons have their places, so that a listener can measure the new room. It goes
    // out at each layout, even if nothing moved.
    TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::FOOTER_ROWS_CHANGED));
}

void MapFooter::addIcon(const Ref<StripIcon>& icon, int zIndex, const Callback<>& onComplete) {
    const auto& row = icon->isRight() ? _iconContainerRight : _iconContainerLeft;
    const int count = row->numChildren();
    if (!icon->parent()) {
        // With no index the icon goes to the end, but in front of a last icon that is marked
        // StaysLast.
        const int end = count > 0 && iconAt(row, count - 1)->StaysLast ? count - 1 : count;
        // The index may have been taken before other icons left, so it is held to the row: 3 in a
        // row of two becomes 2.
        row->addChildAt(icon, zIndex < 0 ? end : std::min(zIndex, count));
    } else if (zIndex >= 0) {
        // An icon that is still in the row is moved, not added again, so the highest index is one
        // less than the count.
        row->setChildIndex(icon, std::min(zIndex, count - 1));
    }
    icon->setEnabled(true);
    // An icon that already shows does not slide again, but its callback still runs, so a caller
    // that waits for it is not left hanging.
    if (icon->isShowing()) return onComplete();
    // The layout comes first, so that the icon rises at its final x and its neighbours have made
    // room.
    layoutIcons();
    icon->slideIn(_height - icon->iconOffset().y, onComplete);
}

void MapFooter::removeIcon(const Ref<StripIcon>& icon, const Callback<>& onRemoved) {
    // In this case onRemoved is not called. A caller that counts on it has to test isShowing
    // first, as FooterIcons::showVariant does.
    if (!icon || !icon->isShowing()) return;
    // The slide ends after this call has returned, hence the retained copy of the callback. It
    // runs before the layout, so that a successor it adds at the same index is counted and the gap
    // does not close in between.
    icon->slideOut({this, [this, done = onRemoved.retained()] {
                        done();
                        layoutIcons();
                    }});
}

std::pair<double, double> MapFooter::roomBetweenRows() const {
    // An icon's label or badge may reach past the room that its row gives it.
    const auto reach = [](const Ref<StripIcon>& icon) {
        Rect box;
        for (const auto& child : icon->children()) box = box.united(picturesOf(child, icon));
        return std::pair{icon->x() + box.x, icon->x() + box.right()};
    };
    double left = _iconContainerLeft->x();
    double leftPictures = left;
    for (int index = 0; index < _iconContainerLeft->numChildren(); ++index) {
        const auto icon = iconAt(_iconContainerLeft, index);
        left += icon->leftSpacing() + icon->rightSpacing();
        leftPictures = std::max(leftPictures, _iconContainerLeft->x() + reach(icon).second);
    }
    double right = _iconContainerRight->x();
    double rightPictures = right;
    for (int index = 0; index < _iconContainerRight->numChildren(); ++index) {
        const auto icon = iconAt(_iconContainerRight, index);
        right -= icon->leftSpacing() + icon->rightSpacing();
        rightPictures = std::min(rightPictures, _iconContainerRight->x() + reach(icon).first);
    }
    // Each side takes the stricter of two limits, the room by spacing and the reach of the
    // pictures. If the left row's spacing ends at 170 and a label reaches 185, the free room
    // starts at 185; if the right row's spacing ends at 890 and a badge starts at 880, it ends at
    // 880.
    return {std::max(left, leftPictures), std::min(right, rightPictures)};
}

std::vector<Rect> MapFooter::iconsAtRest() const {
    std::vector<Rect> icons;
    const Rect settings = picturesOf(_settingsButton, container());
    if (!settings.isEmpty()) icons.push_back(settings);
    for (const auto& row : {_iconContainerLeft, _iconContainerRight}) {
        for (int index = 0; index < row->numChildren(); ++index) {
            const auto icon = iconAt(row, index);
            // An icon that does not show is left out here, while roomBetweenRows still counts its
            // spacing as long as it is in the row.
            if (!icon || !icon->isShowing()) continue;
            const Rect box = icon->picturesAtRest();
            // Moved by the row's position, so that the box is in the footer's space like that of
            // the settings button.
            if (!box.isEmpty()) icons.push_back(box.translated(row->position()));
        }
    }
    return icons;
}

double MapFooter::rowStart(const StripIcon& icon) const {
    return (icon.isRight() ? _iconContainerRight : _iconContainerLeft)->x();
}
