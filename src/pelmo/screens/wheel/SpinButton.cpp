// The sign that starts a spin.
#include "pelmo/screens/wheel/SpinButton.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/screens/wheel/WheelArt.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>
#include <numbers>

using std::numbers::pi;

namespace {

constexpr int MOST_SHOWN = 999;
constexpr double FLIP_SECONDS = 0.6;
constexpr double GLOW_PERIOD = 2;

Ref<GlimTextRendered> textOf(const char* field) {
    return GlimTextRendered::fromTextField(clips::Library::create("spinButtonTexts")->field(field));
}

} // namespace

SpinButton::SpinButton(WheelArt& art) {
    setName("spin");
    addImage(art.texture("spinSign"))->setInteractive(true);
    _glow = addImage(art.texture("spinSignGlow"));
    _counter = addChild(make<GlimElementContainer>());
    _counter->addImage(art.texture("spinCounter"))->setInteractive(true);
    _count = _counter->addChild(textOf("inst_count"));
    _count->setName("spinCount");
    // Comes last, since it writes to _count and shows or hides _counter and _glow.
    update();
}

// On the first call, from the constructor, _free is still empty and the label goes up without a
// flip. Later calls flip the sign only if the kind of spin has changed.
void SpinButton::update() {
    showCount(PlayerItems::getSpinCount());
    const bool free = PlayerItems::hasDailySpin();
    const std::optional<bool> shown = std::exchange(_free, free);
    if (!shown) return showLabel(free);
    if (*shown != free) GenericEaser::ease(this, FLIP_SECONDS)->addProp({this, &SpinButton::flipTo}, 0, 4 * pi);
}

void SpinButton::enable() {
    setInteractive(true);
    GlimUtils::setObjectColor(this);
}

void SpinButton::disable() {
    setInteractive(false);
    GlimUtils::setObjectColor(this, 0.5, 0.5, 0.5);
}

// The wallet stays untouched, so the next update() shows its own count again.
void SpinButton::startSpin() {
    _frames.reset();
    _glow->setVisible(false);
    showCount(PlayerItems::getSpinCount() - 1);
}

void SpinButton::destroy() {
    _frames.reset();
    removeFromParent();
}

// 999 is still written out; 1000 reads "999+".
void SpinButton::showCount(int count) {
    _count->setText(count > MOST_SHOWN ? "999+" : std::to_string(count));
}

// Assigning _frames also ends an earlier pulse, so the glow is animated only while the free spin
// is on offer.
void SpinButton::showLabel(bool free) {
    removeChild(_label);
    _label = addChild(textOf(free ? "inst_free" : "inst_spin"));
    _label->setText(L[free ? "FREE_SPIN" : "SPIN"]);
    _counter->setVisible(!free);
    _glow->setVisible(free);
    _frames = free ? TimeMan::frameListen({this, &SpinButton::pulseGlow}) : Subscription();
}

// Two turns, blank from the first quarter to the last.
void SpinButton::flipTo(double angle) {
    setScaleX(std::cos(angle));
    if (angle >= 3.5 * pi) {
        // A hidden label means that the new one is still to come, so it is built once, and from
        // the _free of that moment.
        if (!_label->visible()) showLabel(_free.value_or(false));
    } else if (angle >= 0.5 * pi) {
        _label->setVisible(false);
        _glow->setVisible(false);
    }
}

void SpinButton::pulseGlow() {
    // The wave stays between 0 and 1, which moves the shifted value between 200 and 120: a wave of
    // 0.5 gives 160.
    const double wave = (1 + std::sin(2 * pi * TimeMan::getCurrTime() / GLOW_PERIOD)) / 2;
    _glow->setTintMult(toUint(200 - 80 * wave) << 16);
}
