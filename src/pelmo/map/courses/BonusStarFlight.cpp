// The stars of a bought course: they burst from the middle of the screen, hover, and fly into their counter.
#include "pelmo/map/courses/BonusStarFlight.h"

#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/table/items/ItemIcons.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "platform/Random.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Sends a shower of star pictures across the stage's top layer. start decides how many fly and
// what each is worth; every picture then goes through burstOut, a short hover, flyToCounter and
// land at its own random pace. They share _remaining, which land counts down, and the last one to
// land takes the container off the stage and runs the callback.
constexpr Point SOURCE{AppBase::ScreenWidth / 2.0, AppBase::ScreenHeight / 2.0 - 100};
// Stars are drawn at their largest; the counter's own is half that.
constexpr double LANDING_SCALE = 0.65;

double between(double low, double high) {
    return low + (high - low) * platform::Random::next();
}

} // namespace

void BonusStarFlight::start(int stars, const Callback<>& onDone) {
    if (stars <= 0) return onDone();
    _onDone = onDone.retained();
    // Rounded up, so that no more than MAX_ANIM_STARS pictures fly: 30 stars are worth 1 each,
    // while 100 give 129 / 30 = 4 each and 25 pictures. The result never exceeds `stars`, so at
    // least one picture flies and the callback gets its turn.
    _valuePerStar = (stars + MAX_ANIM_STARS - 1) / MAX_ANIM_STARS;
    _remaining = stars / _valuePerStar;
    _texture = ItemIcons::draw("link_starFull_thinBorder", 1.2);
    setInteractive(false);
    GlimStage::current()->getLayerTop()->addChild(this);
    for (int star = 0; star < _remaining; ++star) TimeMan::callAfter({this, [this] { burstOut(); }}, between(0, 0.2));
}

void BonusStarFlight::burstOut() {
    const auto star = addImage(_texture, SOURCE.x, SOURCE.y, 1, 1, between(-20, 20));
    const Point rest = SOURCE + Point{between(-300, 300), between(50, 200)};
    // Halfway across and 100 above the source, so the star arcs upwards before it drops to its
    // rest below.
    const Point bend{(SOURCE.x + rest.x) / 2, SOURCE.y - 100};
    const auto wait = [this, star] {
        TimeMan::callAfter({this, [this, star] { flyToCounter(star); }}, between(0.2, 1.2));
    };
    // Starts only when the burst is over, because it reads the star's resting y as it runs.
    const auto bob = [this, star, wait] {
        GenericEaser::ease(star, 0.2, GenericEaser::WAVE, {this, wait})->addProp("y", star->y(), star->y() - 10);
    };
    make<BezierTranslate>(star, SOURCE, bend, rest, std::nullopt, 0.3, GenericEaser::LINEAR, Callback<>{this, bob});
}

void BonusStarFlight::flyToCounter(const Ref<GlimImage>& star) {
    const Point counter = NotificationStrip::instance()->getStarsIconPos();
    GenericEaser::scaleTo(star, LANDING_SCALE, LANDING_SCALE, 0.3)->addProp("rotation", star->rotation(), -15);
    make<BezierTranslate>(star, star->position(), Point{counter.x + 100, -60}, counter, std::nullopt, 0.4,
                          GenericEaser::LINEAR, Callback<>{this, [this, star] { land(star); }});
}

void BonusStarFlight::land(const Ref<GlimImage>& star) {
    const auto& strip = NotificationStrip::instance();
    // The strip may already show part of the gain. Capping by what it lacks keeps it from passing
    // the player's total: with 3 missing, a star worth 4 adds 3.
    const int missing = PlayerItems::getTotalStars() - strip->getStars();
    if (missing > 0) strip->addStars(std::min(missing, _valuePerStar));
    star->removeFromParent();
    if (--_remaining > 0) return;
    removeFromParent();
    _onDone.callOnce();
}
