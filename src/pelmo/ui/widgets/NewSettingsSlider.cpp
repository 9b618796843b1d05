// A knob that is dragged along a bar.
#include "pelmo/ui/widgets/NewSettingsSlider.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimRect.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/App.h"
#include "platform/clips/MovieClip.h"
#include "zeph/console/Console.h"

#include <algorithm>

// Each part is drawn unturned into a texture and its rotation is put on the image instead.
NewSettingsSlider::NewSettingsSlider(std::string_view link, const std::string& barTag, const std::string& buttonTag,
                                     Axis axis, std::optional<Rect> slideBounds)
    : _axis(axis) {
    const auto clip = ClipLayout::createClip(link);
    Rect field;
    const auto addPart = [&](const std::string& tag) -> Ref<GlimImage> {
        const auto part = clip->find(tag);
        if (!part) {
            Console::error("Slider - Unable to find '" + tag + "' in " + clip->toString());
            return {};
        }
        // The bounds are taken before the rotation is cleared, so they cover the part as it is
        // laid out.
        field = field.united(part->getBounds(*clip));
        const Point place = part->position();
        const double turn = part->rotation();
        part->setRotation(0);
        return addImage(GlimUtils::displayObjectToTexture(part), place.x, place.y, 1, 1, turn);
    };
    addPart(barTag);
    _knob = addPart(buttonTag);
    // Without a knob no press is listened for, and setValue does nothing.
    if (!_knob) return;

    const Rect knob = _knob->texture()->getBounds();
    _knob->setPosition(_knob->position() + knob.center());
    _knob->setOffsetX(knob.center().x);
    _knob->setOffsetY(knob.center().y);

    field = slideBounds.value_or(field);
    // A field 200 wide with a knob 40 wide leaves 160 of travel, starting 20 in. The min keeps the
    // travel from turning negative when the knob is larger than the field.
    _travel = field.inflated(-std::min(knob.width, field.width) / 2, -std::min(knob.height, field.height) / 2);
    const auto touchField = addChildAt(make<GlimRect>(field.width, field.height, 0xFF00FF), 0);
    touchField->setPosition(field.topLeft());
    touchField->setAlpha(0);
    _press = addEventListener(MouseEvent::MOUSE_DOWN, {this, &NewSettingsSlider::onPress});
}

void NewSettingsSlider::setValue(double value) {
    if (!_knob) return;
    // Written so that NaN becomes 0: followPointer divides 0 by 0 when there is no travel and the
    // pointer is right on it.
    _value = value > 0 ? std::min(value, 1.0) : 0;
    // Vertical values count up from the bottom: with travel from 20 to 180, 0.25 puts the centre
    // at 140.
    _knob->setPosition(_axis == HORIZONTAL ? Point{_travel.x + _value * _travel.width, _travel.y}
                                           : Point{_travel.x, _travel.bottom() - _value * _travel.height});
}

void NewSettingsSlider::cleanup() {
    _press.reset();
    stopFollowing();
    GlimUtils::disposeAtlases(this);
}

void NewSettingsSlider::onPress() {
    // Listening on the app keeps the drag going when the pointer leaves the slider.
    _following = platform::app().addEventListener(platform::MOUSE_MOVE, {this, &NewSettingsSlider::followPointer});
    _releasing = platform::app().addEventListener(platform::MOUSE_UP, {this, &NewSettingsSlider::onRelease});
    // A press alone already moves the knob, before any pointer movement.
    followPointer();
}

void NewSettingsSlider::followPointer() {
    const Point pointer = globalToLocal(platform::pointerPosition());
    setValue(_axis == HORIZONTAL ? (pointer.x - _travel.x) / _travel.width
                                 : (_travel.bottom() - pointer.y) / _travel.height);
}

void NewSettingsSlider::onRelease() {
    // The listeners go first, so the drag is over when onChanged runs.
    stopFollowing();
    onChanged(_value);
}

void NewSettingsSlider::stopFollowing() {
    _following.reset();
    _releasing.reset();
}
