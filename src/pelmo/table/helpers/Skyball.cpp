/*
 * Drops the helper below the screen, then sends up a fireball that clears the column above it. The
 * end of the fall calls rise, which subscribes to the frames. Each frame lifts the fireball and
 * scans the strip crossed since the frame before. The hold taken in go is released once the
 * fireball has passed END_Y.
 */
#include "pelmo/table/helpers/Skyball.h"

#include "glimmet/elements/GlimMovie.h"
#include "glimmet/particle/GlimEmitter.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/SpinArc.h"
#include "pelmo/table/helpers/Powerups.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

// Units and seconds.
constexpr double FALL_GRAVITY = 5400;
constexpr double FALL_END_Y = AppBase::ScreenHeight + 150;
constexpr double VELOCITY = -600;
constexpr double START_RISE = 100;
constexpr double END_Y = -500;
// Cards are hit this far above the fireball's position.
constexpr double HIT_OFFSET = 260;
constexpr double PIVOT_Y = -100;

} // namespace

Skyball::Skyball(const Ref<GameCard>& helper)
    : HelperSweep(helper, GameSettings::SkyballRadius, msg::PerkBuff::SKYBALL_RADIUS,
                  &MiniLog::NumCardsClearedBySkyball) {}

void Skyball::go() {
    SoundEffects::play(SoundEffects::HelperWhoosh);
    Board->PowerupPauser->increment();
    Board->HelperEffects->addChild(Helper);
    // A fall of s from rest takes sqrt(2 * s / g): 675 units take 0.5 seconds. The helper must not
    // start below FALL_END_Y, or the root has no real value.
    const double fallTime = std::sqrt(2 * (FALL_END_Y - Helper->y()) / FALL_GRAVITY);
    GenericEaser::translateTo(Helper, Helper->x(), FALL_END_Y, fallTime, GenericEaser::POWERIN, {this, &Skyball::rise},
                              true);
}

void Skyball::rise() {
    // The first strip begins where the fall ended, 100 below the fireball, so that gap is searched
    // too.
    _previousY = Helper->y();
    _fireball = Board->HelperEffects->addChild(make<GlimElementContainer>());
    _fireball->setPosition(Helper->x(), _previousY - START_RISE);
    _fireball->addChild(make<GlimMovie>(Textures::FlameBall))->setOffsetY(PIVOT_Y);
    SoundEffects::play(SoundEffects::SkyballRise);
    _frames = TimeMan::frameListen({this, &Skyball::onFrameUpdate});
}

void Skyball::onFrameUpdate(const UpdateEvent& event) {
    _fireball->setY(_fireball->y() + VELOCITY * event.UpdateIdealDelta);
    if (_fireball->y() < END_Y) {
        _frames.reset();
        _fireball->removeFromParent();
        Board->PowerupPauser->decrement();
        return;
    }
    scan();
    // Moved on only after the scan, which needs both ends of the strip.
    _previousY = _fireball->y();
}

bool Skyball::reaches(const GameCard& card) const {
    // A card at y 300 is hit as the fireball passes 560, for example in a frame that takes it from
    // 565 to 555.
    const double hitAt = card.y() + HIT_OFFSET;
    return std::abs(card.x() - _fireball->x()) < MaxRadius && hitAt >= _fireball->y() && hitAt <= _previousY;
}

void Skyball::throwOff(const Ref<GameCard>& card) {
    SpinArc::spinArcRandom(card, Board);
}
