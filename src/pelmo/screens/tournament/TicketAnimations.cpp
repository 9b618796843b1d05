// The picture of a ticket, and the motions that take tickets from a dialog to the top bar.
#include "pelmo/screens/tournament/TicketAnimations.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace TicketAnimations {
namespace {

// The share of the way, and of the time, at which a ticket that pops out is largest.
constexpr double APEX = 0.8;
constexpr double FIRST_SCALE = 0.2;
constexpr double APEX_SCALE = 1.2;

// The whole flight lasts 0.4 seconds: 0.1 at full size, then the remaining 0.3 shrinking to half.
// FULL_SIZE_SECONDS has to stay below it, since the second step's length is their difference.
constexpr double FLIGHT_SECONDS = 0.4;
constexpr double FULL_SIZE_SECONDS = 0.1;
constexpr double FADE_SECONDS = 0.2;
constexpr double BURST_SECONDS = 0.2;
// Tickets reach the counter from its right.
constexpr double APPROACH = 400;

// Caps the pictures, not the prize. With a larger count the tickets that fly stand for several
// each.
constexpr int MOST_TICKETS = 50;
constexpr double POP_SECONDS = 0.2;
constexpr double SECONDS_APART = 0.02;
constexpr double START_LIFT = 20;
// Full extents of the area where tickets settle. The width is halved to either side of the start,
// so up to 200 left or right, while the height of 100 is measured upward from the floor.
constexpr Point SCATTER{400, 100};
constexpr int SCATTER_DEPTH = 3;
constexpr double MOST_TILT = 30;

// Ends a flight. The position and the parent are read while the fading image is still in its
// layer. Adding the image again after the burst puts it in front of the particles, and an image
// without a parent just fades.
void arrive(const Ref<GlimImage>& image) {
    GenericEaser::fadeOut(image, FADE_SECONDS, {}, true);
    if (const Ref<GlimElementContainer> layer = image->parent()) {
        burstAt(layer, image->position(), Particles::LuckyConfig, BURST_SECONDS);
        layer->addChild(image);
    }
}

} // namespace

Ref<GlimTexture> ticketArt(int frame) {
    return GlimUtils::displayObjectToTexture(clips::Library::create("link_ticketIcon", frame));
}

void spawnTicketAnimation(const Ref<GlimImage>& image, const Motion& motion, const Callback<>& onComplete) {
    const Point start = motion.start.value_or(image->position());
    const Point end = motion.end.value_or(image->position());
    // Set at once, while the motion itself waits for the delay. The image joins the top layer when
    // the pop begins, so both points have to be in that layer's coordinates.
    image->setPosition(start);

    const auto pop = [image, start, end, seconds = motion.duration, done = onComplete.retained()] {
        // The scale is read before the first leg changes it, so that the second leg can return to
        // it. One value serves both axes.
        const double scale = image->scaleX();
        const Point apex{std::lerp(start.x, end.x, APEX), std::lerp(start.y, end.y, APEX)};
        const auto settle = [=] {
            GenericEaser::scaleTo(image, scale, scale, (1 - APEX) * seconds, GenericEaser::LINEAR, done)
                ->addProp("x", apex.x, end.x)
                ->addProp("y", apex.y, end.y);
        };
        GlimStage::current()->getLayerTop()->addChild(image);
        GenericEaser::translateTo(image, apex.x, apex.y, APEX * seconds, GenericEaser::LINEAR, settle)
            ->addProp("scaleX", FIRST_SCALE * scale, APEX_SCALE * scale)
            ->addProp("scaleY", FIRST_SCALE * scale, APEX_SCALE * scale)
            ->addProp("alpha", 0, 1);
    };
    TimeMan::callAfter(pop, motion.delay);
}

// Bends the path by way of a control point 400 to the right of the end, so the image comes in from
// that side. The counter's position is global and is converted into the parent's space if there is
// a parent. That makes the order matter: the image should be in its layer before this call, as it
// is after spawnTicketAnimation.
void flyToBank(const Ref<GlimImage>& image, const Motion& motion, const Callback<>& onComplete) {
    const Point counter = NotificationStrip::instance()->getTicketsIconsPos();
    const Point start = motion.start.value_or(image->position());
    const Point end = motion.end.value_or(image->parent() ? image->parent()->globalToLocal(counter) : counter);
    image->setPosition(start);

    const auto fly = [image, start, end, done = onComplete.retained()] {
        const auto land = [image, done] {
            arrive(image);
            done();
        };
        make<BezierTranslate>(image, start, Point{end.x + APPROACH, end.y}, end, std::nullopt, FLIGHT_SECONDS,
                              GenericEaser::LINEAR, land);
        // The first step goes to the scale the image already has, which holds it at full size, and
        // the second goes to half of that.
        const std::vector<double> scales = {image->scaleX(), image->scaleX() / 2};
        GenericEaser::stepProp(image, "scaleX", scales, {FULL_SIZE_SECONDS, FLIGHT_SECONDS - FULL_SIZE_SECONDS})
            ->addStepProp("scaleY", scales);
    };
    TimeMan::callAfter(fly, motion.delay);
}

void showerTickets(const GlimElement& dialog, const Rect& source, int count, int artFrame,
                   const Callback<>& onLastLanded) {
    if (count <= 0) return onLastLanded();
    const int shown = std::min(count, MOST_TICKETS);
    const Point above{source.x + source.width / 2, source.y - START_LIFT};
    // From the dialog's space through the global one into the top layer's, because that is where
    // spawnTicketAnimation puts the images.
    const Point start = GlimStage::current()->getLayerTop()->globalToLocal(dialog.localToGlobal(above));
    // Undoes the lift, which gives the lowest height at which a ticket may settle. Tickets
    // therefore end between 80 above the start and 20 below it.
    const double floor = start.y + START_LIFT;
    // Drawn once and shared by all the images of the shower.
    const auto texture = ticketArt(artFrame);

    // Counts down the tickets still in the air. With 7 tickets the first six landings add 1 each
    // and the seventh calls `done`. With 120 there are 50 pictures worth 2 each, so 49 landings
    // add 98, and the remaining 22 are left to `onLastLanded`.
    const Callback<> onLanded = [flying = shown, worth = count / shown, done = onLastLanded.retained()]() mutable {
        --flying > 0 ? NotificationStrip::instance()->incrementTickets(worth) : done();
    };
    for (int index = 0; index < shown; ++index) {
        const auto image = make<GlimImage>(texture);
        image->setRotation(Util::randSpread(MOST_TILT));
        // The tickets pass over the dialog and should not take input meant for it.
        image->setInteractive(false);
        const Point end{start.x + Util::randomCurvedRange(-SCATTER.x / 2, SCATTER.x / 2, SCATTER_DEPTH),
                        Util::randomCurvedRange(floor - SCATTER.y, floor, SCATTER_DEPTH)};
        // The delays grow by 0.02 seconds from ticket to ticket while pop and flight last equally
        // long, so the tickets land in the order in which they started.
        spawnTicketAnimation(image, {start, end, POP_SECONDS, SECONDS_APART * (index + 1)}, [image, index, onLanded] {
            // One sound for the whole shower, when the first ticket has popped out.
            if (index == 0) SoundEffects::play("fillUpCards");
            // An empty motion means from where the ticket settled to the counter, without delay.
            flyToBank(image, {}, onLanded);
        });
    }
}

} // namespace TicketAnimations
