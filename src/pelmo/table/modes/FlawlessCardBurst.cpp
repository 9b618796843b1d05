/*
 * Plays a short burst of stars that follows a card, with emitters reused between bursts. The
 * constructor takes an idle emitter or makes one, adds it to the board's stage effects, and starts
 * it a frame later; when it has finished, it goes back to the shared pool. The board must exist
 * when a burst is made.
 */
#include "pelmo/table/modes/FlawlessCardBurst.h"

#include "base/Immortal.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "zeph/TimeMan.h"

namespace {

constexpr size_t MAX_POOLED = 3;

struct EmitterPool {
    bool open = false;
    std::vector<Ref<GlimEmitter>> idle;
};

Ref<GlimEmitter> takeEmitter() {
    auto& pool = immortal<EmitterPool>();
    pool.open = true;
    if (pool.idle.empty()) return make<GlimEmitter>(Particles::FlawlessCardConfig, Particles::StarTexture);
    const auto emitter = pool.idle.front();
    pool.idle.erase(pool.idle.begin());
    return emitter;
}

// A pooled emitter stays on the stage, idle. One that finds the pool full or closed is removed
// instead.
void giveBack(const Ref<GlimEmitter>& emitter) {
    auto& pool = immortal<EmitterPool>();
    if (pool.open && pool.idle.size() < MAX_POOLED) {
        pool.idle.push_back(emitter);
    } else {
        emitter->removeFromParent();
    }
}

} // namespace

FlawlessCardBurst::FlawlessCardBurst(const Ref<GameCard>& card)
    : _emitter(takeEmitter()) {
    GameBoard::Singleton->StageEffects->addChild(_emitter)->follow(card);
    TimeMan::callAfterNextFrame({this, &FlawlessCardBurst::start});
}

FlawlessCardBurst::~FlawlessCardBurst() = default;

void FlawlessCardBurst::cleanup() {
    // The exchange also closes the pool, so an emitter still running now is removed when it ends,
    // unless a new burst has opened the pool again.
    for (const auto& emitter : std::exchange(immortal<EmitterPool>(), {}).idle) emitter->removeFromParent();
}

void FlawlessCardBurst::start() {
    // The emitter may have left the stage during the frame of waiting.
    if (!_emitter->stage()) return;
    _emitter->start(BURST_DURATION, false, {_emitter, [emitter = _emitter.get()] { giveBack(emitter); }});
}
