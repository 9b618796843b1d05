// The player's portrait on the map, which pops from pin to pin and opens their profile.
#include "pelmo/map/PlayerAvatar.h"

#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/effects/animation/WizzleAnimation.h"
#include "pelmo/map/MapArt.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/native/EventUtils.h"
#include "zeph/TimeMan.h"

#include <cmath>

namespace {

// Keeps the portrait under an invisible rectangle that takes its taps, and plays its moves by
// scale alone. startMove shrinks it to nothing and endMove grows it from nothing; neither touches
// its position, which is left to the caller. Both go through playMotion and pass their callback on
// a frame after the motion has ended. A press and release open the profile only if the pointer
// hardly moved vertically, so dragging the map from the avatar opens nothing.
constexpr double MOVE_VOLUME = 0.25;

} // namespace

PlayerAvatar::PlayerAvatar(bool centerOffsetForAnimation) {
    setName("player");
    const Point size = _iconHolderBack->pictureSize();
    _clickTarget = addChild(make<GlimRect>(size.x, size.y, 0x007777));
    _clickTarget->setAlpha(0);
    keep(_clickTarget->addEventListener(MouseEvent::MOUSE_DOWN, {this, &PlayerAvatar::onMouseDown}));
    keep(_clickTarget->addEventListener(MouseEvent::MOUSE_UP, {this, &PlayerAvatar::onMouseUp}));
    if (centerOffsetForAnimation) {
        setOffsetX(_iconHolderFront->pictureSize().x / 2);
        setOffsetY(_iconHolderFront->pictureSize().y / 2);
    }
    updatePic();
}

void PlayerAvatar::updatePic() {
    showPictureOf(FriendsList::getSelfData());
}

void PlayerAvatar::startMove(const Callback<>& onDone) {
    SoundEffects::play(SoundEffects::Count, MOVE_VOLUME);
    // The motion outlives this call, so the lambda holds a retained copy of the callback. Setting
    // the scale to 0 at the end keeps the avatar unseen until endMove, whatever scale the motion
    // left.
    const auto gone = [this, onDone = onDone.retained()] {
        setScale(0);
        if (onDone) TimeMan::callAfterNextFrame(onDone);
    };
    playMotion("anim_avatar_exit", {this, gone});
}

void PlayerAvatar::endMove(const Callback<>& onDone) {
    SoundEffects::play(SoundEffects::ScoreBoing, MOVE_VOLUME);
    setScale(0);
    playMotion("anim_avatar_enter", [onDone = onDone.retained()] {
        if (onDone) TimeMan::callAfterNextFrame(onDone);
    });
}

void PlayerAvatar::playMotion(std::string_view motion, const Callback<>& onComplete) {
    // Either motion brings back a hidden avatar.
    setVisible(true);
    const auto animation = make<WizzleAnimation>();
    animation->addAnimation(this, make<WizzleAnimationDef>(clips::Library::create("msf_link_mapAnims"), motion));
    animation->setOnComplete(onComplete);
    animation->start();
}

void PlayerAvatar::onMouseDown(const MouseEvent& event) {
    _mouseDownY = event.stageY();
}

void PlayerAvatar::onMouseUp(const MouseEvent& event) {
    // Taking the press out here means that one press gives at most one tap, and a release without
    // a press is ignored.
    const auto pressY = std::exchange(_mouseDownY, std::nullopt);
    if (!pressY || std::abs(event.stageY() - *pressY) >= MapArt::DRAG_DISTANCE) return;
    // When this reports true the tap is used up, so it does not open the profile again.
    if (MailScreens::port().closeProfiles()) return;
    const auto self = FriendsList::getSelfData();
    if (!self) return;
    EventUtils::customEvent(self->userIDText(), 1, std::to_string(PlayerItems::getCurrentHoleID()), "UI", "Open",
                            "map_profile");
    MailScreens::port().showProfilesFromMap({self}, std::nullopt);
}
