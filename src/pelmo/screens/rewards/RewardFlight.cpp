// Up to five icons of a reward fly to its counter, which counts up as they land, or to the hole's store.
#include "pelmo/screens/rewards/RewardFlight.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/items/PrizeSlot.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {

using namespace PremiumItems;

constexpr int MAX_ICONS = 5;
// All icons leave together and each later one flies longer, so they land in turn: five icons take
// 0.4, 0.55, 0.7, 0.85 and 1.0 seconds.
constexpr double FIRST_FLIGHT_SECONDS = 0.4;
constexpr double SECONDS_MORE_AN_ICON = 0.15;
constexpr double BURST_SECONDS = 0.1;
constexpr double FADE_SECONDS = 0.1;
// Icons reach a counter from its right.
constexpr double COUNTER_APPROACH = 100;

// Empty unless a hole is being played.
Ref<StoreInHoleBase> storeInPlay() {
    // Looked up afresh at each use, because a round can end while icons are in the air.
    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    return board && !board->BetweenRounds && !board->GameOver ? board->Store : nullptr;
}

NotificationStrip& strip() {
    return *NotificationStrip::instance();
}

} // namespace

// How one sort of reward looks in flight and which counter it belongs to. The four pointers are
// set together or not at all: the code tests just one of them before it uses others, as start()
// tests `show` and then calls `showBalance` and `add`.
struct RewardFlight::Kind {
    double iconScale;
    double finalRotation;
    double finalScale;
    // The rest is about the counter, and null for power-ups.
    void (HUDState::*show)(bool) = nullptr;
    Point (NotificationStrip::*place)() const = nullptr;
    void (NotificationStrip::*add)(int) = nullptr;
    void (*showBalance)() = nullptr;
};

// The kinds are static, so the reference that a flight keeps in _kind stays valid for its whole
// life. An item without a counter of its own is treated as a power-up.
const RewardFlight::Kind& RewardFlight::kindOf(int item) {
    using Strip = NotificationStrip;
    static const Kind lives{1,
                            350,
                            0.6,
                            &HUDState::setLives,
                            &Strip::getLivesIconsPos,
                            &Strip::incrementLives,
                            [] { strip().updateLives(true); }};
    static const Kind tokens{
        0.9, 80, 0.55, &HUDState::setTokens, &Strip::getTokensIconPos, &Strip::incrementTokens, [] {
            strip().updateTokens(true, true);
        }};
    static const Kind tickets{
        0.9, 0, 0.55, &HUDState::setTickets, &Strip::getTicketsIconsPos, &Strip::incrementTickets, [] {
            strip().updateTickets(true);
        }};
    static const Kind stars{
        1, 80, 0.6, &HUDState::setStars, &Strip::getStarsIconPos, &Strip::addStars, [] {
                                strip().updateStars(true); }};
    static const Kind powerups{1, 1440, 0.5};
    if (item == ITEMID_STAR) return stars;
    if (item == ITEMID_TICKETSREFILL || item == ITEMID_TICKET) return tickets;
    return item == ITEMID_LIFE ? lives : item == ITEMID_TOKENS ? tokens : powerups;
}

RewardFlight::RewardFlight(Reward reward, const Callback<>& onDone)
    : _reward(reward)
    , _kind(kindOf(reward.item))
    , _numIcons(std::min(reward.quantity, MAX_ICONS))
    , _onDone(onDone.retained()) {
    setInteractive(false);
}

void RewardFlight::start(Point from, const Ref<HUDState>& hudState) {
    // A reward with a counter can always fly, but another item needs a picture of its own. Without
    // one, or with a quantity below 1, the flight never joins the stage and calls back at once.
    const bool canFly = _kind.show || !ImageClassMap(_reward.item).empty();
    if (_numIcons < 1 || !canFly) return _onDone.callOnce();

    // Joining the layer comes first: it keeps the flight alive, and globalToLocal() needs the
    // flight's place on the stage.
    GlimStage::current()->getLayerTop()->addChild(this);
    _start = globalToLocal(from);
    _iconTexture = drawIcon();
    if (_kind.show) {
        // The balance already includes the reward, so the reward is taken off the display for the
        // icons to count back in. With 120 tokens, 20 of them new, the counter starts at 100.
        _kind.showBalance();
        (strip().*_kind.add)(-_reward.quantity);
    }
    // Without a counter or a state there is nothing to wait for. Otherwise the icons leave once
    // the HUD has been updated, and a cancel may come before that.
    if (!_kind.show || !hudState) return takeOff();
    (*hudState.*_kind.show)(true);
    hudState->updateHUD({this, &RewardFlight::takeOff});
}

void RewardFlight::cancel() {
    // Cleared before leaving the layer, so that nothing later can call back. This also ends a
    // completed flight, whose callback has run by then.
    _onDone = nullptr;
    removeFromParent();
}

Ref<GlimTexture> RewardFlight::drawIcon() const {
    // Drawn once into a texture that all the icons share.
    const auto picture = PrizeSlot::picture(_reward.item);
    picture->setScaleX(_kind.iconScale);
    picture->setScaleY(_kind.iconScale);
    return GlimUtils::displayObjectToTexture(picture);
}

// The counter if there is one, else the store of the hole in play, else a point below the screen:
// with a visible width of 1000 and a height of 800, that is (800, 1000).
Point RewardFlight::target() const {
    if (_kind.place) return (strip().*_kind.place)();
    if (const auto store = storeInPlay()) return globalToLocal(store->getPolePosition());
    return {AppBase::VisibleWidth * 0.8, AppBase::ScreenHeight + 200.0};
}

// A flight that is cancelled leaves its layer. One that is only off the stage while a lost GPU comes back flies on.
void RewardFlight::takeOff() {
    if (!parent()) return;
    const Point end = target();
    // The bend is a corner of the path. A target higher up is reached by rising first and then
    // crossing; a lower one by crossing first, so from (100, 500) to (800, 1000) it lies at (800,
    // 500).
    Point bend = end.y < _start.y ? Point{_start.x, end.y} : Point{end.x, _start.y};
    if (_kind.place) {
        // Level with the counter and up to 100 to its right, but never right of the start. For a
        // counter at x 60, a start at 500 bends at 160 and a start at 120 bends at 120.
        bend = {std::min(end.x + COUNTER_APPROACH, _start.x), end.y};
    } else if (const auto store = storeInPlay()) {
        store->showPowerup(_reward.item);
    }
    for (int index = 0; index < _numIcons; ++index) fly(index, bend, end);
    burstAt(GlimStage::current()->getLayerTop(), _start, Particles::LuckyConfig, BURST_SECONDS);
    SoundEffects::play(SoundEffects::Cheer);
}

void RewardFlight::fly(int index, Point bend, Point end) {
    const auto icon = addImage(_iconTexture, _start.x, _start.y);
    const double seconds = FIRST_FLIGHT_SECONDS + SECONDS_MORE_AN_ICON * index;
    // The highest index has the longest flight, so the last icon made is also the last to land.
    const auto land = [this, icon, end, isLast = index == _numIcons - 1] {
        // An animation may still end after a cancel; with no parent, the landing is ignored.
        if (!parent()) return;
        burstAt(GlimStage::current()->getLayerTop(), end, Particles::LuckyConfig, BURST_SECONDS);
        // The last icon's fade takes the whole flight off the stage. That is after onArrival()
        // below has run the callback, which cancel() would otherwise have dropped.
        GenericEaser::fadeOut(icon, FADE_SECONDS, isLast ? Callback<>{this, &RewardFlight::cancel} : Callback<>());
        onArrival(isLast);
    };
    // Two animations of equal length share the icon: this one moves it, the next shrinks and turns
    // it and reports the landing. Their durations must stay the same, or the icon would land
    // before or after it arrives.
    make<BezierTranslate>(icon, _start, bend, end, std::nullopt, seconds, GenericEaser::ACCEL);
    GenericEaser::scaleTo(icon, _kind.finalScale, _kind.finalScale, seconds, GenericEaser::LINEAR, {this, land})
        ->addProp("rotation", 0, _kind.finalRotation);
}

void RewardFlight::onArrival(bool isLast) {
    if (_kind.add) {
        // The division rounds down, so the last icon shows the true balance instead of adding. For
        // 23 tokens, four icons add 4 each and the last makes up the remaining 7.
        isLast ? _kind.showBalance() : (strip().*_kind.add)(_reward.quantity / _numIcons);
    } else if (const auto entry = storeInPlay() ? storeInPlay()->getStoreItem(_reward.item) : nullptr) {
        entry->bounceItem(15, 0.2);
    }
    if (_reward.item == ITEMID_TOKENS) SoundEffects::play(SoundEffects::AddCoins);
    if (isLast) _onDone.callOnce();
}
