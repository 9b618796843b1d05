// The stars that a card gives off when it is played in flawless mode.
#pragma once

#include "base/Ref.h"

class GameCard;
class GlimEmitter;

// `make<FlawlessCardBurst>(card)` is all it takes: the burst keeps itself alive.
class FlawlessCardBurst : public RefCounted {
public:
    static constexpr double BURST_DURATION = 0.5;

    explicit FlawlessCardBurst(const Ref<GameCard>& card);
    ~FlawlessCardBurst() override;

    // Drops the idle emitters that are kept for reuse.
    static void cleanup();

private:
    void start();

    Ref<GlimEmitter> _emitter;
};
