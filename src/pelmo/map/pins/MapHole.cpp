// The pin of one hole on the world map: its looks and its taps.
#include "pelmo/map/pins/MapHole.h"

#include "base/Numbers.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/effects/Background.h"
#include "pelmo/effects/Shake.h"
#include "pelmo/map/AvatarHolder.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/MapArt.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/courses/CourseDialogs.h"
#include "pelmo/map/pins/PinArt.h"
#include "pelmo/map/pins/PinGlow.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/topbar/MapDialogManager.h"
#include "platform/Random.h"
#include "platform/clips/TextField.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>
#include <cmath>

namespace {

// Areas are relative to the pin's origin, given as left, top, width and height: this one spans -60
// to 80 across and -90 to 40 down.
constexpr Rect TAP_AREA{-60, -90, 140, 130};
// Extends the tap area upwards, to -135, for the large flag. It is switched on just while the
// player is at the hole.
constexpr Rect BIG_FLAG_AREA{-10, -135, 110, 60};
// A width and a height, not a place.
constexpr Point FRIENDS_AREA{50, 30};
constexpr Point SMALL_FLAG_PLACE{-4, 0};
constexpr Point LARGE_FLAG_PLACE{-5.5, -1};
// Degrees to either side. Each pin draws its tilt once, at construction, as 7.5 less 15 times a
// random number: 0.25 gives 3.75. Rebuilding reuses it, so the flag doesn't jump.
constexpr double MAX_TILT = 7.5;
constexpr double GLOWING_SCALE = 1.1;
constexpr double FLAG_FADE_TIME = 0.1;
constexpr double FLAG_RESIZE_TIME = 0.5;
constexpr double PRESS_BOUNCE = 1.1;

int storedStars(int holeId) {
    // The result indexes the star pictures, so a stored value out of range is brought back within
    // it.
    return std::clamp(PlayerItems::getHoleStars(holeId), 0, HoleDescriptor::NUM_STARS_PER_HOLE);
}

// Holes beyond the current one are locked. The current one is too when it is the first of its
// course and the board reports that the next course was just unlocked.
bool startsLocked(const HoleDescriptor& hole) {
    if (Map::UnlockAll) return false;
    const int current = PlayerItems::getCurrentHoleID();
    // A course that the last win has opened waits for its welcome and the unlock animation.
    const auto& board = TolvanePelmo::CurrentBoard;
    const bool justOpened = hole.number() == 1 && hole.id() == current && board && board->PlayerUnlockedNextCourse;
    return hole.id() > current || justOpened;
}

} // namespace

// The initialisers for stars and questables call id(), which reads the hole, so the hole must be
// declared before them in the class.
MapHole::MapHole(Ref<HoleDescriptor> holeData)
    : _hole(std::move(holeData))
    , _art(PinArt::shared())
    , _stars(storedStars(id()))
    , _holeLocked(startsLocked(*_hole))
    , _flagTilt(MAX_TILT - 2 * MAX_TILT * platform::Random::next())
    , _questables(CollectionScreens::port().getQuestablesByHole(id())) {
    setPosition(_hole->x, _hole->y);
    // Made before rebuild, which switches its visibility.
    _bigFlagTarget = addTapTarget(BIG_FLAG_AREA);
    addTapTarget(TAP_AREA)->setName("hole" + std::to_string(id()));
    _pinLayer = addChild(make<GlimElementContainer>());
    // The artwork ignores the mouse, so presses reach the invisible targets beneath it.
    _pinLayer->setInteractive(false);
    rebuild(_holeLocked, false, false);

    if (_questables.empty()) return;
    const auto icon = addChild(make<GlimImage>(_art->questablesIcon));
    icon->setName("questables");
    icon->setPosition(_art->questablesPosition);
    keep(icon->addEventListener(MouseEvent::CLICK, {this, &MapHole::onQuestablesTap}));
}

MapHole::~MapHole() = default;

Point MapHole::getPlayerAvatarPosition() {
    return PinArt::shared()->avatarPosition;
}

Point MapHole::getFriendsAvatarPosition() {
    return PinArt::shared()->friendsPosition;
}

int MapHole::id() const {
    return _hole->id();
}

bool MapHole::shouldEnable() const {
    if (Map::UnlockAll) return true;
    return PlayerItems::isHoleOpenToPlay(*_hole);
}

// Uses just each image's own transform. The tilt of the flag and the scale of the pin layer are
// left out, so the result stays put while those change.
Rect MapHole::getFlagBounds() const {
    const auto boundsOf = [](const Ref<GlimImage>& image) {
        return image->texture()->getBounds(image->getLocalTransform());
    };
    const Rect bounds = boundsOf(_flagImage).united(boundsOf(_baseImage));
    return _starsImage ? bounds.united(boundsOf(_starsImage)) : bounds;
}

// The area the pin takes on screen, with layer scale and tilt. The flag is measured at the full
// press bounce of 1.1 instead of its present scale, so the bounds already have room for a bounce
// and don't change during one.
Rect MapHole::getShownBounds() const {
    const Matrix layer = _pinLayer->getLocalTransform();
    const Matrix flag = layer * Matrix::translation(_flagLayer->x(), _flagLayer->y()) *
                        Matrix::rotation(toRadians(_flagLayer->rotation())) *
                        Matrix::scaling(PRESS_BOUNCE, PRESS_BOUNCE) * _flagImage->getLocalTransform();
    return _flagImage->texture()->getBounds(flag).united(getPedestalBounds());
}

Rect MapHole::getPedestalBounds() const {
    const Matrix layer = _pinLayer->getLocalTransform();
    Rect bounds = _baseImage->texture()->getBounds(layer * _baseImage->getLocalTransform());
    // A locked pin has no stars image.
    if (_starsImage)
        bounds = bounds.united(_starsImage->texture()->getBounds(layer * _starsImage->getLocalTransform()));
    return bounds;
}

void MapHole::cleanup() {
    // The bounce is taken out of the member before it is ended, so the pin no longer refers to it.
    if (const auto bounce = std::exchange(_flagBounce, {})) bounce->terminate();
    removeFriends();
    stopGlow();
    removeFromParent();
}

// ---- Looks

void MapHole::rebuild(bool locked, bool fadeIn, bool dontRotate) {
    // This also takes out the friends' picture and the glows, which is why they are dealt with
    // again further down.
    _pinLayer->removeChildren();
    // Locked wins over the player being here. The player's base is used just for an open hole.
    _baseImage = _pinLayer->addImage(locked ? _art->lockedBase : _playerHere ? _art->playerBase : _art->base);
    _starsImage = locked ? Ref<GlimImage>() : _pinLayer->addImage(_art->stars[_stars]);

    _flagLayer = _pinLayer->addChild(make<GlimElementContainer>());
    if (!dontRotate) _flagLayer->setRotation(_flagTilt);
    _flagImage = _flagLayer->addImage(locked ? _art->miniFlag : drawFlag());
    _flagImage->setPosition(_playerHere ? LARGE_FLAG_PLACE : SMALL_FLAG_PLACE);
    if (fadeIn) GenericEaser::ease(_flagImage, FLAG_FADE_TIME)->addProp("alpha", 0, 1);

    _bigFlagTarget->setVisible(_playerHere);
    // The holder outlives the rebuild in its member and is put back, now on top of the new flag.
    if (_friends) _pinLayer->addChild(_friends);
    // The old glows have left with the old children, but their members are still set, and
    // startGlow would take them as present. Clearing them first makes it build new ones.
    stopGlow();
    if (_playerHere) startGlow();
}

// A full set of stars gives the gold flag, which has no separate looks for player and open. The
// number is written before the flag is turned into a texture, and the pin scale is built into that
// texture.
Ref<GlimTexture> MapHole::drawFlag() const {
    const auto flag = _stars == HoleDescriptor::NUM_STARS_PER_HOLE
                          ? clips::Library::create("msf_link_bigFlag_gold")
                          : clips::Library::create("msf_link_bigFlag", _playerHere ? "player" : "open");
    Util::setText(flag->field("inst_bigFlag.inst_holeNum"), std::to_string(_hole->displayNumber()));
    return MapArt::textureOf(flag, {}, _playerHere ? LARGE_PIN_SCALE : SMALL_PIN_SCALE);
}

// Changes the picture but not the stored count, so the next rebuild shows the pin's own stars
// again. The count must be a valid index of the star pictures.
void MapHole::showStars(int count) {
    if (_starsImage) _starsImage->setTexture(_art->stars[count]);
}

void MapHole::unlockHole(bool fadeIn, bool dontRotate) {
    _enabled = true;
    rebuild(false, fadeIn, dontRotate);
}

void MapHole::updateHole() {
    const int stars = storedStars(id());
    // Redraws if the stars have gone up, or if the hole is not yet enabled and progress has
    // unlocked it. Going from 2 to 3 stars redraws; an enabled hole with 2 shown and 2 stored is
    // left alone, as is one with fewer stored.
    if (stars <= _stars && (_enabled || !PlayerItems::isHoleUnlockedByProgress(id()))) return;
    _stars = stars;
    unlockHole();
}

void MapHole::setPlayerAtHole(bool playerIsAtThisHole, bool fadeIn, bool dontRotate) {
    if (!shouldEnable() || playerIsAtThisHole == _playerHere || _holeLocked) return;
    _playerHere = playerIsAtThisHole;
    _stars = storedStars(id());
    // The size of the small flag as a share of the large one, used so that the two textures meet
    // at the same visible size.
    constexpr double SHRUNK = SMALL_PIN_SCALE / LARGE_PIN_SCALE;
    if (_playerHere) {
        unlockHole(fadeIn, dontRotate);
        // On arrival the large flag is built first and shrunk to look like the small one, and then
        // it grows to full size.
        _flagLayer->setScale(SHRUNK);
        GenericEaser::scaleTo(_flagLayer, 1, 1, FLAG_RESIZE_TIME, GenericEaser::BOUNCE);
    } else {
        stopGlow();
        // On leaving, the order is reversed: the large flag shrinks, and the small one replaces it
        // at the end. The player flag is already false by then, so the rebuild draws the ordinary
        // pin.
        GenericEaser::scaleTo(_flagLayer, SHRUNK, SHRUNK, FLAG_RESIZE_TIME, GenericEaser::BOUNCE,
                              {this, [this, fadeIn, dontRotate] { unlockHole(fadeIn, dontRotate); }});
    }
}

void MapHole::startGlow() {
    // Set before the early return, so the pin is enlarged even if the glows are already there.
    _pinLayer->setScale(GLOWING_SCALE);
    if (_glow) return;
    // Index 1 places the glow right above the base and beneath the stars. The flag's glow goes to
    // index 0 of its own layer, behind the flag.
    _glow = _pinLayer->addChildAt(make<PinGlow>(PinGlow::Kind::Base, _art->glow), 1);
    _flagGlow = _flagLayer->addChildAt(make<PinGlow>(PinGlow::Kind::Flag, _art->glow), 0);
}

void MapHole::stopGlow() {
    _pinLayer->setScale(1);
    if (!_glow) return;
    std::exchange(_glow, {})->removeFromParent();
    std::exchange(_flagGlow, {})->removeFromParent();
}

// ---- Taps

Ref<GlimElement> MapHole::addTapTarget(const Rect& area) {
    const auto target = addChild(make<GlimRect>(area.width, area.height, 0));
    target->setPosition(area.x, area.y);
    // Fully transparent: the rectangle exists for its area, not its looks.
    target->setAlpha(0);
    keep(target->addEventListener(MouseEvent::MOUSE_DOWN, {this, &MapHole::onMouseDown}));
    keep(target->addEventListener(MouseEvent::MOUSE_UP, {this, &MapHole::onMouseUp}));
    return target;
}

void MapHole::onMouseDown(const MouseEvent& event) {
    // A press during a running bounce is not recorded, so its release does nothing. This keeps
    // quick double taps from counting twice.
    if (_uiLocked || _flagBounce) return;
    _pressY = event.stageY();
    _flagBounce = GenericEaser::scaleBounce(_flagLayer, PRESS_BOUNCE, 0.4, {this, [this] { _flagBounce = {}; }});
}

void MapHole::onMouseUp(const MouseEvent& event) {
    // Taken and cleared before any early return, so a press can't be paired with a later release.
    const auto pressY = std::exchange(_pressY, std::nullopt);
    if (_uiLocked || MapDialogManager::isQueueProcessing() || NewMapManager::summaryShowing()) return;
    // A hole that is leaving clears the game's clock as it goes, and would strand the walk to the pin on the way.
    if (HoleInPlay::port().leaving()) return;
    // A release without a recorded press is ignored, and so is one that moved too far up or down,
    // since that was a drag of the map. Sideways movement is not measured.
    if (!pressY || std::abs(event.stageY() - *pressY) >= MapArt::DRAG_DISTANCE) return;
    SoundEffects::play(SoundEffects::Button);
    // The button sound plays for every accepted tap. A hole that is not enabled adds the invalid
    // sound and a shake.
    if (_enabled) return openHole();
    SoundEffects::play(SoundEffects::Invalid);
    Shake::shake(_flagLayer);
}

void MapHole::openHole() {
    const auto screen = NewMapManager::instance();
    // The pin, the map and the summary flag are all locked before the walk begins, so that no
    // second tap can start another. The arrival callback undoes or hands on these locks.
    setInteractive(false);
    screen->lockMap();
    NewMapManager::setSummaryShowing(true);
    HoleScreens::port().clearFirstTimeFirstHoleFlag();
    Background::setVisibility(true);
    // The map may be built anew while the avatar walks, and this pin go with it: the player then stands where the new
    // map puts them, and nothing opens.
    const auto arrived = [pin = WeakRef<MapHole>(this), holeId = id(), hole = _hole] {
        const auto screen = NewMapManager::instance();
        const auto& map = screen->currentMap();
        // The pin may be gone, or a new map may hold another pin for the same hole. Comparing the
        // two catches the second case, where the old pin still exists but is no longer in use. The
        // callback holds the hole itself strongly, so that stays valid either way.
        if (!pin || !map || map->getMapHole(holeId).get() != pin.get()) return NewMapManager::abandonHoleSummary();
        pin->setInteractive(true);
        // The course picker, opened while the avatar was on its way, has taken the place of the hole's dialog.
        if (CourseDialogs::isOpen()) return NewMapManager::closeHoleSummary(false, false, false);
        NewMapManager::showHoleSummary(hole);
        // A screen that refused, such as a tournament not yet begun, has given the pins back.
        if (NewMapManager::summaryShowing()) screen->lockMap();
    };
    screen->portPlayerToHole(id(), {screen.get(), arrived});
}

// ---- Friends and stickers

void MapHole::updateFriends() {
    if (_hole->isTournament() || _hole->isTutorial()) return;
    // Clearing first lets this be called repeatedly without stacking pictures, and leaves none if
    // the friends are gone.
    removeFriends();
    const auto friends = FriendsList::getFriendsByHole(id());
    if (friends.empty()) return;
    _friends = _pinLayer->addChild(make<AvatarHolder>(_art->friendsScale));
    _friends->setPosition(_art->friendsPosition);
    // One friend is pictured, the first in the list, while a tap opens the profiles of them all.
    _friends->showPictureOf(friends.front());

    // Added to the pin and not to the pin layer, which doesn't take the mouse. It therefore
    // survives a rebuild, and removeFriends has to remove it separately.
    _friendsTarget = addChild(make<GlimRect>(FRIENDS_AREA.x, FRIENDS_AREA.y, 0));
    _friendsTarget->setName("friends" + std::to_string(id()));
    _friendsTarget->setPosition(_art->friendsPosition);
    _friendsTarget->setAlpha(0);
    // The target keeps its own listener, so the two go together when the friends are removed. Kept
    // by the pin, old listeners would pile up with each update.
    _friendsTarget->keep(_friendsTarget->addEventListener(MouseEvent::CLICK, {this, &MapHole::onFriendsTap}));
}

void MapHole::removeFriends() {
    // Picture and target are made and removed as a pair, so checking one is enough.
    if (!_friends) return;
    _friends->cleanup();
    std::exchange(_friends, {})->removeFromParent();
    std::exchange(_friendsTarget, {})->removeFromParent();
}

void MapHole::onFriendsTap() {
    // The list is read afresh, since it may have changed since the picture was set; an empty one
    // opens nothing.
    const auto friends = FriendsList::getFriendsByHole(id());
    if (_uiLocked || friends.empty()) return;
    EventUtils::customEvent(friends.front()->userIDText(), 1, std::to_string(id()), "UI", "Open", "map_profile");
    MailScreens::port().showProfilesFromMap(friends, id());
}

void MapHole::onQuestablesTap() {
    SoundEffects::play(SoundEffects::Button);
    showQuestable(0);
}

// Shows the pop-ups one after another, each passing on a callback for the next index. With two
// items it runs for 0 and 1, and the call with 2 ends the chain.
void MapHole::showQuestable(size_t index) {
    if (index >= _questables.size()) return;
    CollectionScreens::port().showQuestablePopUp(_questables[index],
                                                 {this, [this, index] { showQuestable(index + 1); }});
}
