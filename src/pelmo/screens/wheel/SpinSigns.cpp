// The hanging signs of the prize wheel.
#include "pelmo/screens/wheel/SpinSigns.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimFont.h"
#include "glimmet/text/GlimText.h"
#include "pelmo/screens/wheel/WheelArt.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr Point PLACE{886, -10};
constexpr double DROP = 300;
// The most steps in which a win is counted into the total, ten seconds at the quickest pace.
constexpr int MOST_STEPS = 50;

void pulse(const Ref<GlimText>& number, double scale) {
    GenericEaser::ease(number, 0.2, GenericEaser::WAVE)->addProp("scale", 1, scale)->Reset = true;
}

// A number too wide for its sign is scaled down from its top: it keeps the middle of its line in its place.
void show(GlimText& number, const std::string& text) {
    // The text comes first, as the width is measured from it. A text 150 wide on a sign of 100
    // gives a fit of 2/3, so a height of 30 is offset by 10 instead of 15. A maximum width of 0
    // sets no limit.
    number.setText(text);
    const double width = number.getWidth();
    const double fit = number.getMaxWidth() > 0 && width > number.getMaxWidth() ? number.getMaxWidth() / width : 1;
    number.setOffsetY(number.textHeight() * fit / 2);
}

// Each angle has its time at the same index, so both lists need the same length. A last angle of 0
// leaves the part hanging straight.
void sway(const Ref<GlimElementContainer>& part, std::vector<double> angles, std::vector<double> times) {
    GenericEaser::stepProp(part, "rotation", std::move(angles), std::move(times));
}

} // namespace

SpinSigns::SpinSigns(WheelArt& art) {
    setInteractive(false);
    setPosition(PLACE);
    const auto layout = clips::Library::create("spinSigns");
    // A part hangs from its origin; the layout gives every place from the top of the post.
    const auto hang = [&](GlimElementContainer& from, const std::string& name) {
        const auto part = from.addChild(make<GlimElementContainer>());
        part->addImage(art.texture(name));
        // The screen position of the whole group is no part of the layout, so nothing is taken off
        // for it. For a plate, its sign's position is taken off, which works because that sign
        // hangs directly from the group and was placed before.
        part->setPosition(layout->part("inst_" + name)->position() - (&from == this ? Point() : from.position()));
        return part;
    };
    // `origin` is the place of `on` in the layout, so that the field's middle can be given
    // relative to it.
    const auto number = [&](GlimElementContainer& on, Point origin, const char* name, const char* text) {
        const auto field = layout->field(name);
        // The font is built from digits, the x of the multiplier and separators, among them two
        // no-break spaces; a text shown here has to keep to these.
        const auto figures =
            on.addChild(make<GlimText>(GlimFont::buildFont("0123456789x.,\u00a0\u202f", field->textFormat())));
        figures->setName(name);
        figures->setCentered(true);
        figures->setMaxWidth(field->width());
        figures->setPosition(field->position() + Point{field->width(), field->height()} / 2 - origin);
        // Needs the maximum width set above, from which show() works out the offset.
        show(*figures, text);
        return figures;
    };

    addImage(art.texture("post_sign"));
    _lowerSign = hang(*this, "lower_sign");
    _totalPlate = hang(*_lowerSign, "sessionTotal_sign");
    _upperSign = hang(*this, "upper_sign");
    _thisSpinPlate = hang(*_upperSign, "currentSpin_sign");
    _multiplierPlate = hang(*_upperSign, "multiplier_sign");
    _totalNumber = number(*_lowerSign, _lowerSign->position(), "inst_total", "0");
    _thisSpinNumber = number(*_upperSign, _upperSign->position(), "inst_thisSpin", "0");
    // This number sits on the plate itself and sways with it, so its origin is the sum of two
    // positions.
    _multiplierNumber =
        number(*_multiplierPlate, _upperSign->position() + _multiplierPlate->position(), "inst_multiplier", "1x");
}

void SpinSigns::animateIn() {
    GenericEaser::ease(this, 0.8, GenericEaser::ELASTIC)->addProp("y", PLACE.y - DROP, PLACE.y);
    sway(_upperSign, {4, -6, 2, -1, 0}, {0.2, 0.15, 0.15, 0.12, 0.11});
    sway(_lowerSign, {8, -4, 5, -2, 0}, {0.2, 0.15, 0.12, 0.15, 0.1});
    sway(_totalPlate, {-20, 3, -5, 0}, {0.3, 0.15, 0.1, 0.1});
    sway(_thisSpinPlate, {15, -3, 8, -1, 0}, {0.3, 0.2, 0.1, 0.1, 0.1});
}

// _thisSpin takes the final value at once, while the sign is still rolling towards it. Setting the
// same value again does nothing, and 0 appears without a roll.
void SpinSigns::setCurrentSpinScore(int value) {
    if (std::exchange(_thisSpin, value) == value) return;
    const auto rollTo = [this](double shown) { show(*_thisSpinNumber, Util::numberFormat(toInt(shown))); };
    GenericEaser::ease(this, value == 0 ? 0 : 0.3, {}, {this, [this] { pulse(_thisSpinNumber, 1.6); }})
        ->addProp({this, rollTo}, 0, value)
        ->ActualTime = true;
}

// The text is written even if the value is the same; only a change pulses.
void SpinSigns::setTotalSpinScore(int value) {
    show(*_totalNumber, Util::numberFormat(value));
    if (std::exchange(_total, value) != value) pulse(_totalNumber, 1.5);
}

void SpinSigns::setMultiplier(int value) {
    const int before = std::exchange(_multiplier, value);
    if (before == value) return;
    show(*_multiplierNumber, std::to_string(value) + "x");
    // A lower value, or one that follows the -1 set by countDown(), gets a single short bounce. A
    // rise gets two, and the plate sways from the second one, after 2 * 0.084 seconds.
    if (before <= 0 || value < before) {
        GenericEaser::stepProp(_multiplierNumber, "scale", {1.5, 1}, {0.084, 0.084});
        return;
    }
    GenericEaser::stepProp(_multiplierNumber, "scale", {1.8, 1, 1.5, 1}, {0.084, 0.084, 0.084, 0.067});
    TimeMan::callAfter({this, [this] { sway(_multiplierPlate, {-3, 3, 0}, {0.1, 0.1, 0.1}); }}, 0.168);
}

void SpinSigns::addCurrentScoreToTotal(int win, const Callback<>& onDone) {
    // Rounds up, so that no win takes more than MOST_STEPS steps: a factor of 50 gives steps of 1,
    // 51 gives steps of 2, and 120 gives 40 steps of 3.
    const int factor = std::max(_multiplier, 1);
    countDown(win, factor, (factor + MOST_STEPS - 1) / MOST_STEPS, _total, onDone);
}

// Each step schedules the next, and _multiplier carries the units still to count between them,
// while `from` stays the total before the win. With a win of 1000, a factor of 3 and a total of
// 500, the total shows 833, 1166 and 1500.
void SpinSigns::countDown(int win, int factor, int step, int from, const Callback<>& onDone) {
    const int left = std::max(_multiplier, 1);
    const auto announce = [this, left] {
        // _multiplier already equals `left`, and setMultiplier() would return early without this.
        _multiplier = -1;
        setMultiplier(left);
    };
    const auto add = [this, win, factor, step, from, left, done = onDone.retained()] {
        // The share of the win that the units counted so far make, so that the last step brings the whole of it.
        const int64_t counted = factor - left + std::min(step, left);
        setTotalSpinScore(wrappingAdd(from, static_cast<int>(win * counted / factor)));
        // Written directly, without the roll and pulse of setCurrentSpinScore().
        if (_thisSpin > 0) show(*_thisSpinNumber, Util::numberFormat(_thisSpin -= win / factor));
        if (left <= step) return done();
        // Not shown yet: the next step's announcement does that.
        _multiplier = left - step;
        countDown(win, factor, step, from, done);
    };
    // Both delays run from now, so the number is shown halfway to its counting. They are read anew
    // at each step; at 0.3 a step takes 0.6 seconds.
    TimeMan::callAfter({this, announce}, updateTotalDelay);
    TimeMan::callAfter({this, add}, 2 * updateTotalDelay);
}
