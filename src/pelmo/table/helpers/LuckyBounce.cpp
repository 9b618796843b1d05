/*
 * Flies a horseshoe along a chain of gravity arcs that aim at uncovered cards. go rolls the number
 * of bounces and starts the first flight; onFrameUpdate moves the horseshoe, looks for a card late
 * in the flight and chooses what follows a catch. launch sets the values from which each frame
 * derives place, size and turn. The hold that go takes is given back in stop, so a flight has to
 * end there.
 */
#include "pelmo/table/helpers/LuckyBounce.h"

#include "base/SeededRand.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/ConvertCard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/SpinArc.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/helpers/Powerups.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <cmath>
#include <numbers>

namespace {

// Units and milliseconds.
constexpr double GRAVITY = 0.0055;
constexpr double HOP_TIME = 600;
constexpr double EXIT_TIME = 1000;
constexpr double EXIT_MARGIN = 400;
constexpr double EXIT_Y = 0.8 * AppBase::ScreenHeight;
constexpr double BOUNDS_MARGIN = 200;

// The share of a flight after which the horseshoe is low enough to catch a card.
constexpr double CATCH_FROM = 0.8;
// How much it grows at the top of a flight; more when it finds no card at all.
constexpr double HOP_SWELL = 0.5;
constexpr double LONE_EXIT_SWELL = 2;
constexpr double BURST_SECONDS = 0.2;

int rollStickyCount(SeededRand& generator) {
    if (generator.random() >= GameSettings::LUCKY_STICKY_CARD_CHANCE) return 0;
    const int ones = GameSettings::LUCKY_STICKY_CHANCE_1;
    const int onesAndTwos = ones + GameSettings::LUCKY_STICKY_CHANCE_2;
    const int total = onesAndTwos + GameSettings::LUCKY_STICKY_CHANCE_3;
    if (total <= 0) return 0;
    const auto roll = static_cast<int>(generator.randUint(static_cast<uint32_t>(total)));
    // Each comparison that holds adds 1. With weights of 5, 3 and 2, a roll of 0 to 4 gives 1, 5
    // to 7 gives 2, and 8 or 9 gives 3.
    return 1 + (roll >= ones) + (roll >= onesAndTwos);
}

Rect visibleArea() {
    return Rect::fromEdges(AppBase::VisibleOffset, 0, AppBase::VisibleOffset + AppBase::VisibleWidth,
                           AppBase::ScreenHeight);
}

CardList uncoveredCards(const GameBoard& board) {
    CardList cards = GameCard::cardsIn(*board.CardHolder);
    std::erase_if(cards, [](const Ref<GameCard>& card) { return card->CoverCount > 0; });
    return cards;
}

} // namespace

LuckyBounce::LuckyBounce(const Ref<GameCard>& helper)
    : _board(GameBoard::Singleton.lock())
    , _horseshoe(_board->HelperEffects->addChild(helper)) {}

void LuckyBounce::go() {
    _board->PowerupPauser->increment();
    SoundEffects::play(SoundEffects::Bounce);
    _frames = TimeMan::frameListen({this, &LuckyBounce::onFrameUpdate});

    const int extra = static_cast<int>(_board->getPerkBuffValue(msg::PerkBuff::LUCKY_BOUNCE_BONUS).value);
    SeededRand& generator = *_board->PlayRand;
    // Clamped, because a negative difference would turn into a huge number in the cast to
    // uint32_t. The maximum itself is not rolled: limits of 3 and 6 give 3, 4 or 5 before the
    // perk's extra.
    const int spread = std::max(0, GameSettings::LuckyBounceMax - GameSettings::LuckyBounceMin);
    _bounces =
        GameSettings::LuckyBounceMin + extra + static_cast<int>(generator.randUint(static_cast<uint32_t>(spread)));
    // PlayRand serves the bounces first, then this roll, then the target; another order would
    // change the outcome for the same seed.
    _stickyCount = rollStickyCount(generator);
    // Chosen once for all flights: the scale peaks at 3 if no card is uncovered at the start,
    // otherwise at 1.5.
    _swell = uncoveredCards(*_board).empty() ? LONE_EXIT_SWELL : HOP_SWELL;
    flyToCard();
    _horseshoe->setHorseshoe(true);
}

void LuckyBounce::flyToCard() {
    _detectsHits = true;
    const CardList targets = uncoveredCards(*_board);
    if (targets.empty()) return flyOffScreen();
    launch(targets[_board->PlayRand->randUint(static_cast<uint32_t>(targets.size()))]->position(), HOP_TIME);
}

void LuckyBounce::flyOffScreen() {
    const Rect beyond = visibleArea().inflated(EXIT_MARGIN, 0);
    // Leaves by the farther side. The target lies 400 outside the visible area, but the bounds
    // check ends the flight at 200.
    launch({_horseshoe->x() > AppBase::ScreenWidth / 2.0 ? beyond.left() : beyond.right(), EXIT_Y}, EXIT_TIME);
}

void LuckyBounce::launch(Point end, double duration) {
    _start = _horseshoe->position();
    // Solves end = start + v * t + g * t * t / 2 for v. As y grows downwards, the last term is the
    // upward push: 1.65 units per ms for a hop of 600 ms, which rises 247.5 units between cards of
    // equal height.
    _velocity = (end - _start) / duration - Point{0, GRAVITY * duration / 2};
    _elapsed = 0;
    _duration = duration;
    _spin = Jitter::range(360, 720) * (end.x > _start.x ? 1 : -1);
}

void LuckyBounce::onFrameUpdate(const UpdateEvent& event) {
    if (_board->GameOver || _board->InLeewayPeriod || _board->givenUp()) return stop();

    _elapsed += event.UpdateIdealDelta * 1000;
    const double fraction = _elapsed / _duration;
    _horseshoe->setPosition(_start + _velocity * _elapsed + Point{0, GRAVITY * _elapsed * _elapsed / 2});
    _horseshoe->setScale(1 + _swell * std::sin(std::numbers::pi * fraction));
    _horseshoe->setRotation(fraction * _spin);
    if (!visibleArea().inflated(BOUNDS_MARGIN, BOUNDS_MARGIN).contains(_horseshoe->position())) return stop();

    // In a hop of 600 ms this begins after 480; until then the horseshoe passes over cards without
    // touching them.
    const Ref<GameCard> card = fraction > CATCH_FROM && _detectsHits ? cardInReach() : nullptr;
    if (!card) return;
    catchCard(card);
    // A card that withstands the catch costs a bounce too.
    if (--_bounces > 0 && _board->CurrentDiscard) {
        flyToCard();
    } else if (_stickyCount == 0) {
        flyOffScreen();
    }
}

Ref<GameCard> LuckyBounce::cardInReach() const {
    for (CardList cards = uncoveredCards(*_board); !cards.empty(); cards.pop_back()) {
        // Taken from the back of the list, so the card displayed on top wins. The reach is a
        // square: with a radius of 60, a gap of 50 by 55 counts, although the distance is about
        // 74.
        const Point gap = cards.back()->position() - _horseshoe->position();
        if (std::abs(gap.x) < GameSettings::LuckyRadius && std::abs(gap.y) < GameSettings::LuckyRadius)
            return cards.back();
    }
    return {};
}

void LuckyBounce::catchCard(const Ref<GameCard>& card) {
    if (card->isLocked() || (card->hasHazard() && !Hazard::playHazard(card))) return;

    _detectsHits = false;
    SoundEffects::play(SoundEffects::Bounce);
    burstAt(_board->StageEffects, card->position(), Particles::LuckyConfig, BURST_SECONDS);
    if (card->Suit == SUIT_BONUS) {
        _board->playBonusCard(card);
    } else if (_stickyCount > 0 && _bounces <= 1) {
        // The caller lowers _bounces only after this method returns, so 1 here means the last
        // bounce. The card stays on the tableau, so it is not counted as cleared.
        return leaveHelperOn(card);
    } else {
        _board->helperPlayCard(card);
        SpinArc::spinArcRandom(card, _board);
    }
    ++_board->Minilog->NumCardsClearedByLucky;
}

void LuckyBounce::leaveHelperOn(const Ref<GameCard>& card) {
    ConvertCard::stopConvert(card);
    if (card->hasHazard()) Hazard::removeHazard(card, false);
    card->setValue(BONUS_LUCKYBOUNCE, SUIT_BONUS);
    --_stickyCount;
    _board->checkBoardClear();
}

void LuckyBounce::stop() {
    _frames.reset();
    _horseshoe->setHorseshoe(false);
    _horseshoe->removeFromParent();
    // Comes last, since decrement may run the waiting callbacks at once; by then the horseshoe is
    // gone and gets no more frames.
    _board->PowerupPauser->decrement();
}
