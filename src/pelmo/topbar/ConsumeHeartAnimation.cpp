// A life or a ticket flying between its counter in the top bar and a play button.
#include "pelmo/topbar/ConsumeHeartAnimation.h"

#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Flies an image across the stage's top layer, above the screen it came from. Spending is a chain
// of callbacks in `Spend`: `start`, `pause`, `resume`, `arrive`, `leave`, each set off by the end
// of an animation begun earlier. It borrows the image from its parent and puts it back on arrival.
// Restoring runs the other way, with a bounce and then `flyToCounter`, and takes the image off the
// stage.
constexpr double START_ROTATION = -30;
constexpr double SPENT_HEART_ROTATION = -14;
constexpr double HALF_SPEND_SECONDS = 0.15;
constexpr double RESTORE_SECONDS = 0.4;
constexpr double SLIDE_OFF = 90;

const Ref<GlimElementContainer>& topLayer() {
    return GlimStage::current()->getLayerTop();
}

// Moves the image to the top layer, at the same place on the screen.
void lift(const Ref<GlimImage>& image) {
    // Worked out before the image changes parent, since its position only has meaning within the
    // old one.
    const Point place = topLayer()->globalToLocal(image->parent()->localToGlobal(image->position()));
    topLayer()->addChild(image)->setPosition(place);
    image->setRotation(START_ROTATION);
    image->setVisible(true);
    image->setAlpha(1);
}

// Does nothing once the image has left the top layer, as it may have between two steps of an
// animation.
void burstUnder(const Ref<GlimImage>& image, const Ref<GlimEmitterConfig>& config, double seconds) {
    if (image->parent() != topLayer().get()) return;
    const auto burst = burstAt(topLayer(), image->position(), config, seconds);
    // Taking over the image's index puts the burst directly beneath it.
    topLayer()->setChildIndex(burst, topLayer()->getChildIndex(image));
}

// The flight down, which stops halfway for a wiggle while the counter drops.
struct Spend : RefCounted {
    // Parent, index and position are noted before `lift` changes them, because `arrive` needs them
    // to put the image back. After the lift the image's own position, now in top layer
    // coordinates, is the end of the flight.
    void start(Point counterInPixels) {
        SoundEffects::play(SoundEffects::HeartSpend);
        home = image->parent();
        homeIndex = home->getChildIndex(image);
        homePlace = image->position();
        lift(image);
        const Point from = topLayer()->globalToLocal(counterInPixels);
        flight = make<BezierTranslate>(image, from, Point{from.x - 45, from.y + 85}, image->position(), std::nullopt,
                                       2 * HALF_SPEND_SECONDS, GenericEaser::ACCEL, Callback<>{this, &Spend::arrive});
        image->setScale(0.5);
        // Growing takes 0.15 seconds of a flight of 0.3, so its end is what stops the flight at
        // half time.
        GenericEaser::scaleTo(image, 1, 1, HALF_SPEND_SECONDS, {}, {this, &Spend::pause});
    }

    void pause() {
        flight->stop();
        burstUnder(image, Particles::LuckyConfig, 0.1);
        GenericEaser::wiggle(image, 18, 0.3, {this, &Spend::resume});
    }

    // The number in the top bar drops here, after the wiggle. Scale and rotation get the 0.15
    // seconds left of the flight, so they settle as the image arrives.
    void resume() {
        takeFromCounter();
        GenericEaser::scaleTo(image, scale, scale, HALF_SPEND_SECONDS);
        GenericEaser::rotateTo(image, rotation, HALF_SPEND_SECONDS);
        std::exchange(flight, {})->resume();
        burstUnder(image, Particles::LargeBurstConfig, 0.1);
    }

    void arrive() {
        // Siblings may have gone during the flight, so the old index is capped: index 5 with 3
        // children left becomes 3, on top of them.
        home->addChildAt(image, std::min(homeIndex, home->numChildren()))->setPosition(homePlace);
        if (particlesAtEnd) burstAt(home, homePlace, Particles::LuckyConfig, 0.5);
        GenericEaser::scaleBounce(image, 1.2, 0.2, {this, &Spend::leave});
    }

    // `onDone` hangs on the fade of 0.15 seconds, so it runs while the slide of 0.2 seconds is
    // still under way.
    void leave() {
        if (target) {
            for (const Ref<GlimElement>& element : {target, Ref<GlimElement>(image)})
                GenericEaser::translateTo(element, element->x() + SLIDE_OFF, element->y(), 0.2, GenericEaser::BACKIN);
        }
        GenericEaser::fadeOut(image, 0.15, onDone);
    }

    Ref<GlimImage> image;
    Ref<GlimElement> target;
    double scale = 1;
    double rotation = 0;
    bool particlesAtEnd = false;
    // Set by the caller of `makeSpend` before `start`; this is where hearts and tickets differ.
    Callback<> takeFromCounter;
    Callback<> onDone;

    Ref<GlimElementContainer> home;
    int homeIndex = 0;
    Point homePlace;
    // Until it resumes.
    Ref<BezierTranslate> flight;
};

// `onDone` runs only after flight, wiggle, bounce and fade, long after this has returned, so its
// retained form is stored.
Ref<Spend> makeSpend(const Ref<GlimImage>& image, const Ref<GlimElement>& target, double scale,
                     const Callback<>& onDone, bool particlesAtEnd) {
    const auto spend = make<Spend>();
    spend->image = image;
    spend->target = target;
    spend->scale = scale;
    spend->onDone = onDone.retained();
    spend->particlesAtEnd = particlesAtEnd;
    return spend;
}

// Expects the heart on the top layer already, as the path is given in that layer's coordinates.
// The heart grows from `scale` to full size in the first 0.2 seconds and shrinks to 0.4 in the
// second.
void flyToCounter(const Ref<GlimImage>& heart, double scale, const Callback<>& onDone) {
    const Point to = topLayer()->globalToLocal(NotificationStrip::instance()->getLivesIconsPos());
    const Callback<> arrive = [heart, onDone] {
        // The burst comes before the removal, since it needs the heart to be on the top layer
        // still. `onDone` comes last, with the heart off the stage.
        burstUnder(heart, Particles::LuckyConfig, 0.2);
        SoundEffects::play(SoundEffects::GetHeart);
        heart->removeFromParent();
        onDone();
    };
    make<BezierTranslate>(heart, heart->position(), Point{to.x + 200, to.y}, to, std::nullopt, RESTORE_SECONDS,
                          GenericEaser::LINEAR, arrive);
    heart->setScale(scale);
    GenericEaser::scaleTo(heart, 1, 1, RESTORE_SECONDS / 2, {},
                          [heart] { GenericEaser::scaleTo(heart, 0.4, 0.4, RESTORE_SECONDS / 2); });
}

} // namespace

namespace ConsumeHeartAnimation {

void consumeHeart(const Ref<GlimImage>& heart, const Ref<GlimElement>& target, double scale, int numLives,
                  const Callback<>& onDone, bool particlesAtEnd) {
    const auto spend = makeSpend(heart, target, scale, onDone, particlesAtEnd);
    // Hearts come to rest tilted; tickets keep the default of 0 and end upright.
    spend->rotation = SPENT_HEART_ROTATION;
    spend->takeFromCounter = [numLives] { NotificationStrip::instance()->decrementLives(numLives); };
    spend->start(NotificationStrip::instance()->getLivesIconsPos());
}

void consumeTicket(const Ref<GlimImage>& ticket, const Ref<GlimElement>& target, double scale, int numTickets,
                   const Callback<>& onDone, bool particlesAtEnd) {
    const auto spend = makeSpend(ticket, target, scale, onDone, particlesAtEnd);
    spend->takeFromCounter = [numTickets] { NotificationStrip::instance()->decrementTickets(numTickets); };
    spend->start(NotificationStrip::instance()->getTicketsIconsPos());
}

// `scale` must not be zero, since the bounce divides by it; the default of 0.56 gives a factor of
// about 1.79.
void restoreHeart(const Ref<GlimImage>& heart, double scale, const Callback<>& onDone, bool particlesAtStart) {
    SoundEffects::play(SoundEffects::FireMode);
    lift(heart);
    // Has to follow `lift`, as `burstUnder` ignores an image outside the top layer.
    if (particlesAtStart) burstUnder(heart, Particles::LuckyConfig, 0.2);
    heart->setScale(scale);
    GenericEaser::scaleBounce(heart, 1 / scale, RESTORE_SECONDS,
                              [heart, scale, done = onDone.retained()] { flyToCounter(heart, scale, done); });
}

} // namespace ConsumeHeartAnimation
