// A wrapped gift.
#include "pelmo/screens/video/RandomGift.h"

#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "platform/Random.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// The jiggle turns the image inside the box; the shake turns the whole box.
constexpr double JIGGLE_DEGREES = 12;
constexpr double SHAKE_DEGREES = 15;
constexpr double SWOLLEN_SCALE = 1.25;
constexpr double BURST_SCALE = 1.5;
// The box narrows to this width and the prize widens from it, so the two meet in the middle of the
// turn.
constexpr double EDGE_ON = 0.01;

// Seconds.
constexpr double MAX_JIGGLE_DELAY = 0.7;
constexpr double WIGGLE_TIME = 0.5;
constexpr double PRESENT_TIME = 0.6;
constexpr double GLOW_AT = 0.5;
constexpr double GLOW_TIME = 0.6;
// Counted from open, like GLOW_AT. The glow runs from 0.5 to 1.1 s, the swelling from 1.25 to 1.5,
// the burst to 1.65 and the fade to 1.75, when the callback of open runs.
constexpr double SWELL_AT = 1.25;
constexpr double SWELL_TIME = 0.25;
constexpr double SPARKLE_TIME = 0.5;
constexpr double BURST_TIME = 0.15;
constexpr double FADE_TIME = 0.1;

} // namespace

// The box is made before the image that goes into it, which relies on the order of the members in
// the header. The delay is drawn once for each gift, so that several gifts side by side do not
// jiggle in step.
RandomGift::RandomGift(const Ref<GlimTexture>& texture, const Callback<>& onPress)
    : _box(addChild(make<GlimElementContainer>()))
    , _image(_box->addChild(make<GlimImage>(texture)))
    , _jiggleDelay(platform::Random::next() * MAX_JIGGLE_DELAY) {
    keep(_image->addEventListener(MouseEvent::MOUSE_DOWN, [onPress] { onPress(); }));
}

// Half of a loop: the delay, then jiggle, whose end calls this again. With a delay of 0.4 s a gift
// wiggles every 0.9 s. The loop ends by itself once the gift is off the stage.
void RandomGift::startJiggle() {
    if (stage()) TimeMan::callAfter({this, &RandomGift::jiggle}, _jiggleDelay);
}

void RandomGift::jiggle() {
    _wiggle = GenericEaser::wiggle(_image, JIGGLE_DEGREES, WIGGLE_TIME, {this, &RandomGift::startJiggle});
}

// The loop is either waiting or wiggling, so both are ended. A wiggle cut short may leave the
// image tilted, hence the reset. _wiggle may also be the shake of the box, which cleanup ends this
// way.
void RandomGift::stopJiggle() {
    TimeMan::cancelCall({this, &RandomGift::jiggle});
    if (const auto wiggle = _wiggle.lock()) wiggle->terminate();
    _image->setRotation(0);
}

void RandomGift::open(const Callback<>& onComplete) {
    // First, because shake overwrites _wiggle, and a jiggle still running could then no longer be
    // ended.
    stopJiggle();
    _onOpened = onComplete;
    shake();
    TimeMan::callAfter({this, &RandomGift::glow}, GLOW_AT);
    TimeMan::callAfter({this, &RandomGift::swell}, SWELL_AT);
}

// Starts itself again after each wiggle, through the glow and the swelling, for as long as the
// gift is on the stage.
void RandomGift::shake() {
    if (stage()) _wiggle = GenericEaser::wiggle(_box, SHAKE_DEGREES, WIGGLE_TIME, {this, &RandomGift::shake});
}

// The same picture is laid over the gift and added to its colours, which brightens it as the light
// fades in. As a child of the box it shakes, swells and fades with it.
void RandomGift::glow() {
    const auto light = _box->addChild(make<GlimImage>(_image->texture()));
    light->SourceBlend = light->DestinationBlend = BlendFactor::One;
    GenericEaser::ease(light, GLOW_TIME, GenericEaser::LINEAR)->addProp("alpha", 0, 1);
}

void RandomGift::swell() {
    GenericEaser::scaleTo(_box, SWOLLEN_SCALE, SWOLLEN_SCALE, SWELL_TIME, GenericEaser::ACCEL,
                          {this, &RandomGift::burst});
}

// A gift that is cleaned up leaves its parent; one that is only off the stage while a lost GPU comes back opens on.
void RandomGift::burst() {
    if (!parent()) return;
    burstAt(_box, {}, Particles::LuckyConfig, SPARKLE_TIME)->setScale(BURST_SCALE);
    // The box grows on from 1.25 to 1.5 while the sparkles fly, and fades only after that;
    // _onOpened waits for the end of the fade.
    GenericEaser::scaleTo(_box, BURST_SCALE, BURST_SCALE, BURST_TIME, GenericEaser::LINEAR,
                          {this, [this] { GenericEaser::fadeOut(_box, FADE_TIME, _onOpened); }});
}

// Works like turning a card: the box narrows for 0.3 s, then the prize widens for 0.3 s. The prize
// is added to the gift and not to the box, which stays squeezed to a hundredth of its width.
void RandomGift::turnOver(const Ref<GlimTexture>& prize) {
    stopJiggle();
    const auto reveal = [this, prize] {
        if (!parent()) return;
        GenericEaser::ease(addChild(make<GlimImage>(prize)), PRESENT_TIME / 2, GenericEaser::LINEAR)
            ->addProp("scaleX", EDGE_ON, 1);
    };
    GenericEaser::scaleTo(_box, EDGE_ON, 1, PRESENT_TIME / 2, GenericEaser::LINEAR, {this, reveal}, true);
}

// Leaving the parent also stops what is already under way: burst and the reveal of turnOver look
// for a parent, and the loops look for a stage.
void RandomGift::cleanup() {
    stopJiggle();
    TimeMan::cancelCall({this, &RandomGift::glow});
    TimeMan::cancelCall({this, &RandomGift::swell});
    removeFromParent();
}
