/*
 * Puts an optional label on a background picture and turns presses on a hit element, the button
 * itself by default, into calls of a callback. A press, or with _clickOnRelease the release that
 * follows it, leads to `fire`, which hands the callback to the pulse animation. Width and height
 * are those of the scaled background, so resizing it centres the label again. Disabling is
 * counted, which lets a pending tap see whether the button was disabled in the meantime.
 */
#include "pelmo/ui/widgets/ButtonBase.h"

#include "glimmet/elements/GlimTarget.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/ui/widgets/ButtonUtils.h"

namespace {

constexpr uint32_t ENABLED_TINT = 0xFFFFFF;
constexpr uint32_t DISABLED_TINT = 0x999999;
constexpr Point LABEL_NUDGE{-2, -2};
// In viewport pixels: a button that has moved further since the press was being scrolled.
constexpr double MAX_TRAVEL = 50;

} // namespace

ButtonBase::ButtonBase(Ref<GlimImage> bg, const TapCallback& onClick, const ButtonBaseOptions& options)
    : _labelElement(options.label)
    , _bg(std::move(bg))
    , _onClick(onClick)
    , _disableOnClick(options.disableOnClick)
    , _clickOnRelease(options.clickOnRelease) {
    setOffsetX(_bg->pictureSize().x / 2);
    // options.offsetY is a divisor: 2 puts the offset halfway down the picture.
    setOffsetY(_bg->pictureSize().y / options.offsetY);
    _bg->setInteractive(true);
    _bg->setPosition(options.backgroundOffset);
    addChild(_bg);
    if (!_labelElement) return;
    addChild(_labelElement)->center();
    _labelElement->setInteractive(false);
    _labelElement->setPosition(Point{width(), height()} / 2 + LABEL_NUDGE + options.textOffset);
}

void ButtonBase::afterConstruction() {
    // Done after construction because a virtual call from the constructor would not reach an
    // override such as Button's.
    setHit(this);
}

void ButtonBase::replaceBackground(Ref<GlimImage> background) {
    background->setInteractive(true);
    background->setPosition(_bg->position());
    background->setColorTransform(_bg->colorTransform());
    // Inserted at the old picture's index, which keeps it beneath the label. Position and colour
    // carry over; the scale is the new picture's own.
    addChildAt(background, getChildIndex(_bg));
    _bg->removeFromParent();
    _bg = std::move(background);
    setOffsetX(_bg->pictureSize().x / 2);
    centerText();
}

double ButtonBase::width() const {
    return _bg->pictureSize().x * _bg->scaleX();
}

double ButtonBase::height() const {
    return _bg->pictureSize().y * _bg->scaleY();
}

void ButtonBase::setWidth(double width) {
    // A picture 200 wide asked to be 300 gets a scale of 1.5; the other axis keeps its scale.
    scale(width / _bg->pictureSize().x, _bg->scaleY());
}

void ButtonBase::setHeight(double height) {
    scale(_bg->scaleX(), height / _bg->pictureSize().y);
}

void ButtonBase::scale(double scaleX, double scaleY) {
    _bg->setScale(scaleX, scaleY);
    centerText();
}

void ButtonBase::centerText() {
    if (_labelElement) _labelElement->setPosition(Point{width(), height()} / 2 + LABEL_NUDGE);
}

void ButtonBase::setHit(const Ref<GlimElement>& source) {
    // Drops the previous source's listeners, so a button answers to one source at a time. With an
    // empty source only press() still fires it.
    stopListening();
    _hit = source;
    if (!source) return;
    _press = source->addEventListener(MouseEvent::MOUSE_DOWN, {this, &ButtonBase::onClickButton});
    if (_clickOnRelease)
        _release = source->addEventListener(MouseEvent::MOUSE_UP, {this, &ButtonBase::onClickButtonUp});
}

void ButtonBase::stopListening() {
    if (!_hit) return;
    _press.reset();
    _release.reset();
}

void ButtonBase::expandHitArea(double scale) {
    const auto target = addChild(make<GlimTarget>(width(), height()));
    // Offset and position are both half the size, so the target grows evenly around the middle:
    // 100 by 40 at a scale of 1.5 covers 150 by 60.
    target->setOffsetX(width() / 2);
    target->setOffsetY(height() / 2);
    target->setPosition(width() / 2, height() / 2);
    target->setScale(scale);
    setHit(target);
}

void ButtonBase::enable(bool) {
    tintChildren(ENABLED_TINT);
    setInteractive(true);
}

void ButtonBase::disable() {
    tintChildren(DISABLED_TINT);
    setInteractive(false);
    ++_timesDisabled;
}

void ButtonBase::showDone() {
    // Only looks disabled: interaction is left as it is.
    tintChildren(DISABLED_TINT);
}

void ButtonBase::tintChildren(uint32_t color) {
    for (const auto& child : children()) child->setTintMult(color);
}

void ButtonBase::cleanup() {
    stopListening();
}

Point ButtonBase::globalPosition() const {
    return parent() ? parent()->localToGlobal(position()) : Point{};
}

void ButtonBase::onClickButton(MouseEvent& event) {
    if (_clickOnRelease) {
        _pressedAt = globalPosition();
    } else {
        onClickButtonUp(event);
    }
}

void ButtonBase::press() {
    // Goes straight to `fire`, so neither an earlier press nor the travel limit matters here.
    MouseEvent tap(MouseEvent::MOUSE_UP, localToGlobal({width() / 2, height() / 2}));
    fire(tap);
}

void ButtonBase::onClickButtonUp(MouseEvent& event) {
    if (_clickOnRelease) {
        // Taking the place out means that a release without a press of its own does nothing.
        const auto pressedAt = std::exchange(_pressedAt, {});
        // It is the button's movement that counts, not the pointer's: a list that carried it 60
        // pixels since the press cancels the tap.
        if (!pressedAt || Point::distance(*pressedAt, globalPosition()) > MAX_TRAVEL) return;
    }
    fire(event);
}

void ButtonBase::fire(const MouseEvent& event) {
    // The event is copied, as it may be gone by the time this runs.
    const auto afterPulse = [this, tap = event, timesDisabled = _timesDisabled] {
        // Any disable() since the tap changes the count, and the button then stays off until
        // enable(). This comes before the callback, so a disable() made there holds too.
        if (timesDisabled == _timesDisabled) setInteractive(true);
        MouseEvent copy = tap;
        _onClick(copy);
    };
    ButtonUtils::pulseButton(this, {this, afterPulse}, false, true);
    // Comes after the count was captured, so the pending tap will not make the button interactive
    // again.
    if (_disableOnClick) disable();
}
