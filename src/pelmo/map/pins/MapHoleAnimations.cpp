// What a pin plays after a won hole: its flag going up, and its stars landing.
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/effects/animation/WizzleAnimation.h"
#include "pelmo/map/MapArt.h"
#include "pelmo/map/pins/MapHole.h"
#include "pelmo/map/pins/PinArt.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Progress.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/UtilDisplay.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

// Stars are numbered from 1, and that number less one indexes STAR_SOUNDS and the pin art's
// flyingStars, so this may not exceed the three entries of either.
constexpr int ALL_STARS = HoleDescriptor::NUM_STARS_PER_HOLE;
constexpr std::array STAR_SOUNDS{SoundEffects::Star1, SoundEffects::Star2, SoundEffects::Star3};
// In seconds, from one star's landing to the start of the next; it also passes after the last
// star, before the sequence reports back.
constexpr double STAR_GAP_TIME = 0.15;
constexpr double BURST_TIME = 0.1;
// Up is negative y, so this is subtracted to lift the small burst above the landing point.
constexpr double BURST_RISE = 10;

// These put the foot of each clip's pole on the pin's origin.
constexpr Point UNLOCK_MOVIE_PLACE{-67.95, -81.25};
// Keeps the pole's foot still while the movie grows about its corner. At scale 1.5 the offsets
// 67.95 and 81.25 become about 101.9 and 121.9, within a unit of these.
constexpr Point UNLOCK_MOVIE_GROWN{-101.95, -121.25};
// For the flag at scale 1. raiseGoldFlag multiplies it by LARGE_PIN_SCALE, which gives -14.4 and
// -131.475.
constexpr Point GOLD_FLAG_PLACE{-9.6, -87.65};

constexpr double MINI_FLAG_FADE_TIME = 0.1;
constexpr double GROW_TIME = 0.25;
constexpr double GOLD_FLAG_START_SCALE = 1.7;

} // namespace

// Runs as a chain of callbacks: the movie ends in raised, its growth ends in grown, and grown
// rebuilds the pin before it calls onDone.
void MapHole::playHoleUnlockAnimation(const Callback<>& onDone) {
    // The flag is cleared before anything plays, so a second call during the animation calls back
    // at once instead of starting another movie.
    if (!std::exchange(_holeLocked, false)) return onDone();
    GenericEaser::fadeOut(_flagLayer, MINI_FLAG_FADE_TIME);
    _flagLayer->setRotation(0);
    _baseImage->setTexture(_art->playerBase);

    const auto clip = clips::Library::create("msf_link_flagUnlockAnim");
    Util::stopAll(clip);
    Util::setText(clip->field("inst_flagFull.inst_holeNum"), std::to_string(_hole->displayNumber()));
    // The movie goes on _pinLayer because _flagLayer is fading out and would take a child with it.
    const auto movie = _pinLayer->addChild(GlimUtils::clipToGlimMovie(clip));
    movie->setPosition(UNLOCK_MOVIE_PLACE);

    // The real flag takes the movie's place, so that it can bounce, shrink and turn gold like any other.
    const auto grown = [this, onDone = onDone.retained()] {
        // These are set before unlockHole, so that the rebuild starts from a pin that already has
        // the avatar and its saved stars.
        _playerHere = true;
        _stars = std::min(PlayerItems::getHoleStars(id()), ALL_STARS);
        unlockHole(false, true);
        onDone();
    };
    // The movie is captured as a plain pointer, so that the callback handed to it does not own it;
    // _pinLayer holds it as a child.
    const auto raised = [this, flag = movie.get(), grown] {
        // Position moves in step with scale. Halfway, at scale 1.25, x is -84.95 and the foot lies
        // 84.94 to the right of it, still on the origin.
        GenericEaser::scaleTo(flag, LARGE_PIN_SCALE, LARGE_PIN_SCALE, GROW_TIME, GenericEaser::BOUNCE, {this, grown})
            ->addProp("x", UNLOCK_MOVIE_PLACE.x, UNLOCK_MOVIE_GROWN.x)
            ->addProp("y", UNLOCK_MOVIE_PLACE.y, UNLOCK_MOVIE_GROWN.y);
    };
    movie->gotoAndPlay(1, {this, raised});
}

void MapHole::playEarnedStarAnimations(int startingStar, int numStarsEarned, const Callback<>& onDone) {
    if (_stars >= numStarsEarned) return onDone();
    // The saved total is taken before the first star flies. The gold flag is then chosen by
    // _stars, not by how many stars flew.
    _stars = std::min(PlayerItems::getHoleStars(id()), ALL_STARS);
    const auto landed = [this, onDone = onDone.retained()] { _stars == ALL_STARS ? raiseGoldFlag(onDone) : onDone(); };
    // Starting at 2 with 2 earned flies stars 2 and 3. The clamps keep each number within the art
    // and sound arrays.
    playEarnedStarAnim(std::max(1, startingStar), std::min(startingStar + numStarsEarned - 1, ALL_STARS),
                       {this, landed});
}

// Plays one star and calls itself for the next after the gap. With 2 and 3, star 2 lands, then
// star 3, and the call with 4 ends the run through onDone.
void MapHole::playEarnedStarAnim(int star, int lastStar, const Callback<>& onDone) {
    if (star > lastStar) return onDone();
    const PinArt::FlyingStar& art = _art->flyingStars[star - 1];
    const auto holder = _pinLayer->addChild(make<GlimElementContainer>());
    holder->addImage(art.texture);
    holder->setOffsetX(star == ALL_STARS ? 0 : art.texture->width() / 2);
    holder->setOffsetY(art.texture->height() / 2);
    // Reads the offsets back, so they must be set first.
    holder->setPosition(art.position.x + holder->offsetX() / 2, art.position.y + holder->offsetY());
    holder->setRotation(art.rotation);
    // Starts from nothing, so the star is not seen at full size before its motion begins.
    holder->setScale(0);

    // The bursts take their places from the holder, and showStars puts the star into the pin's own
    // picture before the holder goes.
    const auto landed = [this, holder, star, lastStar, onDone] {
        burstAt(_pinLayer, {holder->x(), holder->y() - BURST_RISE}, Particles::SmallBurstConfig, BURST_TIME);
        burstAt(_pinLayer, holder->position(), Particles::BulbSparksConfig, BURST_TIME);
        showStars(star);
        holder->removeFromParent();
        TimeMan::callAfter({this, [this, star, lastStar, onDone] { playEarnedStarAnim(star + 1, lastStar, onDone); }},
                           STAR_GAP_TIME);
    };
    const auto animation = make<WizzleAnimation>();
    animation->addAnimation(holder, art.motion);
    animation->setOnComplete(Callback<>(this, landed).retained());
    animation->start();
    SoundEffects::play(STAR_SOUNDS[star - 1]);
}

// Lays the gold flag over what _flagLayer already draws. It shrinks from 1.7 to 1 while the whole
// layer bounces, and onDone waits for the shrinking only.
void MapHole::raiseGoldFlag(const Callback<>& onDone) {
    const auto clip = clips::Library::create("msf_link_goldFlag");
    Util::setText(clip->field("inst_holeNum"), std::to_string(_hole->displayNumber()));
    // Drawn at the large size already, so the flag ends at scale 1 and not at LARGE_PIN_SCALE.
    const auto flag = _flagLayer->addImage(MapArt::textureOf(clip, {}, LARGE_PIN_SCALE));
    flag->setOffsetY(flag->pictureSize().y / 2);
    flag->setPosition(GOLD_FLAG_PLACE.x * LARGE_PIN_SCALE, GOLD_FLAG_PLACE.y * LARGE_PIN_SCALE + flag->offsetY());
    flag->setScale(GOLD_FLAG_START_SCALE);
    GenericEaser::scaleBounce(_flagLayer);
    GenericEaser::scaleTo(flag, 1, 1, GROW_TIME, GenericEaser::LINEAR, onDone);
}
