/*
 * Shows a count and moves it towards a target by one unit per pulse, reporting each step to the
 * callback given at construction. setCount stores the target and starts updateQuantity, which
 * steps once and names itself as the callback of the scale pulse, so the chain feeds itself until
 * the shown and target numbers agree. _changingQuantity marks a running chain.
 */
#include "pelmo/table/carousel/CountSign.h"

#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {
constexpr double STEP_TIME = 0.2;
constexpr double FADE_TIME = 0.3;
constexpr double RISING_SCALE = 1.3;
constexpr double FALLING_SCALE = 0.7;
constexpr double BADGE_X = 24;
} // namespace

CountSign::CountSign(const Callback<int, int>& onStep)
    : _onStep(onStep) {
    _quantityContainer = addChild(make<GlimElementContainer>());
    _quantityContainer->setX(BADGE_X);
    _quantityContainer->addChild(StoreArt::image("inst_countBadge"));
    _quantityText = _quantityContainer->addChild(StoreArt::text({44, 48}, "0", TextStyles::GENERIC_BUTTON, 28));
    _quantityText->setY(-3);
    setName("count");
    setAlpha(0);
    setInteractive(false);
}

void CountSign::setCount(int count, bool animate) {
    _targetCount = std::max(0, count);
    if (!animate) _currentCount = _targetCount;
    // A running chain picks up the new target at its next step; starting another here would make
    // two chains step the same number.
    if (!_changingQuantity) updateQuantity();
    writeNumber();
}

void CountSign::setInfinite(bool infinite) {
    _infinite = infinite;
    writeNumber();
}

void CountSign::fade(bool in) {
    StoreArt::halt(_fade);
    const double goal = in ? 1 : 0;
    if (alpha() != goal) _fade = GenericEaser::ease(this, FADE_TIME)->addProp("alpha", alpha(), goal);
}

void CountSign::updateQuantity() {
    _changingQuantity = _currentCount != _targetCount;
    if (!_changingQuantity) return;
    const int before = _currentCount;
    const bool rising = _targetCount > before;
    // From 3 to 5 this reports (3, 4) and then (4, 5); a target of 4 set after the first step ends
    // the chain there.
    _currentCount += rising ? 1 : -1;
    writeNumber();
    _onStep(before, _currentCount);

    const double scale = rising ? RISING_SCALE : FALLING_SCALE;
    _quantityContainer->setScale(1);
    GenericEaser::scaleTo(_quantityContainer, scale, scale, STEP_TIME, GenericEaser::WAVE,
                          {this, &CountSign::updateQuantity})
        ->Reset = true;
}

void CountSign::writeNumber() {
    _quantityText->setText(_infinite ? "00" : Util::numberFormat(_currentCount));
    setLabel(_quantityText->text());
}
