// The gopher's rampage: the mega in which he zaps tableau cards, one after another.
#include "pelmo/table/powerups/RarezuZererav.h"

#include "base/Numbers.h"
#include "base/SeededRand.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimMovie.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/powerups/RampageSound.h"
#include "pelmo/table/powerups/RayMachine.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

namespace {

// Seconds.
constexpr double RETRY_TIME = 1;
constexpr double PLASMA_TIME = 1;

} // namespace

// Puts the four movies in a container far off the visible table for one frame, so that they are
// drawn once without being seen, then takes the container down again.
void RarezuZererav::prepGlimMovies() {
    const auto offScreen = make<GlimElementContainer>();
    offScreen->setPosition(2000, 2000);
    for (const auto& movie : {Textures::WizzleilizerBodyVave, Textures::WizzleilizerBody, Textures::WizzleilizerArmVave,
                              Textures::WizzleilizerArm}) {
        offScreen->addChild(make<GlimMovie>(movie));
    }
    GlimStage::current()->getLayerBase()->addChild(offScreen);
    TimeMan::callAfterNextFrame({offScreen, &GlimElement::removeFromParent});
}

// Runs the mega from arrival to exit: the machine rises, `cycle` and `zap` hand over to each other
// until the count is spent, and `leave` leads through `onGone` to `finish`. With a machine already
// there, a further start goes no further than the base class.
void RarezuZererav::start(double powerLevel, const Callback<>& onComplete, bool startInPreview) {
    MegaPowerupBase::start(powerLevel, onComplete, startInPreview);
    if (_machine) return;
    MegaPowerup::setCurrentlyActive(this);
    _board = GameBoard::Singleton;
    const PerkBuffValue bonus = _board->getPerkBuffValue(msg::PerkBuff::VOVIDOZOVARU_BONUS_CLEAR);
    // The perk's value counts as extra cards: a bonus of 2 raises the count by two.
    _cardsToZap = GameSettings::NumCardsClearedByRampage + (bonus.active ? toInt(bonus.value) : 0);

    _sound = make<RampageSound>();
    if (!previewing()) _sound->playMusic();
    SoundEffects::play(SoundEffects::WizzleerLoopStart);

    GlimElementContainer& stage = *_board->CardStage;
    const int front = stage.getChildIndex(_board->cardFrame()->front());
    // Goes in at the index of the card frame's front, so that the front stays above the gopher. If
    // the front isn't on this stage, he goes just under the topmost child.
    _machine = stage.addChildAt(make<RayMachine>(previewing()), front >= 0 ? front : stage.numChildren() - 1);
    _machine->enter({this, &RarezuZererav::onArrival});
}

void RarezuZererav::onArrival() {
    _sound->loop(SoundEffects::WizzleerLoop);
    if (previewing()) return cycle();
    _machine->brandish({this, &RarezuZererav::cycle});
}

void RarezuZererav::endPreview() {
    MegaPowerupBase::endPreview();
    if (!_machine || _leaving) return;
    _machine->charge();
    _sound->playMusic();
}

// Checks the count before the tableau, so a finished rampage leaves even when there is nothing to
// click. A preview always ends up in `idle`, whose timer calls back here until the preview is
// over.
void RarezuZererav::cycle() {
    if (_leaving) return;
    if (_cardsToZap <= 0) return leave();
    const CardList& cards = _board->ClickableCards;
    if (previewing() || !_board->Running || cards.empty()) return idle();

    // Only the first shot after idling restarts the music and the firing loop; later rounds leave
    // them running.
    if (std::exchange(_idling, false)) {
        _sound->playMusic();
        _sound->loop(SoundEffects::WizzleerLoop);
    }
    const Ref<GameCard> card = cards[_board->PlayRand->randUint(static_cast<uint32_t>(cards.size()))];
    _machine->aimAt(card->position(), {this, [this, card] { zap(card); }});
}

void RarezuZererav::idle() {
    _idling = true;
    _sound->pauseMusic();
    _sound->loop(SoundEffects::WizzleerIdleLoop);
    _machine->rest();
    TimeMan::callAfter({this, &RarezuZererav::cycle}, RETRY_TIME);
}

// The card was chosen before the gun turned, and may have been played or locked since. Then
// nothing is counted, and `cycle` picks another.
void RarezuZererav::zap(const Ref<GameCard>& card) {
    if (_leaving) return;
    const Ref<GameBoard> table = _board.lock();
    if (std::ranges::count(table->ClickableCards, card) > 0 && !card->isLocked()) {
        burstAt(table->StageEffects, {}, Particles::PlasmaConfig, PLASMA_TIME)->follow(card);
        --_cardsToZap;
        table->playCard(card, false);
    }
    cycle();
}

// Without a machine there is no exit to wait for, so it finishes at once. Otherwise `finish` comes
// from `onGone`.
void RarezuZererav::stop() {
    if (!_machine) return finish();
    _sound->stopMusic();
    leave();
}

// Both a spent count and `stop` lead here, and the flag lets only the first through. A retry that
// is still pending sees the flag in `cycle` and does nothing.
void RarezuZererav::leave() {
    if (std::exchange(_leaving, true)) return;
    _sound->endLoop();
    _machine->leave({this, &RarezuZererav::onGone});
}

void RarezuZererav::onGone() {
    SoundEffects::play(SoundEffects::WizzleerLoopEnd);
    finish();
}

void RarezuZererav::cleanup() {
    _leaving = true;
    TimeMan::cancelCall({this, &RarezuZererav::cycle});
    // `start` makes the sound just before the machine, so this test covers both.
    if (!_machine) return;
    _sound->endLoop();
    _machine->cleanup();
}
