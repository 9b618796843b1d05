// One icon of the footer, with its badge and its ways of asking for attention.
#include "pelmo/topbar/footer/StripIcon.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/Platform.h"
#include "platform/Random.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

#include <functional>

namespace {

// In the row's space, the y from which a slide in starts and at which a slide out ends.
constexpr double BELOW_FOOTER_Y = 200;
constexpr double SLIDE_SECONDS = 0.2;
// The most that the glow adds to each colour channel: 34 is 0x22, so setTint passes 0x222222 at
// the peak.
constexpr double GLOW_TINT = 34;
constexpr double HOP_HEIGHT = 20;
constexpr double HOP_SECONDS = 0.1;
constexpr double ANNOUNCE_INTERVAL = 3;
// Stage pixels that a press may wander and still be a tap, as for buttons.
constexpr double TAP_TRAVEL = 50;
// Stage pixels kept clear on either side of a caption, so that a long word never meets its neighbour's.
constexpr double CAPTION_CLEARANCE = 5;

} // namespace

// Makes only an empty image and its listeners. The picture waits for afterConstruction, because
// the virtual generateComponents would not reach a subclass's override from a base constructor.
StripIcon::StripIcon(Look look, const Callback<>& onClick)
    : _look(std::move(look)) {
    setName(_look.frame);
    _image = addChild(make<GlimImage>(Ref<GlimTexture>()));
    // A tap is a press and a release on the picture, close together; a drag that starts on an icon is none.
    keep(_image->addEventListener(MouseEvent::MOUSE_DOWN, {this, [this](MouseEvent& press) {
                                                               _pressedAt = Point{press.stageX(), press.stageY()};
                                                           }}));
    // The press is used up by any release on the picture, so one press gives at most one click. A
    // release 30 across and 40 down from its press has travelled 50 and still counts; one pixel
    // further does not. Only the callback runs here: the sound and bounce are in onClicked.
    keep(_image->addEventListener(MouseEvent::MOUSE_UP, {this, [this, onClick](MouseEvent& release) {
                                                             const auto pressedAt = std::exchange(_pressedAt, {});
                                                             const Point at{release.stageX(), release.stageY()};
                                                             if (pressedAt &&
                                                                 Point::distance(*pressedAt, at) <= TAP_TRAVEL)
                                                                 onClick();
                                                         }}));
}

StripIcon::~StripIcon() = default;

// Uses the clip as a template: picks its frame, measures it, lifts out the parts that change, and
// flattens the rest into the texture of _image.
void StripIcon::afterConstruction() {
    const auto clip = clips::Library::create("link_hudArray", 1);
    const Value layout = clip->data(Platform::isSmallDevice() ? "layout_phone" : "layout_tablet");
    clip->gotoAndStop(_look.frame);
    // The inner clip is named after the number of the current frame, as inst_icon7 on frame 7, so
    // the outer clip must have gone to its frame first.
    if (_look.baseIconFrame > 0)
        clip->clip("inst_icon" + std::to_string(clip->currentFrame()))->gotoAndStop(_look.baseIconFrame);
    Util::stopAll(clip);
    if (!_look.caption.empty()) Util::setText(clip->field("inst_bundle.inst_text"), _look.caption);

    const Rect bounds = clip->part("inst_bounds")->getBounds(*clip);
    const double scale = layout["icon_scale"].asNumber();
    const double margin = layout["icon_padding"].asNumber() / 2;
    setScale(scale);
    // Half the padding goes on each side. With a padding of 10, a scale of 0.5 and bounds from -40
    // to 60, the left takes 5 + 20 = 25 and the right 5 + 30 = 35.
    _leftSpacing = margin - bounds.x * scale;
    _rightSpacing = margin + (bounds.x + bounds.width) * scale;
    if (const auto caption = clip->findField("inst_label")) {
        // The text is measured in the field's own units, hence both scales. A caption can only
        // widen the spacing: 80 wide at an icon scale of 0.5 it asks for 20 + 5 = 25 on either
        // side.
        const double halfWidth = caption->textWidth() * caption->scaleX() * scale / 2 + CAPTION_CLEARANCE;
        _leftSpacing = std::max(_leftSpacing, halfWidth);
        _rightSpacing = std::max(_rightSpacing, halfWidth);
    }
    // Set before generateComponents, since an override may add to it, as TimedStripIcon does for a
    // pedestal.
    _offset = {layout[isRight() ? "icon_offset_right" : "icon_offset_left"].asNumber(),
               layout["icon_offset_y"].asNumber() + (bounds.y + bounds.height) * scale};

    // Has to stand between the measuring and the flattening. Once the texture is taken, a badge or
    // timer still in the clip would be a fixed part of the picture.
    generateComponents(clip, layout);
    _image->setTexture(GlimUtils::displayObjectToTexture(clip));
}

// A frame without the dot or the "new" mark leaves those members empty. setCount and toggleNewText
// use them untested, so they are only for icons whose frame has the part.
void StripIcon::generateComponents(const Ref<clips::MovieClip>& clip, const Value&) {
    if (const auto number = clip->findField("inst_dot.inst_text")) {
        _text = GlimTextRendered::fromTextField(number);
        // The number leaves before the dot is pictured, or its placeholder digits would show
        // behind the live text.
        number->removeFromParent();
        const auto dot = liftPart(clip, "inst_dot");
        _redDot = addChild(make<GlimElementContainer>());
        _redDot->setName(name() + "Badge");
        // The container takes over the dot's place and the dot moves to its origin, so that dot
        // and number are placed and hidden as one.
        _redDot->setPosition(dot->position());
        _redDot->addChild(dot)->setPosition(0, 0);
        _redDot->addChild(_text);
        _redDot->setVisible(false);
    }
    _newBadge = liftPart(clip, "inst_new");
    if (_newBadge) addChild(_newBadge)->setVisible(false);
}

// The image comes back without a parent, for the caller to add at the depth it wants. It takes no
// input, as presses are listened for on _image.
Ref<GlimImage> StripIcon::liftPart(const Ref<clips::MovieClip>& clip, std::string_view name) {
    const auto part = clip->find(name);
    if (!part) return {};
    const Point place = part->position();
    const auto image = make<GlimImage>(GlimUtils::displayObjectToTexture(part));
    image->setPosition(place);
    image->setInteractive(false);
    return image;
}

void StripIcon::stopTween(WeakRef<GenericEaser>& tween) {
    // The reference is emptied before the tween is ended. One that has already gone locks to null,
    // and nothing happens.
    if (const auto running = std::exchange(tween, {}).lock()) running->terminate();
}

// Unites the bounds of the images among the children, going down into containers. The two badges
// count even when hidden; other hidden elements do not. Without a row there is no space to measure
// in, so the result is empty.
Rect StripIcon::picturesAtRest() const {
    const Ref<GlimElement> row(parent());
    if (!row) return {};
    const std::function<Rect(const Ref<GlimElement>&, bool)> pictures = [&](const Ref<GlimElement>& element,
                                                                            bool shown) {
        if (!shown && !element->visible()) return Rect{};
        if (const auto image = element.as<GlimImage>()) return image->getBounds(row);
        Rect box;
        if (const auto container = element.as<GlimElementContainer>()) {
            for (const auto& child : container->children()) box = box.united(pictures(child, false));
        }
        return box;
    };
    Rect box;
    for (const auto& child : children()) box = box.united(pictures(child, child == _redDot || child == _newBadge));
    // Undoes a slide or hop under way: at y 200 with a resting line of -30, the box moves up by
    // 230.
    return box.translated({0, _restingY - y()});
}

void StripIcon::slideIn(double targetY, const Callback<>& onComplete) {
    // Kept for hop and picturesAtRest, which need the resting line whatever y is at the moment.
    _restingY = targetY;
    setY(BELOW_FOOTER_Y);
    slideTo(targetY, true, onComplete);
}

void StripIcon::slideOut(const Callback<>& onComplete) {
    annoyPlayer(false);
    setEnabled(false);
    // The callback is retained because it runs only when the slide ends. By then the icon has left
    // its row, so the callback may lay the row out again without it.
    slideTo(BELOW_FOOTER_Y, false, {this, [this, done = onComplete.retained()] {
                                        removeFromParent();
                                        done();
                                    }});
}

// Starts from the present y, so a slide out that cuts a slide in short goes on from where the icon
// is. A hop moves y as well and has to end first.
void StripIcon::slideTo(double toY, bool in, const Callback<>& onComplete) {
    _isShowing = in;
    setAmbient(false);
    stopTween(_inOutAnim);
    stopTween(_hop);
    const auto slide = GenericEaser::ease(Ref<GlimElement>(this), SLIDE_SECONDS,
                                          in ? GenericEaser::DEACCEL : GenericEaser::ACCEL, onComplete);
    // Keeps the slide moving while the game clock is stopped, as under the pause menu.
    slide->setTimemanRealtime(true);
    _inOutAnim = slide->addProp("y", y(), toY);
}

void StripIcon::setCount(int count) {
    _text->setText(count > 0 ? Util::numberFormat(count) : "");
    _redDot->setVisible(count > 0);
}

void StripIcon::toggleNewText(bool show) {
    _newBadge->setVisible(show);
}

void StripIcon::onClicked() {
    if (!_isShowing) return;
    setEnabled(false);
    SoundEffects::play(SoundEffects::Button);
    // The answer to a tap is shown in its own frame.
    setAmbient(false);
    _image->setAmbient(false);
    flash(false);
    // An earlier bounce may have been cut off at another size, so the new one starts from full
    // size.
    _image->setScale(1);
    GenericEaser::scaleBounce(_image, 1.15, 0.5);
    // Whether the icon is showing is read when the second is over, so one that began to slide out
    // meanwhile stays disabled.
    TimeMan::callAfter({this, [this] { setEnabled(_isShowing); }}, 1);
}

// The jiggles and flashes that ask for the player's eye, over and over while the screen stands, are ambient.
void StripIcon::jiggle() {
    _image->setAmbient(true);
    // Straightens the picture first, so that a wiggle cut short leaves no lasting tilt.
    _image->setRotation(0);
    GenericEaser::wiggle(_image, 12, 0.5);
}

void StripIcon::setTint(double tint) {
    // Copies one value into all three channels, as 17 into 0x111111. Below zero it is held at 0,
    // since a negative number would wrap when made unsigned; above 255 it would spill into the
    // next channel.
    _image->setTintAdd(static_cast<uint32_t>(std::max(0, toInt(tint))) * 0x010101);
}

void StripIcon::flashOnce() {
    _image->setAmbient(true);
    // Two glows would both drive the tint, so the new one replaces the old.
    stopTween(_glowEaser);
    const auto glow = GenericEaser::ease(_image, 1, GenericEaser::WAVE);
    glow->Reset = true;
    _glowEaser = glow->addProp(Callback<double>{this, &StripIcon::setTint}, 0, GLOW_TINT);
}

void StripIcon::flash(bool on) {
    if (!on) return stopTween(_glowEaser);
    flashOnce();
    _glowEaser.lock()->Repeat = true;
}

// Jiggle and glow run on separate timers, each with its own random interval: a draw of 0.5 gives 3
// seconds for the jiggle and 3.5 for the glow. A delay of -1 takes the timer off.
void StripIcon::annoyPlayer(bool on) {
    TimeMan::callAfter({this, &StripIcon::jiggle}, on ? 2 + 2 * platform::Random::next() : -1, 0);
    TimeMan::callAfter({this, &StripIcon::flashOnce}, on ? 2 + 3 * platform::Random::next() : -1, 0);
}

void StripIcon::announceToPlayer(bool on) {
    TimeMan::callAfter({this, &StripIcon::announce}, on ? ANNOUNCE_INTERVAL : -1, 0);
    // The timer first fires after a full interval, so the first announcement is made here.
    // Switching off ends the glow, but hops already begun are played out.
    if (on) return announce();
    setAmbient(false);
    flash(false);
}

// Over and over until the icon is told otherwise, so ambient, where a hop that answers something is not.
void StripIcon::announce() {
    setAmbient(true);
    hop(2, false);
    flash(true);
}

// The count is of repeats: 2 gives three hops, 0 gives one.
void StripIcon::annoyUserRepeated(int times) {
    setAmbient(false);
    hop(times + 1, true);
}

// Always back to the resting line, so that a hop which cuts another short does not leave the icon in the air.
void StripIcon::hop(int times, bool withJiggle) {
    // Each hop starts the next with one fewer, so hop(3) runs with 3, 2 and 1 and ends here at 0.
    // A slide out ends the chain too, as the icon no longer counts as showing.
    if (times <= 0 || !_isShowing) return;
    stopTween(_hop);
    if (withJiggle) jiggle();
    _hop = GenericEaser::stepProp(Ref<GlimElement>(this), "y", {_restingY - HOP_HEIGHT, _restingY},
                                  {HOP_SECONDS, HOP_SECONDS}, GenericEaser::ACCELDEACCEL,
                                  {this, [this, times, withJiggle] { hop(times - 1, withJiggle); }});
}

void DailyStripIcon::generateComponents(const Ref<clips::MovieClip>& clip, const Value& layout) {
    StripIcon::generateComponents(clip, layout);
    // The frame must have inst_check. The mark is not hidden here as the badges are, so
    // toggleCheck sets its first state.
    _check = addChild(liftPart(clip, "inst_check"));
}

void DailyStripIcon::toggleCheck(bool show) {
    _check->setVisible(show);
}
