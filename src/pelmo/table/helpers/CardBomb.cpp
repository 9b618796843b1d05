/*
 * Clears cards with a disc that grows on each frame. The constructor fixes its centre before go
 * takes the helper off the board. Each frame widens the radius and then runs the inherited scan,
 * which asks reaches about single cards.
 */
#include "pelmo/table/helpers/CardBomb.h"

#include "messages/proto/perks.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "zeph/TimeMan.h"

namespace {
// Units a second.
constexpr double VELOCITY = 1060;
constexpr double BURST_TIME = 0.3;
} // namespace

CardBomb::CardBomb(const Ref<GameCard>& helper)
    : HelperSweep(helper, GameSettings::BombRadius, msg::PerkBuff::EXPLOSIVE_SHOT_RADIUS,
                  &MiniLog::NumCardsClearedByExplosiveShot)
    , _centre(helper->position()) {
    // The cards directly beneath the helper may be hit, but what those cover is spared from the
    // start.
    for (const auto& covered : helper->Covering) spareCardsUnder(*covered);
}

void CardBomb::go() {
    burstAt(Board->StageEffects, _centre, Particles::BombConfig, BURST_TIME, Particles::BombTexture);
    SoundEffects::play(SoundEffects::Explosion);
    Helper->removeFromParent();
    _frames = TimeMan::frameListen({this, &CardBomb::onFrameUpdate});
}

void CardBomb::onFrameUpdate(const UpdateEvent& event) {
    _radius += VELOCITY * event.UpdateIdealDelta;
    scan();
    // Tested after the scan, so the last scan runs with a radius just over MaxRadius.
    if (_radius > MaxRadius) _frames.reset();
}

bool CardBomb::reaches(const GameCard& card) const {
    return Point::distance(_centre, card.position()) <= _radius;
}
