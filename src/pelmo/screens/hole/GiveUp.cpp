// Blocks the stage, plays the sounds and leaves the hole.
#include "pelmo/screens/hole/GiveUp.h"

#include "base/Immortal.h"
#include "base/Subscription.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/StageHold.h"
#include "zeph/TimeMan.h"

namespace {

// Seconds.
constexpr double TAUNT_DELAY = 0.5;
constexpr double TAUNT_TIME = 0.4;

bool blocking = false;

// The end of a hole drops the timed call that would give the stage back.
struct Clearing {
    Subscription subscription;
};

void taunt() {
    if (PlayerItems::getLives() > 0) return SoundEffects::playRandomGrumbaldFailSounds();
    SoundEffects::play("abandonHoleGrumbaldNoLives");
}

} // namespace

void GiveUp::begin(Then then, const Callback<>& onLeft) {
    if (std::exchange(blocking, true)) return;
    SoundEffects::play("abandonHoleSting");
    StageHold::take();
    immortal<Clearing>().subscription = TimeMan::addEventListener(TimeMan::CLEAR, &releaseStage);
    TimeMan::callAfter(&taunt, TAUNT_DELAY);
    // A board that the pause menu has ended meanwhile ignores both requests.
    const auto leave = [then, board = TolvanePelmo::CurrentBoard, done = onLeft.retained()] {
        releaseStage();
        then == Then::Abandon ? board->abandonGame() : board->restartGame();
        done();
    };
    TimeMan::callAfter(leave, TAUNT_DELAY + TAUNT_TIME);
}

void GiveUp::releaseStage() {
    if (!std::exchange(blocking, false)) return;
    immortal<Clearing>().subscription.reset();
    StageHold::give();
}
