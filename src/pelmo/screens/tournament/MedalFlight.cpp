// The curves of flying medals and season icons.
#include "pelmo/screens/tournament/MedalFlight.h"

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/ui/dialogs/ClipLayout.h"
#include "platform/clips/MovieClip.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double STAGGER_SECONDS = 0.1;
constexpr double FLIGHT_SECONDS = 0.5;
constexpr double BURST_SECONDS = 0.05;
// Used for both control points, so medals bend towards the same spot of the top layer wherever
// they start and land.
constexpr Point MEDAL_BEND{0.25 * AppBase::ScreenWidth, -100};
constexpr double SEASON_ARC_HEIGHT = 300;

const Ref<GlimElementContainer>& topLayer() {
    return GlimStage::current()->getLayerTop();
}

} // namespace

Ref<MedalFlight> MedalFlight::flyMedals(Point from, Point to, int numMedals, const Callbacks& callbacks) {
    const Path path{topLayer()->globalToLocal(from), MEDAL_BEND, MEDAL_BEND, topLayer()->globalToLocal(to), 1.25, 3.5};
    return make<MedalFlight>(Textures::MiscGame->getTexture("medal_noRibbon"), false, path, numMedals, callbacks);
}

// The control points lie a quarter of the way in from each end and 300 above it. From x 100 to x
// 500 they are at 200 and 400; a flight to the left works too, as the quarter is then negative.
Ref<MedalFlight> MedalFlight::flySeasonPoints(Point from, Point to, double startScale, int numSeasonPoints, int iconID,
                                              const Callbacks& callbacks) {
    const auto icon = ClipLayout::createClip("icon_metaTournee", iconID);
    ClipLayout::applyModList(icon, NewDialogModList().hideElement("inst_nope"));

    const Point origin = topLayer()->globalToLocal(from);
    const Point target = topLayer()->globalToLocal(to);
    const double quarter = (target.x - origin.x) / 4;
    const Point mid1 = origin + Point{quarter, -SEASON_ARC_HEIGHT};
    const Point mid2 = target + Point{-quarter, -SEASON_ARC_HEIGHT};
    // The texture is drawn for this flight alone, so the flight owns it and disposes of it. A
    // count of 25 is cut to 10.
    return make<MedalFlight>(GlimUtils::displayObjectToTexture(icon), true,
                             Path{origin, mid1, mid2, target, startScale, 2},
                             std::min(numSeasonPoints, MAX_SEASON_FLY_COUNT), callbacks);
}

MedalFlight::MedalFlight(Ref<GlimTexture> texture, bool ownsTexture, const Path& path, int count,
                         const Callbacks& callbacks)
    : _texture(std::move(texture))
    , _ownsTexture(ownsTexture)
    , _path(path)
    , _stillToLaunch(std::max(count, 1))
    , _stillToLand(_stillToLaunch)
    , _callbacks{callbacks.onEach.retained(), callbacks.onFirst.retained(), callbacks.onLast.retained()} {
    SoundEffects::play(SoundEffects::AddPoints);
    setName("medalFlight");
    setInteractive(false);
    topLayer()->addChild(this);
    launch();
}

MedalFlight::~MedalFlight() = default;

// Starts one image and books the next. Three images start at 0, 0.1 and 0.2 seconds and land at
// 0.5, 0.6 and 0.7.
void MedalFlight::launch() {
    const auto image = addChild(make<GlimImage>(_texture));
    const Point centre = _texture->getBounds().center();
    image->setOffsetX(centre.x);
    image->setOffsetY(centre.y);
    image->setPosition(_path.origin);
    image->setScale(_path.startScale);
    // Two easings of half the flight each: up to the peak scale, then to 1, so that the image
    // lands at its natural size whatever scale it started with.
    GenericEaser::scaleTo(image, _path.peakScale, _path.peakScale, FLIGHT_SECONDS / 2, GenericEaser::POWERIN,
                          [image] { GenericEaser::scaleTo(image, 1, 1, FLIGHT_SECONDS / 2, GenericEaser::POWERIN); });
    make<BezierTranslate>(image, _path.origin, _path.mid1, _path.mid2, _path.target, FLIGHT_SECONDS,
                          GenericEaser::LINEAR, Callback<>{this, [this, image] { onArrival(image); }});
    if (--_stillToLaunch > 0) TimeMan::callAfter({this, &MedalFlight::launch}, STAGGER_SECONDS);
}

void MedalFlight::onArrival(const Ref<GlimImage>& image) {
    // An arrival can still come in after cancel() has set the count to zero; it must not touch the
    // emptied callbacks.
    if (!flying()) return;
    image->removeFromParent();
    burstAt(topLayer(), _path.target, Particles::LuckyConfig, BURST_SECONDS);
    _callbacks.onEach();
    _callbacks.onFirst.callOnce();
    // Those two may have cancelled the flight.
    if (!flying() || --_stillToLand > 0) return;
    // Copied first, because cancel() empties the callbacks. The flight is thus off the stage
    // before the last callback runs, and that callback may start another.
    const Callback<> onLast = _callbacks.onLast;
    cancel();
    onLast();
}

void MedalFlight::cancel() {
    // Leaving the parent may drop the last other reference, and members are still used after that.
    const Ref<MedalFlight> self = this;
    TimeMan::cancelCall({this, &MedalFlight::launch});
    _stillToLand = 0;
    _callbacks = {};
    removeChildren();
    removeFromParent();
    // The images are gone before their texture is disposed of. The exchange clears the flag, so a
    // second cancel() does not dispose of it again.
    if (std::exchange(_ownsTexture, false)) _texture->atlas()->dispose();
}
