/*
 * Counts the streak of played cards, moves the coil's fill towards the present tier, and pays out
 * the earned cards when the streak breaks. The numbers live in a SuperStreak; this class feeds it,
 * animates the outcome and passes points on to the board. A change of progress goes to
 * updateMeter, whose animation ends in onMeterUpdateComplete, and the two repeat until no tier is
 * gained or lost. A break that arrives while the fill is moving waits for that loop to come to
 * rest. The streak is counted even while the meter is not running, but progress is not.
 */
#include "pelmo/table/modes/GreatShotMeter.h"

#include "base/Numbers.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/MiniLog.h"
#include "pelmo/rules/StreakTiers.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/ScoreDisplay.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/modes/StreakCardStack.h"
#include "pelmo/table/modes/StreakCoil.h"
#include "pelmo/table/modes/StreakPayout.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// In the card frame's front layer. In a double deal the meter stands between the draw pile and the discards.
constexpr double METER_X = 400;
constexpr double DOUBLE_DEAL_X = 231;
constexpr double METER_SHOWING_Y = -12;
constexpr double METER_HIDDEN_Y = 150;
constexpr double COIL_Y = -20;
constexpr double SHOW_HIDE_TIME = 0.3;

// Units a second; tiers shorter than the scaler fill faster.
constexpr double FILL_VELOCITY = 100;
constexpr int FILL_VELOCITY_SCALER = 10;

// Empty means that there is no board or that the perk is inactive, which is not the same as an
// active perk worth 0.
std::optional<int> perkValue(int type) {
    if (!GameBoard::Singleton) return std::nullopt;
    const PerkBuffValue perk = GameBoard::Singleton->getPerkBuffValue(type);
    return perk.active ? std::optional(toInt(perk.value)) : std::nullopt;
}

std::optional<int> perkTierLength() {
    return perkValue(msg::PerkBuff::SUPER_STREAK_FILL);
}

// Clearing the reference matters as much as stopping the tween: resetStreak takes a set _fillEaser
// to mean that the fill is still moving.
void cutOff(WeakRef<GenericEaser>& tween) {
    if (tween) tween->terminate();
    tween = nullptr;
}

} // namespace

bool GreatShotMeter::isAvailable(const GameBoard& board) {
    return GameSettings::GreatShotBonusType() != GameSettings::GREAT_SHOT_NONE && board.Hole &&
           !PremiumItems::isLockedFromHole(ITEM_ID, board.Hole->id());
}

int GreatShotMeter::getGreatshotRequirement(int tier) {
    return StreakTiers::requirement(tier, perkTierLength());
}

int GreatShotMeter::streakToPoints(int streak) {
    return StreakTiers::points(streak, perkTierLength());
}

int GreatShotMeter::streakFills(int streak) {
    return StreakTiers::fills(streak);
}

bool GreatShotMeter::isStreakAFill(int streak) {
    return StreakTiers::isAFill(streak);
}

GreatShotMeter::GreatShotMeter()
    : _board(GameBoard::Singleton)
    , _bonusCards(addChild(make<StreakCardStack>()))
    , _coil(addChild(make<StreakCoil>())) {
    setName("superStreakMeter");
    setInteractive(false);
    setVisible(false);
    setPosition(METER_X, METER_HIDDEN_Y);
    _coil->setY(COIL_Y);
    _bonusCards->setY(COIL_Y);
    // The cards are drawn at the size of the coil's own card, so the coil has to be built by now.
    _bonusCards->setScale(_coil->cardScale().x, _coil->cardScale().y);
    // Needs a board in play that already has its card frame; the meter goes to the very back of
    // the front layer.
    _board->cardFrame()->front()->addChildAt(this, 0);
}

GreatShotMeter::~GreatShotMeter() = default;

double GreatShotMeter::width() const {
    return _coil->size().x;
}

double GreatShotMeter::height() const {
    return _coil->size().y;
}

int GreatShotMeter::getStreakRequirement(int tier) const {
    return getGreatshotRequirement(tier < 0 ? _count.StreakTier : tier);
}

// A buff may start in the middle of a hole.
void GreatShotMeter::readPerks() {
    // A missing bonus card perk counts as 0 extra cards, while a missing tier length stays empty.
    _count.perks = {perkTierLength(), perkValue(msg::PerkBuff::SUPER_STREAK_BONUS_CARDS).value_or(0)};
}

// ---- Showing

void GreatShotMeter::start() {
    if (!isAvailable(*_board.lock())) return;
    Running = true;
    setVisible(true);
    _coil->setCrackling(true);
    _coil->showCount(_count.CurrentProgress, getStreakRequirement());
    slideTo(METER_SHOWING_Y, true, {});
}

void GreatShotMeter::stop(bool shouldCleanup) {
    const Callback<> then = shouldCleanup ? Callback<>{this, &GreatShotMeter::cleanup} : Callback<>{};
    // A meter that is not running has nothing to slide out, so the clean-up, if wanted, happens at
    // once. Otherwise it waits for the end of the slide.
    if (!std::exchange(Running, false)) return then();
    _coil->setCrackling(false);
    slideTo(METER_HIDDEN_Y, false, then);
}

void GreatShotMeter::slideTo(double toY, bool showing, const Callback<>& onDone) {
    cutOff(_showingAnim);
    // No tween is made for a distance of zero, yet the caller still gets its callback.
    if (y() == toY) return onDone();
    const IEaser curve = showing ? GenericEaser::BOUNCE : GenericEaser::ACCEL;
    _showingAnim = GenericEaser::ease(this, SHOW_HIDE_TIME, curve, onDone)->addProp("y", y(), toY);
}

void GreatShotMeter::setDoubleDeal(bool doubleDeal) {
    setX(doubleDeal ? DOUBLE_DEAL_X : METER_X);
}

void GreatShotMeter::cleanup() {
    Running = false;
    // Forgets a callback that still waits for a payout, so a dismantled meter does not call it
    // later.
    _resetComplete = {};
    cutOff(_fillEaser);
    cutOff(_showingAnim);
    _bonusCards->clear();
    _coil->cleanup();
    removeFromParent();
}

// ---- Counting

void GreatShotMeter::setStreak(int streak) {
    _count.setStreak(streak, *_board->Minilog);
}

void GreatShotMeter::setProgress(int progress) {
    // The buffs are read before counting, so a perk that has just started or run out applies to
    // this very card.
    readPerks();
    if (const auto points = _count.setProgress(progress, *_board->Minilog)) {
        _board->Score->addPoints(*points);
        _board->triggerSuperStreak(true);
    }
    updateMeter();
}

void GreatShotMeter::cardPlayed(const Ref<GameCard>& card) {
    // Bonus cards and sand wedges neither lengthen the streak nor break it.
    if (card->Suit == SUIT_BONUS || card->getHazard() == HazardKind::SandWedge) return;
    // A played card ends the move of the last draw, so the next draw saves its own state for undo.
    _awaitsDraw = false;
    setStreak(_count.CurrentStreak + 1);
    if (!Running) return;
    setProgress(_count.CurrentProgress + 1);
    SoundEffects::playCardHit(_count.CurrentStreak);
}

void GreatShotMeter::cardRudoroda(const Ref<GameCard>& card) {
    if (card->isJoker()) return;
    _count.undoStreak(*_board->Minilog);
    // The streak has been taken back by now, as it is counted without a running meter too;
    // progress and points are undone only for a running one.
    if (!Running) return;
    readPerks();
    const int points = _count.undoProgress(card == _board->DrawButton, *_board->Minilog);
    if (points != 0) _board->Score->addPoints(-points);
    updateMeter();
}

void GreatShotMeter::updateMeter() {
    cutOff(_fillEaser);
    const int requirement = getStreakRequirement();
    // Progress can lie outside the tier until it is settled. With 7 of 5 the coil shows 5/5 and
    // fills to the brim first; below 0 it shows 0 and empties first.
    const int shown = std::clamp(_count.CurrentProgress, 0, requirement);
    _coil->showCount(shown, requirement);

    const double target = static_cast<double>(shown) / requirement;
    const double rise = (target - _coil->fill()) * _coil->fillHeight();
    // With nothing to animate the tier still has to be settled, so the completion runs directly.
    if (rise == 0) return onMeterUpdateComplete();
    // A tier of 6 fills at 100 * (10 - 6) = 400 units a second, and tiers of 9 or more at 100.
    // Falling is four times as fast. With a fill height of 100, rising from 0.25 to 0.5 in a tier
    // of 6 is 25 units and takes 0.0625 seconds.
    const double speed = FILL_VELOCITY * std::max(FILL_VELOCITY_SCALER - requirement, 1) * (rise < 0 ? 4 : 1);
    _fillEaser = GenericEaser::ease(_coil, std::abs(rise) / speed, {}, {this, &GreatShotMeter::onMeterUpdateComplete})
                     ->addProp({_coil.get(), &StreakCoil::setFill}, _coil->fill(), target);
}

void GreatShotMeter::onMeterUpdateComplete() {
    // Has to come first, or a waiting break would find the fill still moving and put itself off
    // again.
    _fillEaser = nullptr;
    readPerks();
    const auto change = _count.settle(*_board->Minilog);
    _coil->setBulbsPulsing(_count.StreakTier > 0);
    if (change == SuperStreak::Change::None) {
        // The empty callback leaves the one stored by the first attempt in place.
        if (_breakPending) resetStreak({});
        return;
    }
    const bool gained = change == SuperStreak::Change::TierGained;
    if (gained) _coil->burst();
    if (GameSettings::GreatShotBonusType() != GameSettings::GREAT_SHOT_POINTS) _bonusCards->showCount(numBonusCards());
    // A gained tier starts again from empty and a lost one from full, and updateMeter then moves
    // on to the progress left in the new tier. This repeats for each tier crossed.
    _coil->setFill(gained ? 0 : 1);
    updateMeter();
}

// ---- Breaking

void GreatShotMeter::cardDrawn(const Callback<>& onDrawComplete) {
    // The draw that follows a payout is the same move, and must not overwrite what that saved.
    if (!_awaitsDraw) _count.saveForUndo();
    // A call with a callback marks the move as open, so the next call saves nothing; a call
    // without one closes it.
    _awaitsDraw = static_cast<bool>(onDrawComplete);

    // Earned cards are paid out even if the meter has been stopped. With nothing to pay and no
    // streak on a running meter, the draw goes ahead at once.
    if (numBonusCards() > 0 || (Running && totalStreak() > 0)) return resetStreak(onDrawComplete);
    _count.CurrentStreak = 0;
    onDrawComplete();
}

void GreatShotMeter::onGameOver(const Callback<>& onComplete) {
    // Set before the break, since payOut then pays for the plus cards type alone.
    _gameOver = true;
    if (!Running) return onComplete();
    resetStreak(onComplete);
}

void GreatShotMeter::resetStreak(const Callback<>& onComplete) {
    if (onComplete) _resetComplete = onComplete;
    // While the fill moves, the break is only noted; onMeterUpdateComplete comes back here once
    // the tiers are settled.
    _breakPending = static_cast<bool>(_fillEaser);
    if (_breakPending) return;

    // The streak and the earned cards are read here and in payOut, so both must come before
    // breakStreak clears the count.
    if (totalStreak() >= getStreakRequirement()) _board->triggerSuperStreak(false);
    const auto delay = payOut();
    _count.breakStreak();
    _bonusCards->clear();
    updateMeter();

    // The stored callback is emptied before it is called, so it runs once and may itself store a
    // new one.
    const Callback<> completion = std::exchange(_resetComplete, {});
    if (!delay) return completion();
    if (completion) TimeMan::callAfter(completion, std::max(0.0, *delay));
}

std::optional<double> GreatShotMeter::payOut() {
    const std::string& type = GameSettings::GreatShotBonusType();
    const bool plusCards = type == GameSettings::GREAT_SHOT_PLUS_CARDS;
    // No result tells resetStreak to call back without delay.
    if (numBonusCards() == 0 || (_gameOver && !plusCards)) return std::nullopt;

    const auto board = _board.lock();
    // The points type moves no cards to the effects layer, whatever number was earned.
    const int count = type == GameSettings::GREAT_SHOT_POINTS ? 0 : numBonusCards();
    const auto holders = _bonusCards->takeCards(count, *board->CardEffects);
    SoundEffects::play(count <= 2 ? "greatShotFlourish_1to2" : "greatShotFlourish_3greater");
    if (plusCards) return StreakPayout::plusCards(*board, holders);
    if (type == GameSettings::GREAT_SHOT_HELPER) return StreakPayout::helperCards(*board, holders);
    return StreakPayout::pointsOnly(holders);
}
