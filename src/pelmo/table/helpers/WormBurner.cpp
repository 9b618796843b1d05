/*
 * Sends a worm across the screen at the helper's height to clear that row. The constructor picks
 * the direction, go places the worm outside the screen and sends the helper out by the top, and
 * crawl starts the frames after a short delay. Each frame moves the worm and scans, until it is
 * past the far end and stop releases the hold.
 */
#include "pelmo/table/helpers/WormBurner.h"

#include "base/SeededRand.h"
#include "glimmet/elements/GlimMovie.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/helpers/Powerups.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

// Units and seconds.
constexpr double VELOCITY = 1000;
constexpr double START_DELAY = 0.25;
constexpr double SCREEN_MARGIN = 400;
constexpr double MIDDLE_X = AppBase::ScreenWidth / 2.0;
// From the middle of the screen to either end of the run.
constexpr double HALF_RUN = MIDDLE_X + SCREEN_MARGIN;
// Cards are hit this far ahead of the worm.
constexpr double HIT_OFFSET = 300;
constexpr Point PIVOT{45, 75};

constexpr double CARD_EXIT_Y = -50;
constexpr double CARD_EXIT_TIME = 0.3;

} // namespace

WormBurner::WormBurner(const Ref<GameCard>& helper)
    : HelperSweep(helper, GameSettings::WormRadius, msg::PerkBuff::WORMBURNER_RADIUS, &MiniLog::NumCardsClearedByWorm)
    , _direction(Board->PlayRand->randUint(2) == 0 ? -1 : 1) {
    // A helper that is still covered has the cards beneath it spared from the start; under an
    // uncovered one they stay open to the worm.
    if (helper->CoverCount > 0) spareCardsUnder(*helper);
}

void WormBurner::go() {
    Board->PowerupPauser->increment();
    SoundEffects::play(SoundEffects::WormBurnStart);

    _worm = Board->HelperEffects->addChild(make<GlimElementContainer>());
    // Going right on a screen 1000 wide, the worm starts at -400 and runs to 1400. The row is read
    // from the helper before that card begins to leave.
    _worm->setPosition(MIDDLE_X - _direction * HALF_RUN, Helper->y());
    _worm->setScaleX(_direction);
    const auto movie = _worm->addChild(make<GlimMovie>(Textures::WormCrawl));
    movie->setOffsetX(PIVOT.x);
    movie->setOffsetY(PIVOT.y);
    TimeMan::callAfter({this, &WormBurner::crawl}, START_DELAY);

    Board->HelperEffects->addChild(Helper);
    GenericEaser::translateTo(Helper, Helper->x(), CARD_EXIT_Y, CARD_EXIT_TIME, {}, {}, true)
        ->addProp("rotation", Helper->rotation(), Helper->rotation() + 360);
}

void WormBurner::crawl() {
    _frames = TimeMan::frameListen({this, &WormBurner::onFrameUpdate});
}

void WormBurner::onFrameUpdate(const UpdateEvent& event) {
    // Multiplied by the direction, progress runs from -HALF_RUN to HALF_RUN either way, so one
    // test serves both ends.
    if (_direction * (_worm->x() - MIDDLE_X) > HALF_RUN) return stop();
    _worm->setX(_worm->x() + _direction * VELOCITY * event.UpdateIdealDelta);
    scan();
}

void WormBurner::stop() {
    _frames.reset();
    _worm->removeFromParent();
    // Comes last, as callbacks that wait for the hold can run inside this call.
    Board->PowerupPauser->decrement();
}

bool WormBurner::reaches(const GameCard& card) const {
    // Only the distance ahead is limited, not the one behind. With the worm at 500, going right
    // takes cards at x up to 800, and going left those from 200 upwards.
    return std::abs(card.y() - _worm->y()) <= MaxRadius && _direction * (card.x() - _worm->x()) <= HIT_OFFSET;
}

void WormBurner::throwOff(const Ref<GameCard>& card) {
    throwAwayFrom(card, _worm->x());
}
